#include "common/TextCase.h"

#include <cstdint>

#include "common/Utf8.h"

namespace crux {
namespace {

// Upper case of one code point; the same code point when it has none (or a multi-letter one,
// handled by the caller).
char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  // Latin-1: à..þ except ÷, and ÿ, whose capital lives in Extended-A.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return U'I';  // dotless i
    if (c == 0x17F) return U'S';  // long s
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
    // Pairs start on an even code point, except in 0139..0148 and 0179..017E where they start odd.
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool lower = oddPairs ? (c % 2 == 0) : (c % 2 == 1);
    return lower ? c - 1 : c;
  }
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
    return c % 2 == 1 ? c - 1 : c;
  }
  if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 0 ? c - 1 : c;
  if (c == 0x4CF) return 0x4C0;
  // Fullwidth Latin.
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

}  // namespace

std::string ToUpper(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 4);
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c;
    const std::size_t length = crux::utf8::Decode(utf8, i, c);
    if (length == 0) {
      out += utf8[i++];
      continue;
    }
    if (c == 0xDF) {
      out += "SS";
    } else if (length == 1) {
      out += static_cast<char>(UpperOf(c));
    } else {
      crux::utf8::Encode(UpperOf(c), out);
    }
    i += length;
  }
  return out;
}

}  // namespace crux
