/*
 * Decodes UTF-8, lists the characters a text system does not provide, and keeps a label's mesh
 * between frames. TextLabel::Set only records a change; Update does the layout and mesh work, and
 * only when something it depends on has moved.
 */
#include "platform/Text.h"

#include <algorithm>

namespace crux::gfx {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1f) : length == 3 ? (b & 0x0f) : (b & 0x07);
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    bool ok = length > 0 && i + length <= s.size();
    for (int k = 1; ok && k < length; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (c & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are damage, not text.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
    // Damage costs one byte, not the whole claimed length, so good text after it survives: E4 41
    // 42 gives U+FFFD, then "AB".
    if (!ok) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::vector<char32_t> TextSystem::MissingGlyphs(std::string_view utf8) const {
  std::vector<char32_t> missing;
  for (char32_t cp : DecodeUtf8(utf8)) {
    // Control characters such as newline draw nothing, so they are not reported.
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) continue;
    if (!IsProvided(cp) && std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
  }
  return missing;
}

namespace {

// A style field left out here could change without Set marking the label dirty.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.fontSize == b.fontSize && a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize &&
         a.anchor == b.anchor && a.color == b.color && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

bool SameRect(const TextRect& a, const TextRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void TextLabel::Set(std::string_view utf8, const TextStyle& style, const TextRect& rect) {
  if (utf8 == text_ && SameStyle(style, style_) && SameRect(rect, rect_)) return;
  text_.assign(utf8);
  style_ = style;
  rect_ = rect;
  dirty_ = true;
}

TextureId TextLabel::Update(TextSystem& text) {
  // A new atlas generation forces a rebuild even for unchanged text, since the mesh was built
  // against the earlier atlas.
  if (dirty_ || generation_ != text.AtlasGeneration()) {
    layout_ = text.Layout(text_, style_, rect_);
    atlas_ = text.BuildMesh(layout_, style_.color, mesh_);
    generation_ = text.AtlasGeneration();
    dirty_ = false;
  }
  return atlas_;
}

}  // namespace crux::gfx
