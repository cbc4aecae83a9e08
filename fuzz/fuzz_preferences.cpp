// Preference file text through the store's reader; a text it accepts must format and read back
// to the same values.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/PreferencesFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto values = crux::ParsePreferences(text);
  if (!values) return 0;
  auto again = crux::ParsePreferences(crux::FormatPreferences(*values));
  if (!again || *again != *values) std::abort();
  return 0;
}
