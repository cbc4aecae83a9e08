#pragma once
// Shader sources from content/shaders. A full-screen pass shader may come as a fragment
// shader alone: it then shares blit.vert, the full-screen triangle's vertex shader.

#include <optional>
#include <string>
#include <string_view>

namespace crux::engine::gfx {

struct ShaderSource {
  std::string name;
  std::string vertex;
  std::string fragment;
};

// Names are plain words ("lit", "ui", "invert"): no paths. None, with a log line, when the
// name is not a plain word or its files are missing. A line `#include "NAME.glsl"` takes the
// text of content/shaders/NAME.glsl (a plain name, one level deep): what both stages of a
// shader need, such as the light's sum, has one home.
std::optional<ShaderSource> LoadShaderSource(std::string_view name);

// The source with `#define` lines inserted after its #version line (one is added when the
// source has none).
std::string WithDefines(const std::string& source, std::string_view defines);

}  // namespace crux::engine::gfx
