#pragma once
// The current language and the table of the descriptions document, for the whole program run.
//
// The main menu applies the stored language (`Init`) and loads the document each time it is
// created; climb scenes use what the last menu left. A code missing from the table, or without a
// text in the current language, shows as the code itself.
//
// Main thread only; the state is class-wide and unguarded.

#include <string>
#include <unordered_map>

#include "locale/DescriptionsData.h"
#include "locale/Lang.h"

namespace crux {

class Locale {
 public:
  using Lang = crux::Lang;

  // Read by anyone; written only through SetLocale and ReloadLang. RU until the first Init.
  static const Lang& currentLanguage;

  // Applies the language stored under "Lang". Nothing stored: CN, which is then stored and
  // saved. A stored value that is not exactly one of the eight codes changes nothing.
  static void Init();
  static void SetLocale(Lang inputLanguage);
  // Replaces the table with the document's descriptions. A code that the document repeats keeps
  // its first entry (a warning line names the repeats), so one slip in the document cannot
  // blank every label.
  static void LoadLocalDescriptionData(const DescriptionsData& inputDescriptionData);
  // The text of the code in the current language (the first item of that language), or the code.
  static std::string GetDescription(const std::string& descriptionCode);
  // Sets the language and refreshes every localized label, hidden ones included. Does not store
  // the choice.
  static void ReloadLang(Lang lng);

  // Back to the state at program start: RU and an empty table.
  static void ResetForTests();

 private:
  static Lang current_;
  static std::unordered_map<std::string, Description> m_descriptions;
};

}  // namespace crux
