// The filters' shaders are content: a typo in a uniform name leaves the material's property with
// nowhere to go and the effect silently stuck at zero, so each name the filters feed is checked
// against the shader text. With glslangValidator on the machine (Debian's glslang-tools, a
// developer tool, not needed to build) the shaders are compiled too.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "effects/FilterParams.h"

namespace crux {
namespace {

std::string ShaderPath(const char* file) { return std::string(CRUX_SOURCE_CONTENT_DIR) + "/shaders/" + file; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <std::size_t N>
void ExpectUniforms(const char* file, const std::array<ShaderProperty, N>& props) {
  const std::string text = ReadText(ShaderPath(file));
  ASSERT_FALSE(text.empty()) << file;
  EXPECT_EQ(text.rfind("#version 300 es", 0), 0u) << file;
  for (const ShaderProperty& p : props) {
    const std::string type = std::holds_alternative<float>(p.value) ? "float " : "vec4 ";
    EXPECT_NE(text.find("uniform " + type + std::string(p.name) + ";"), std::string::npos) << file << ": " << p.name;
  }
  EXPECT_NE(text.find("uniform sampler2D _MainTex;"), std::string::npos) << file;
  EXPECT_NE(text.find("in vec2 v_uv;"), std::string::npos) << file;
}

TEST(FilterShader, DeclaresEveryPropertyTheFilterFeeds) {
  ArcadeFilterParams arcade;
  ExpectUniforms("filter_arcade.frag", arcade.NextFrame(0.0f, 1, 1));
  VintageFilterParams vintage;
  ExpectUniforms("filter_vintage.frag", vintage.NextFrame(0.0f));
}

TEST(FilterShader, CompilesAsGlslEs300) {
  if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "glslangValidator not installed (Debian package glslang-tools)";
  }
  for (const char* file : {"filter_arcade.frag", "filter_vintage.frag"}) {
    const std::string command = "glslangValidator '" + ShaderPath(file) + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), int(chunk.size()), pipe)) output += chunk.data();
    EXPECT_EQ(pclose(pipe), 0) << file << ":\n" << output;
  }
}

}  // namespace
}  // namespace crux
