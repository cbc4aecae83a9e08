#pragma once
// Text resources of the game's content, by name: "Langbase" is <content>/Langbase.json.

#include <optional>
#include <string>
#include <string_view>

namespace crux {

std::string TextResourcePath(std::string_view name);
// The whole text, or nothing (with a log line) when the resource is missing or unreadable.
std::optional<std::string> ReadTextResource(std::string_view name);

}  // namespace crux
