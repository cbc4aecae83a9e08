// The content files the game reads as text: a rock, the ragdoll, the climbers' looks and the
// sounds index. The first byte picks the reader; any text must load or be refused with a log
// line, never crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "climb/ClimbSounds.h"
#include "climber/RagdollDef.h"
#include "look/ClimberLook.h"
#include "platform/Log.h"
#include "rock/RockFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (crux::log::SetSink([](crux::log::Level, std::string_view) {}), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      (void)crux::ParseRock(text, "fuzz");
      break;
    case 1:
      (void)crux::ParseRagdollDef(text, "fuzz");
      break;
    case 2:
      (void)crux::ParseClimberLooks(text, "fuzz");
      break;
    default:
      // A folder with no sounds in it: every entry that passes the name check is a missing file.
      (void)crux::ParseClimbSounds(text, "fuzz", "/nonexistent-crux-fuzz");
      break;
  }
  return 0;
}
