#pragma once
// UTF-8 one code point at a time, for the text code that needs more than bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace crux::utf8 {

// Decodes one well-formed UTF-8 sequence at `text[i]`; returns its length, or 0 when the bytes
// there are not one (stray continuation byte, truncation, overlong form, surrogate, > U+10FFFF).
std::size_t Decode(std::string_view text, std::size_t i, char32_t& out);
// Appends the code point's UTF-8 form.
void Encode(char32_t c, std::string& out);

}  // namespace crux::utf8
