#pragma once
// Text for labels: one font for every language the game speaks (Latin, Cyrillic, Chinese),
// laid out in a rectangle and drawn as a mesh of glyph quads from a shared atlas texture.
// Coordinates are the UI's: pixels, x to the right, y up.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GfxMath.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"

namespace crux::gfx {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextRect {
  float x = 0, y = 0;  // lower-left corner
  float width = 0, height = 0;
};

struct TextStyle {
  int fontSize = 32;  // em size in pixels, 1 to 512
  // Best fit: the largest size in [minSize, maxSize] at which the text fits the rectangle.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  TextAnchor anchor = TextAnchor::UpperLeft;
  Color color{};
  bool wrap = true;  // break lines at the rectangle's width (between words; anywhere in Chinese)
  float lineSpacing = 1;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  float x = 0;         // pen position
  float baseline = 0;  // y of the baseline
};

struct TextLayout {
  int fontSize = 0;  // the size used (the best fit's choice)
  bool fits = true;  // every line lies within the rectangle
  int lineCount = 0;
  float width = 0, height = 0;  // extent of the laid-out block
  std::vector<PlacedGlyph> glyphs;
};

// Decodes UTF-8; malformed bytes read as U+FFFD, so no text is ever rejected.
std::u32string DecodeUtf8(std::string_view utf8);

class TextSystem {
 public:
  virtual ~TextSystem() = default;

  // True when the font draws this code point itself (no fallback box).
  virtual bool IsProvided(char32_t codepoint) const = 0;
  // The code points of `utf8` the font does not provide, each once, in order of appearance.
  // Line breaks, tabs and other controls are not drawn and never count as missing.
  std::vector<char32_t> MissingGlyphs(std::string_view utf8) const;

  virtual TextLayout Layout(std::string_view utf8, const TextStyle& style, const TextRect& rect) const = 0;
  // Replaces `mesh` with one quad per visible glyph of `layout`, in `color` (vertex colours),
  // rasterising only glyphs not yet in the atlas. Returns the atlas texture to draw it with.
  virtual TextureId BuildMesh(const TextLayout& layout, Color color, Mesh& mesh) = 0;
  // Changes when the atlas was rebuilt and meshes built before must be built again.
  virtual std::uint64_t AtlasGeneration() const = 0;
};

// A label's text drawn from one cached mesh, rebuilt only when the text, style, rectangle or
// atlas changed: a timer that changes every frame lays out again but rasterises no glyph it has
// drawn before.
class TextLabel {
 public:
  void Set(std::string_view utf8, const TextStyle& style, const TextRect& rect);
  // Brings the mesh up to date; returns the atlas texture.
  TextureId Update(TextSystem& text);
  const Mesh& mesh() const { return mesh_; }
  const TextLayout& layout() const { return layout_; }

 private:
  std::string text_;
  TextStyle style_;
  TextRect rect_;
  bool dirty_ = true;
  std::uint64_t generation_ = 0;
  TextureId atlas_;
  TextLayout layout_;
  Mesh mesh_;
};

}  // namespace crux::gfx
