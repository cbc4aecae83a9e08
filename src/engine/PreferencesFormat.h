#pragma once
// The preference file's form: one JSON object, each key holding {"float"|"int"|"string": value}.
// Separate from the store so the fuzzer and tests can reach the reader directly.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace crux {

using PreferenceValue = std::variant<float, int, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue>;

// nullopt (and the reason in `error`) when the text is not a well-formed preference file.
std::optional<PreferenceValues> ParsePreferences(std::string_view text, std::string* error = nullptr);
std::string FormatPreferences(const PreferenceValues& values);

}  // namespace crux
