// Sound files from the content folder are decoded as they come: any bytes must give a clip or
// an empty clip with a log line, never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Audio.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (crux::log::SetSink([](crux::log::Level, std::string_view) {}), true);
  (void)quiet;
  const crux::AudioClip clip = crux::AudioClip::Decode("fuzz", std::span<const std::uint8_t>(data, size));
  if (!clip.Empty() && (clip.Frames() <= 0 || clip.Channels() < 1 || clip.Channels() > 2)) __builtin_trap();
  return 0;
}
