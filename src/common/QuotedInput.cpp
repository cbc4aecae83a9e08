/*
 * Builds the printable form in one pass over the kept bytes, after trimming the input to a whole
 * UTF-8 character.
 */
#include "common/QuotedInput.h"

#include <cstdio>

namespace crux {

std::string QuotedInput(std::string_view input, std::size_t maxBytes) {
  const bool cut = input.size() > maxBytes;
  std::string_view shown = input.substr(0, maxBytes);
  // Never end the cut inside a UTF-8 sequence: back up over continuation bytes to a lead byte.
  if (cut) {
    // When cut, input is longer than end, so input[end] exists. With a limit of 64 and a two-byte
    // character at offsets 63 and 64, end backs up to 63.
    std::size_t end = shown.size();
    while (end > 0 && (static_cast<unsigned char>(input[end]) & 0xC0) == 0x80) --end;
    shown = shown.substr(0, end);
  }
  std::string out = "'";
  for (const char c : shown) {
    // Where char is signed, UTF-8 bytes would compare below 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", byte);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  if (cut) out += "\xE2\x80\xA6";  // an ellipsis
  out += "'";
  if (cut) out += " (" + std::to_string(input.size()) + " bytes)";
  return out;
}

}  // namespace crux
