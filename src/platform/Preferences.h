#pragma once
// The preference store: small float, integer and text values by key (volumes, language, the
// tutorial flag). Writes stay in memory until `Save`. Kept as a JSON file in the config
// directory, written crash-safely; a damaged file reads as empty and is kept aside.

#include <string>

namespace crux {

class Preferences {
 public:
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetFloat(const std::string& key, float value);
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store to its file; false (with a log line) when the write failed.
  static bool Save();

  // Forgets what is in memory and reads the file again at the next use (after the data
  // directory changed, or between tests).
  static void Reload();
  // The file the store reads and writes.
  static std::string FilePath();
};

}  // namespace crux
