/*
 * Builds the text of a shader's two stages from files in the content path's shaders folder.
 * LoadShaderSource checks the name, reads the fragment and vertex texts, then passes each through
 * ExpandIncludes; a failure at any step logs a warning and yields nothing, so a result holds both
 * stages complete. WithDefines works on text alone and reads no file.
 */
#include "engine/gfx/ShaderSource.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Log.h"

namespace crux::engine::gfx {

namespace {

// Names end up inside file paths, so dots and slashes must fail here: "../lit" is refused. An
// empty name fails too, which is how ExpandIncludes catches a directive without its closing part.
bool PlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Each `#include "NAME.glsl"` line replaced by that file; none when one cannot be had.
std::optional<std::string> ExpandIncludes(const std::string& source, const std::string& shader) {
  constexpr std::string_view kDirective = "#include \"", kEnd = ".glsl\"";
  std::string out;
  std::size_t at = 0;
  while (at < source.size()) {
    std::size_t eol = source.find('\n', at);
    if (eol == std::string::npos) eol = source.size();
    std::string_view line(source.data() + at, eol - at);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line.substr(first).starts_with(kDirective)) {
      std::string_view rest = line.substr(first + kDirective.size());
      const std::size_t end = rest.find(kEnd);
      const std::string_view name = end == std::string_view::npos ? std::string_view{} : rest.substr(0, end);
      if (!PlainName(name)) {
        log::Warning("shader " + shader + ": a malformed #include");
        return std::nullopt;
      }
      auto text = files::ReadText(files::ContentPath() + "/shaders/" + std::string(name) + ".glsl");
      if (!text) {
        log::Warning("shader " + shader + ": no " + std::string(name) + ".glsl to include");
        return std::nullopt;
      }
      // Appended as read and not scanned again, so an include line inside it stays unexpanded. The
      // newline below keeps the next source line from joining a file that ends without one.
      out += *text;
      if (!out.empty() && out.back() != '\n') out += '\n';
    } else {
      out.append(line);
      out += '\n';
    }
    at = eol + 1;
  }
  return out;
}

}  // namespace

std::optional<ShaderSource> LoadShaderSource(std::string_view name) {
  if (!PlainName(name)) {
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
  // Both stages are expanded before either is checked, so one load logs the include trouble of
  // each.
  auto expandedVertex = ExpandIncludes(*vertex, std::string(name));
  auto expandedFragment = ExpandIncludes(*fragment, std::string(name));
  if (!expandedVertex || !expandedFragment) return std::nullopt;
  return ShaderSource{std::string(name), std::move(*expandedVertex), std::move(*expandedFragment)};
}

// The defines go in exactly as given: they need their own final newline, or the source line after
// them joins the last one.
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
