#pragma once
// Laying text out in a rectangle, apart from any font library: the font answers advances and
// line metrics at one reference size, and every size scales from it. Best fit can then try
// sizes without rasterising anything.

#include <string>

#include "platform/Text.h"

namespace crux::engine::gfx {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // All at an em size of 1 pixel.
  virtual float Advance(char32_t codepoint) const = 0;
  virtual float Kerning(char32_t left, char32_t right) const = 0;
  virtual float Ascent() const = 0;
  virtual float LineSkip() const = 0;
};

// Lines break at spaces, before and after Chinese characters (never before closing
// punctuation), after hyphens, and inside a word only when the word alone is wider than
// the rectangle.
crux::gfx::TextLayout LayoutText(const std::u32string& text, const crux::gfx::TextStyle& style,
                                 const crux::gfx::TextRect& rect, const FontMetrics& metrics);

// Break opportunities the wrapping relies on; exposed for tests.
bool IsIdeographic(char32_t cp);

}  // namespace crux::engine::gfx
