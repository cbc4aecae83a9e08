#pragma once
// The game's text on SDL2_ttf (FreeType): one font for every language, at its usual path or
// found through fontconfig, glyphs rasterised once per size into a shared atlas texture.

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/TextLayout.h"
#include "platform/Graphics.h"
#include "platform/Text.h"

namespace crux::engine::gfx {

struct FontDef {
  std::string family = "WenQuanYi Micro Hei";
  // Taken without asking fontconfig when its first face is the family; and when fontconfig does
  // not know the family.
  std::string fallbackPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  // The atlas starts at `firstAtlasSize` and doubles when full, up to `atlasSize`; only then is it
  // cleared and filled again.
  int atlasSize = 2048;
  int firstAtlasSize = 1024;
};

// The fallback path when its first face is `family`; else the font file fontconfig matches for
// `family` (and its face index in a collection), or the fallback path when the match is another
// family.
struct FontFile {
  std::string path;
  int index = 0;
};
FontFile FindFont(const FontDef& def);

class FontAtlas final : public crux::gfx::TextSystem, private FontMetrics {
 public:
  // None, with a log line, when the font cannot be opened.
  static std::unique_ptr<FontAtlas> Create(crux::gfx::Graphics& graphics, const FontDef& def = {});
  ~FontAtlas() override;

  bool IsProvided(char32_t codepoint) const override;
  crux::gfx::TextLayout Layout(std::string_view utf8, const crux::gfx::TextStyle& style,
                               const crux::gfx::TextRect& rect) const override;
  crux::gfx::TextureId BuildMesh(const crux::gfx::TextLayout& layout, crux::gfx::Color color,
                                 crux::gfx::Mesh& mesh) override;
  std::uint64_t AtlasGeneration() const override { return generation_; }

  crux::gfx::TextureId Atlas() const { return atlas_; }
  // Glyphs rasterised since the start: lets tests and benchmarks see the cache work.
  std::uint64_t RasterisedGlyphs() const { return rasterised_; }

 private:
  FontAtlas(crux::gfx::Graphics& graphics, const FontDef& def)
      : graphics_(graphics), atlasSize_(std::min(def.firstAtlasSize, def.atlasSize)), maxAtlasSize_(def.atlasSize) {}

  // FontMetrics, at an em of one pixel (from the reference size).
  float Advance(char32_t codepoint) const override;
  float Kerning(char32_t left, char32_t right) const override;
  float Ascent() const override { return ascent_; }
  float LineSkip() const override { return lineSkip_; }

  struct Glyph {
    float u0, v0, u1, v1;  // lower left, upper right
    int left, top;         // quad's top-left from the pen position on the baseline (y up)
    int width, height;
  };
  TTF_Font* FontAt(int size);
  // Nullptr when the atlas is full: it then grows or is cleared (when `mayReset`; `atlasReset`
  // says so and the caller starts over) or the glyph is left out.
  const Glyph* GlyphFor(char32_t codepoint, int size, bool mayReset, bool& atlasReset);
  void ResetAtlas();
  // False when the atlas is as large as it may be, or a larger texture cannot be made.
  bool Grow();

  crux::gfx::Graphics& graphics_;
  int atlasSize_;
  int maxAtlasSize_;
  FontFile file_;
  TTF_Font* reference_ = nullptr;
  std::map<int, TTF_Font*> sizes_;
  float ascent_ = 0, lineSkip_ = 0;
  mutable std::unordered_map<char32_t, float> advances_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;  // (size << 32) | codepoint
  crux::gfx::TextureId atlas_;
  // The texture before the last growth: labels built earlier in that frame still draw from it.
  crux::gfx::TextureId previous_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t generation_ = 1;
  std::uint64_t rasterised_ = 0;
  bool ttfStarted_ = false;
  bool overflowLogged_ = false;
};

}  // namespace crux::engine::gfx
