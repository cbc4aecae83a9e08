// Stick script text through the parser `crux run --inputs` uses. Whatever parses must write back
// and parse again to the same events, or a recording would not replay the run it came from.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/StickScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const crux::StickScriptParse parsed =
      crux::ParseStickScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.script) {
    if (parsed.error.message.empty()) std::abort();  // refused without saying why
    return 0;
  }
  const std::string text = crux::WriteStickScript(*parsed.script);
  const crux::StickScriptParse again = crux::ParseStickScript(text);
  if (!again.script || !(*again.script == *parsed.script)) std::abort();
  // Equal floats may still differ in sign (0 and -0); the written text must not.
  if (crux::WriteStickScript(*again.script) != text) std::abort();
  return 0;
}
