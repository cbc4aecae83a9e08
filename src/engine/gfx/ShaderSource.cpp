#include "engine/gfx/ShaderSource.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Log.h"

namespace crux::engine::gfx {

std::optional<ShaderSource> LoadShaderSource(std::string_view name) {
  bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  if (!plain) {
    log::Warning("shader name '" + std::string(name) + "' is not a plain name");
    return std::nullopt;
  }
  std::string base = files::ContentPath() + "/shaders/" + std::string(name);
  auto fragment = files::ReadText(base + ".frag");
  if (!fragment) {
    log::Warning("shader " + std::string(name) + ": no " + base + ".frag");
    return std::nullopt;
  }
  auto vertex = files::ReadText(base + ".vert");
  if (!vertex) vertex = files::ReadText(files::ContentPath() + "/shaders/blit.vert");
  if (!vertex) {
    log::Warning("shader " + std::string(name) + ": no vertex shader and no blit.vert");
    return std::nullopt;
  }
  return ShaderSource{std::string(name), std::move(*vertex), std::move(*fragment)};
}

std::string WithDefines(const std::string& source, std::string_view defines) {
  std::size_t start = source.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
    std::size_t eol = source.find('\n', start);
    if (eol == std::string::npos) return source + "\n" + std::string(defines);
    return source.substr(0, eol + 1) + std::string(defines) + source.substr(eol + 1);
  }
  return "#version 300 es\n" + std::string(defines) + source;
}

}  // namespace crux::engine::gfx
