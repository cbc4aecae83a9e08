/*
 * Turns the text of the descriptions document into records, keeping what is usable and collecting
 * a message for what is not. ParseJson yields a document or nothing, ReadDocument walks its
 * entries and ReadItems the texts inside each one, all noting faults in one Problems object.
 * ParseDescriptions reports that object once, after reading, so the log line can state how many
 * descriptions were kept.
 */
#include "locale/DescriptionsJson.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "locale/TextResource.h"
#include "platform/Log.h"

namespace crux {
namespace {

constexpr std::size_t kProblemsShown = 3;

class Problems {
 public:
  void Add(std::string problem) { list_.push_back(std::move(problem)); }

  void Report(std::string_view source, std::size_t kept) const {
    if (list_.empty()) return;
    std::string line = "descriptions document " + std::string(source) + ": " + std::to_string(list_.size()) +
                       (list_.size() == 1 ? " problem" : " problems") + ", kept " + std::to_string(kept) +
                       (kept == 1 ? " description" : " descriptions") + ": ";
    // With five problems the line gives the count 5, the texts of the first three and then ";
    // ...".
    for (std::size_t i = 0; i < list_.size() && i < kProblemsShown; ++i) {
      if (i > 0) line += "; ";
      line += list_[i];
    }
    if (list_.size() > kProblemsShown) line += "; ...";
    log::Warning(line);
  }

 private:
  std::vector<std::string> list_;
};

// A missing key and a value of another type both give null, so callers need one test. The pointer
// refers into `object` and is good only while that lives.
const nlohmann::json* StringField(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? &*it : nullptr;
}

void ReadItems(const nlohmann::json& items, const std::string& where, Description& description, Problems& problems) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    const std::string at = where + ".descriptionItems[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      problems.Add(at + " is not an object");
      continue;
    }
    const auto* language = StringField(item, "language");
    const auto* text = StringField(item, "descriptionItem");
    // One message per item: when both fields are unusable, only "language" is named.
    if (!language || !text) {
      problems.Add(at + " lacks a \"" + std::string(language ? "descriptionItem" : "language") + "\" string");
      continue;
    }
    description.descriptionItems.push_back({language->get<std::string>(), text->get<std::string>()});
  }
}

std::optional<nlohmann::json> ParseJson(std::string_view text, Problems& problems) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // The library's message names the line, column and cause (invalid UTF-8 included).
    problems.Add(std::string("not valid JSON: ") + error.what());
    return std::nullopt;
  }
}

void ReadDocument(const nlohmann::json& doc, DescriptionsData& data, Problems& problems) {
  if (!doc.is_object()) return problems.Add("the top level is not an object");
  auto list = doc.find("descriptions");
  if (list == doc.end() || !list->is_array()) return problems.Add("no \"descriptions\" array");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    const std::string at = "descriptions[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      problems.Add(at + " is not an object");
      continue;
    }
    const auto* code = StringField(entry, "descriptionCode");
    if (!code) {
      problems.Add(at + " lacks a \"descriptionCode\" string");
      continue;
    }
    Description description{.descriptionCode = code->get<std::string>()};
    // From here on messages name the entry by its code, not its index: the second item of
    // winHeader is placed at "winHeader".descriptionItems[1].
    const std::string where = "\"" + description.descriptionCode + "\"";
    if (auto items = entry.find("descriptionItems"); items == entry.end() || !items->is_array()) {
      problems.Add(where + " has no \"descriptionItems\" array");
    } else {
      ReadItems(*items, where, description, problems);
    }
    // Repeated codes are all added here; Locale::LoadLocalDescriptionData keeps the first of each.
    data.descriptions.push_back(std::move(description));
  }
}

}  // namespace

DescriptionsData ParseDescriptions(std::string_view jsonText, std::string_view source) {
  DescriptionsData data;
  Problems problems;
  // A parse failure skips the reading but not the report, which then says 1 problem and 0
  // descriptions kept.
  if (auto doc = ParseJson(jsonText, problems)) ReadDocument(*doc, data, problems);
  problems.Report(source, data.descriptions.size());
  return data;
}

DescriptionsData LoadDescriptionsResource(std::string_view name) {
  auto text = ReadTextResource(name);
  if (!text) return {};
  return ParseDescriptions(*text, name);
}

}  // namespace crux
