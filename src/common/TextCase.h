#pragma once
// Upper-casing of UTF-8 text for the labels and roster cards, in all eight languages of the game.
//
// Covers the letters those languages write with: ASCII, Latin-1, Latin Extended-A (œ, ÿ and the
// rest), Cyrillic with its extensions, and fullwidth Latin as it turns up in Chinese text.
// "ß" becomes "SS", the usual German capitals (Unicode's full mapping). Letters without a capital
// (ĸ, ŉ, µ, Chinese) and bytes that are not valid UTF-8 are copied unchanged.

#include <string>
#include <string_view>

namespace crux {

std::string ToUpper(std::string_view utf8);

}  // namespace crux
