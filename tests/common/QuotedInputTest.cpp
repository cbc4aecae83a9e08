/*
 * Pins how arbitrary bytes are quoted for display: control bytes and backslashes are escaped, and
 * input over 64 bytes is cut and followed by an ellipsis and its full size.
 */
#include "common/QuotedInput.h"

#include <gtest/gtest.h>

namespace crux {
namespace {

TEST(QuotedInput, EscapesControlBytesAndCutsLongWords) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL; a string built from the plain literal would end there.
  const struct {
    std::string input;
    std::string quoted;
  } cases[] = {
      {"7x", "'7x'"},
      {"", "''"},
      {"a\0b"s, "'a\\x00b'"},
      {"\x1b[2J\x07", "'\\x1b[2J\\x07'"},
      {"line\nnext\ttab\r", "'line\\nnext\\ttab\\r'"},
      {"back\\slash", "'back\\\\slash'"},
      {"\x7f", "'\\x7f'"},
      {"Ünïcode stays", "'Ünïcode stays'"},
      {std::string(64, 'a'), "'" + std::string(64, 'a') + "'"},
      {std::string(100 * 1024 * 1024, 'a'), "'" + std::string(64, 'a') + "\xE2\x80\xA6' (104857600 bytes)"},
      // 63 ASCII bytes and then a two-byte letter across the cut: the letter goes whole.
      {std::string(63, 'a') + "\xC3\xA9zz", "'" + std::string(63, 'a') + "\xE2\x80\xA6' (67 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedInput(c.input), c.quoted);
}

}  // namespace
}  // namespace crux
