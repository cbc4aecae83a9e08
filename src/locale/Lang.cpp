/*
 * Converts a language between its enumerator, its two-letter code and its place in the dropdown,
 * with no state beyond a constant table.
 */
#include "locale/Lang.h"

#include <array>

namespace crux {
namespace {

// Indexed by enumerator value, RU at 0 to CN at 7; LangCode and LangFromCode both rely on this
// order.
constexpr std::array<std::string_view, 8> kCodes = {"RU", "EN", "DE", "FR", "IT", "ES", "PT", "CN"};

}  // namespace

std::string_view LangCode(Lang lang) {
  const auto value = static_cast<int>(lang);
  return value >= 0 && value < static_cast<int>(kCodes.size()) ? kCodes[static_cast<std::size_t>(value)]
                                                               : std::string_view();
}

std::optional<Lang> LangFromCode(std::string_view code) {
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (kCodes[i] == code) return static_cast<Lang>(i);
  }
  return std::nullopt;
}

int DropdownIndexFromLang(Lang lang) {
  // EN (1) and RU (0) trade places, while DE (2) to PT (6) keep their value; CN and stray values
  // leave the switch for 7.
  switch (lang) {
    case Lang::RU:
      return 1;
    case Lang::EN:
      return 0;
    case Lang::DE:
    case Lang::FR:
    case Lang::IT:
    case Lang::ES:
    case Lang::PT:
      return static_cast<int>(lang);
    case Lang::CN:
      break;
  }
  return 7;
}

std::optional<Lang> LangFromDropdownIndex(int index) {
  if (index == 0) return Lang::EN;
  if (index == 1) return Lang::RU;
  if (index >= 2 && index <= 7) return static_cast<Lang>(index);
  return std::nullopt;
}

}  // namespace crux
