#pragma once
// Outside input as a message quotes it: in single quotes, with control bytes (a NUL, a newline,
// a terminal's escape sequences) written out as \n, \t or \xNN so nothing reaches the terminal
// raw or cuts a line short, and a long word cut to its first bytes with its full length after.
//
//   QuotedInput("7x")         -> '7x'
//   QuotedInput("\x1b[2J")    -> '\x1b[2J'
//   a 100 MB word             -> 'aaaa…' (104857600 bytes)

#include <cstddef>
#include <string>
#include <string_view>

namespace crux {

inline constexpr std::size_t kQuotedInputBytes = 64;

std::string QuotedInput(std::string_view input, std::size_t maxBytes = kQuotedInputBytes);

}  // namespace crux
