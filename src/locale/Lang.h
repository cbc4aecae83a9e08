#pragma once
// The eight languages of the game, their codes (the enumerator names, as stored under the "Lang"
// preference and written in the descriptions document) and their places in the main menu's
// language dropdown.

#include <optional>
#include <string_view>

namespace crux {

enum class Lang { RU = 0, EN, DE, FR, IT, ES, PT, CN = 7 };

// "RU" .. "CN"; the empty text for a value outside the enumeration.
std::string_view LangCode(Lang lang);
// The language of an exact code: "EN" is English, "en" and " EN" are nothing.
std::optional<Lang> LangFromCode(std::string_view code);

// The dropdown lists English first: index 0 is EN, 1 is RU, and the other six indexes equal the
// enumeration values. A value outside the enumeration shows as CN (index 7).
int DropdownIndexFromLang(Lang lang);
// Nothing for an index outside 0..7.
std::optional<Lang> LangFromDropdownIndex(int index);

}  // namespace crux
