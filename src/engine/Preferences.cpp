/*
 * Keeps typed preferences in one in-memory map, filled from a JSON file on first use and written
 * back only by Save. Getters, setters and Save all reach the map through Values, which loads it
 * when needed, so no start-up call is required. A missing file gives an empty map; an unreadable
 * or malformed one is moved aside first, and then the map starts empty too.
 */
#include "platform/Preferences.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"
#include "engine/PreferencesFormat.h"

namespace crux {
namespace {

// Disengaged means not loaded yet; an engaged but empty map counts as loaded and is not read
// again.
std::optional<PreferenceValues>& Loaded() {
  static std::optional<PreferenceValues> values;
  return values;
}

PreferenceValues& Values() {
  auto& loaded = Loaded();
  if (loaded) return *loaded;
  const std::string path = Preferences::FilePath();
  // Engaged before the read, so each failure below leaves an empty map and the file is not retried
  // until Reload.
  loaded.emplace();
  files::FileRead file = files::ReadFile(path);
  if (!file.bytes && !file.missing) {
    // A directory or a device in the way: moved aside, or the first save would fail forever.
    std::string aside = files::KeepAside(path);
    log::Warning("preferences " + path + " cannot be read (" + file.problem + "); starting with defaults" +
                 (aside.empty() ? std::string() : ", it was moved aside as " + aside));
  } else if (file.bytes) {
    const std::string text(file.bytes->begin(), file.bytes->end());
    std::string error;
    if (auto parsed = ParsePreferences(text, &error)) {
      *loaded = std::move(*parsed);
    } else {
      std::string aside = files::KeepAside(path);
      log::Warning("preferences " + path + " are damaged (" + error + "); starting with defaults" +
                   (aside.empty() ? std::string() : ", old file kept as " + aside));
    }
  }
  return *loaded;
}

// Null for an absent key and also for one held as another type: after SetInt("a", 3),
// GetFloat("a", 1) gives 1, as nothing is converted.
template <typename T>
const T* Find(const std::string& key) {
  auto& values = Values();
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

// All or nothing: one bad entry refuses the whole text, so a caller never gets a partial map.
std::optional<PreferenceValues> ParsePreferences(std::string_view text, std::string* error) {
  // The false turns exceptions off; a syntax error yields a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](std::string why) -> std::optional<PreferenceValues> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  PreferenceValues values;
  for (auto& [key, entry] : doc.items()) {
    if (!entry.is_object() || entry.size() != 1) return fail("entry \"" + key + "\" is not a typed value");
    // Through a named iterator: a structured binding to *items().begin() refers into a
    // temporary that is gone by the next line.
    const auto first = entry.begin();
    const std::string& type = first.key();
    const nlohmann::json& value = first.value();
    // Any JSON number will do here, so {"float": 2} loads as 2.0, while {"int": 2.0} is refused
    // below as not an integer.
    if (type == "float" && value.is_number()) {
      double v = value.get<double>();
      // Beyond float's range it would be held as infinity and written back as null, which the
      // next start would refuse as a damaged file.
      if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return fail("entry \"" + key + "\" is not a finite number in the range of float");
      values[key] = static_cast<float>(v);
    } else if (type == "int" && value.is_number_integer()) {
      // Past the largest signed 64-bit number, get<long long> would wrap to a negative one.
      if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX)
        return fail("entry \"" + key + "\" is out of range");
      auto v = value.get<long long>();
      // Large positive numbers are already gone, so this catches those below the range, such as
      // -3000000000.
      if (v < INT32_MIN || v > INT32_MAX) return fail("entry \"" + key + "\" is out of range");
      values[key] = static_cast<int>(v);
    } else if (type == "string" && value.is_string()) {
      values[key] = value.get<std::string>();
    } else {
      return fail("entry \"" + key + "\" has a bad type or value");
    }
  }
  return values;
}

std::string FormatPreferences(const PreferenceValues& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    // The double braces form a one-pair list, which becomes an object: 5 under "a" is written as
    // {"a": {"int": 5}}, the single-member form ParsePreferences demands.
    if (auto f = std::get_if<float>(&value)) doc[key] = {{"float", *f}};
    else if (auto i = std::get_if<int>(&value)) doc[key] = {{"int", *i}};
    else doc[key] = {{"string", std::get<std::string>(value)}};
  }
  return doc.dump(2) + "\n";
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}
int Preferences::GetInt(const std::string& key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : defaultValue;
}
// Setting a key replaces its old value and its old type.
void Preferences::SetFloat(const std::string& key, float value) { Values()[key] = value; }
void Preferences::SetInt(const std::string& key, int value) { Values()[key] = value; }
void Preferences::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }
bool Preferences::HasKey(const std::string& key) { return Values().count(key) > 0; }
void Preferences::DeleteKey(const std::string& key) { Values().erase(key); }
void Preferences::DeleteAll() { Values().clear(); }

// Saving before any other access loads the existing file first, so its entries are written back
// rather than lost.
bool Preferences::Save() { return files::WriteAtomic(FilePath(), FormatPreferences(Values())); }

// Unsaved changes are dropped here; the file is read at the next access.
void Preferences::Reload() { Loaded().reset(); }

std::string Preferences::FilePath() { return files::ConfigPath() + "/preferences.json"; }

}  // namespace crux
