/*
 * Holds one language and one table from code to texts, and answers lookups from the two.
 * GetDescription reads both at the moment of the call, so a label already showing a text changes
 * only when it is looked up again. Of the functions here only ReloadLang makes that happen;
 * SetLocale and LoadLocalDescriptionData leave shown labels as they are.
 */
#include "locale/Locale.h"

#include <vector>

#include "locale/LocalizedLabel.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace crux {
namespace {

constexpr const char* kLangKey = "Lang";
constexpr std::size_t kRepeatsShown = 3;

}  // namespace

Lang Locale::current_ = Lang::RU;
// A reference to current_, so readers see each later change without a call.
const Lang& Locale::currentLanguage = Locale::current_;
std::unordered_map<std::string, Description> Locale::m_descriptions;

void Locale::Init() {
  const std::string stored = Preferences::GetString(kLangKey);
  if (stored.empty()) {
    SetLocale(Lang::CN);
    Preferences::SetString(kLangKey, "CN");
    Preferences::Save();
    return;
  }
  if (auto lang = LangFromCode(stored)) SetLocale(*lang);
}

void Locale::SetLocale(Lang inputLanguage) { current_ = inputLanguage; }

void Locale::LoadLocalDescriptionData(const DescriptionsData& inputDescriptionData) {
  std::unordered_map<std::string, Description> table;
  table.reserve(inputDescriptionData.descriptions.size());
  std::vector<std::string> repeats;
  for (const Description& description : inputDescriptionData.descriptions) {
    // emplace leaves an existing entry alone and returns false in `second`. A code found three
    // times is therefore listed, and counted, twice.
    if (!table.emplace(description.descriptionCode, description).second) repeats.push_back(description.descriptionCode);
  }
  if (!repeats.empty()) {
    std::string line = "descriptions document repeats " + std::to_string(repeats.size()) +
                       (repeats.size() == 1 ? " code" : " codes") + "; the first entry of each is kept: ";
    for (std::size_t i = 0; i < repeats.size() && i < kRepeatsShown; ++i) {
      line += (i > 0 ? ", \"" : "\"") + repeats[i] + "\"";
    }
    if (repeats.size() > kRepeatsShown) line += ", ...";
    log::Warning(line);
  }
  // The finished table replaces the old one whole, so codes absent from the new document are gone.
  m_descriptions = std::move(table);
}

std::string Locale::GetDescription(const std::string& descriptionCode) {
  auto it = m_descriptions.find(descriptionCode);
  if (it == m_descriptions.end()) return descriptionCode;
  const std::string_view code = LangCode(current_);
  if (code.empty()) return descriptionCode;
  for (const DescriptionItem& item : it->second.descriptionItems) {
    if (item.language == code) return item.descriptionItem;
  }
  return descriptionCode;
}

void Locale::ReloadLang(Lang lng) {
  current_ = lng;
  LocalizedLabel::InitAll();
}

void Locale::ResetForTests() {
  current_ = Lang::RU;
  m_descriptions.clear();
}

}  // namespace crux
