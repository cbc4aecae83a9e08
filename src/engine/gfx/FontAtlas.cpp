#include "engine/gfx/FontAtlas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace crux::engine::gfx {

using namespace crux::gfx;

namespace {

// Metrics come from this size and scale linearly: large enough that rounding to whole pixels
// costs under half a percent.
constexpr int kReferenceSize = 128;
constexpr int kPadding = 1;

}  // namespace

// The family's face at the known path: no fontconfig, whose set-up took 5 ms of every start.
bool HoldsFamily(const std::string& path, const std::string& family) {
  if (TTF_Init() != 0) return false;
  TTF_Font* font = TTF_OpenFont(path.c_str(), 12);
  const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
  const bool holds = name && family == name;
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  return holds;
}

FontFile FindFont(const FontDef& def) {
  FontFile found{def.fallbackPath, 0};
  if (!def.fallbackPath.empty() && HoldsFamily(def.fallbackPath, def.family)) return found;
  if (!FcInit()) return found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(def.family.c_str()));
  if (!pattern) return found;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return found;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  // fontconfig always answers with something; only the family asked for covers Chinese.
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      def.family == reinterpret_cast<const char*>(family)) {
    found.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
  }
  FcPatternDestroy(match);
  return found;
}

std::unique_ptr<FontAtlas> FontAtlas::Create(Graphics& graphics, const FontDef& def) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas(graphics, def));
  // TTF counts its users: every atlas starts it and stops it once.
  if (TTF_Init() != 0) {
    log::Warning(std::string("no text: ") + TTF_GetError());
    return nullptr;
  }
  atlas->ttfStarted_ = true;
  atlas->file_ = FindFont(def);
  atlas->reference_ = atlas->FontAt(kReferenceSize);
  if (!atlas->reference_) return nullptr;
  atlas->ascent_ = static_cast<float>(TTF_FontAscent(atlas->reference_)) / kReferenceSize;
  atlas->lineSkip_ = static_cast<float>(TTF_FontLineSkip(atlas->reference_)) / kReferenceSize;
  atlas->atlas_ = graphics.CreateTexture(
      {.width = atlas->atlasSize_, .height = atlas->atlasSize_, .format = TextureFormat::Alpha8});
  if (!atlas->atlas_) return nullptr;
  // Start with a clear atlas: uninitialised texels would show around glyphs under filtering.
  atlas->ResetAtlas();
  atlas->generation_ = 1;
  return atlas;
}

FontAtlas::~FontAtlas() {
  for (auto& [size, font] : sizes_) TTF_CloseFont(font);
  if (atlas_) graphics_.DestroyTexture(atlas_);
  if (previous_) graphics_.DestroyTexture(previous_);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontAtlas::FontAt(int size) {
  if (auto it = sizes_.find(size); it != sizes_.end()) return it->second;
  // Read from the file as FreeType needs it: the one font that covers Chinese is 5 MB, of which
  // a game's texts touch a small part.
  SDL_RWops* rw = SDL_RWFromFile(file_.path.c_str(), "rb");
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, size, file_.index) : nullptr;
  if (!font) {
    log::Warning("cannot open font " + file_.path + " at size " + std::to_string(size) + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  sizes_[size] = font;
  return font;
}

bool FontAtlas::IsProvided(char32_t codepoint) const {
  return TTF_GlyphIsProvided32(reference_, static_cast<Uint32>(codepoint)) != 0;
}

float FontAtlas::Advance(char32_t codepoint) const {
  if (auto it = advances_.find(codepoint); it != advances_.end()) return it->second;
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics32(reference_, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0)
    advance = 0;
  float a = static_cast<float>(advance) / kReferenceSize;
  advances_[codepoint] = a;
  return a;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(reference_, left, right)) / kReferenceSize;
}

TextLayout FontAtlas::Layout(std::string_view utf8, const TextStyle& style, const TextRect& rect) const {
  return LayoutText(DecodeUtf8(utf8), style, rect, *this);
}

void FontAtlas::ResetAtlas() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(atlasSize_) * atlasSize_, 0);
  graphics_.UpdateTexture(atlas_, 0, 0, atlasSize_, atlasSize_, clear);
  ++generation_;
}

bool FontAtlas::Grow() {
  if (atlasSize_ >= maxAtlasSize_) return false;
  const int size = std::min(2 * atlasSize_, maxAtlasSize_);
  const TextureId larger = graphics_.CreateTexture({.width = size, .height = size, .format = TextureFormat::Alpha8});
  if (!larger) {
    maxAtlasSize_ = atlasSize_;
    return false;
  }
  if (previous_) graphics_.DestroyTexture(previous_);
  previous_ = atlas_;
  atlas_ = larger;
  atlasSize_ = size;
  ResetAtlas();
  return true;
}

const FontAtlas::Glyph* FontAtlas::GlyphFor(char32_t codepoint, int size, bool mayReset, bool& atlasReset) {
  std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  TTF_Font* font = FontAt(size);
  if (!font) return nullptr;
  Glyph g{};
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
  ++rasterised_;
  SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  // Crop to the ink: the surface is a whole line tall.
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  if (rgba) {
    x0 = rgba->w, y0 = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x)
        if (row[x * 4 + 3]) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
  }
  if (x1 >= x0 && y1 >= y0) {
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (shelfX_ + w + kPadding > atlasSize_) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + kPadding;
      shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > atlasSize_ || w + kPadding > atlasSize_) {
      SDL_FreeSurface(rgba);
      // A glyph larger than the largest atlas, or a label with more ink than a whole atlas holds:
      // what does not fit is left out rather than thrown out again and again.
      if (w + kPadding > maxAtlasSize_ || h + kPadding > maxAtlasSize_ || !mayReset) return nullptr;
      if (!Grow()) ResetAtlas();
      atlasReset = true;
      return nullptr;
    }
    // Coverage only: the texture reads as white ink and the label's colour comes from the vertices.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + (y0 + y) * rgba->pitch + x0 * 4;
      for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = row[x * 4 + 3];
    }
    graphics_.UpdateTexture(atlas_, shelfX_, shelfY_, w, h, pixels);
    // Pixel rows count from the top, v from the bottom.
    float s = 1.0f / static_cast<float>(atlasSize_);
    g = {shelfX_ * s, 1 - (shelfY_ + h) * s, (shelfX_ + w) * s, 1 - shelfY_ * s, x0, TTF_FontAscent(font) - y0, w, h};
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
  }
  if (rgba) SDL_FreeSurface(rgba);
  return &glyphs_.emplace(key, g).first->second;
}

TextureId FontAtlas::BuildMesh(const TextLayout& layout, Color color, Mesh& mesh) {
  // After a reset the label starts again on an empty atlas; if even that overflows it is drawn
  // as far as it fits, with one log line.
  for (int attempt = 0; attempt < 2; ++attempt) {
    mesh.Clear();
    std::vector<std::uint32_t> indices;
    bool reset = false;
    for (const PlacedGlyph& p : layout.glyphs) {
      const Glyph* g = GlyphFor(p.codepoint, layout.fontSize, attempt == 0, reset);
      if (!g && attempt == 1 && !overflowLogged_) {
        log::Warning("text atlas full: a label of " + std::to_string(layout.glyphs.size()) + " glyphs at size " +
                     std::to_string(layout.fontSize) + " is cut short");
        overflowLogged_ = true;
      }
      if (reset) break;
      if (!g || g->width == 0) continue;
      // Whole pixels keep small text crisp under linear filtering.
      float left = std::round(p.x) + static_cast<float>(g->left);
      float top = std::round(p.baseline) + static_cast<float>(g->top);
      float right = left + static_cast<float>(g->width), bottom = top - static_cast<float>(g->height);
      auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      mesh.vertices.insert(mesh.vertices.end(),
                           {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}});
      mesh.uv.insert(mesh.uv.end(), {{g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}, {g->u0, g->v1}});
      mesh.colors.insert(mesh.colors.end(), {color, color, color, color});
      indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});  // clockwise: front
    }
    if (reset) continue;
    mesh.SetTriangles(std::move(indices));
    mesh.RecalculateBounds();
    return atlas_;
  }
  return atlas_;
}

}  // namespace crux::engine::gfx
