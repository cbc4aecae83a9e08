#include "engine/gfx/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace crux::engine::gfx {

using namespace crux::gfx;

bool IsIdeographic(char32_t cp) {
  return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xff00 && cp <= 0xffef) ||
         (cp >= 0x20000 && cp <= 0x3ffff);
}

namespace {

// Chinese punctuation that must not begin a line.
bool NoBreakBefore(char32_t cp) {
  static constexpr char32_t kClosing[] = {U'，', U'。', U'、', U'；', U'：', U'！', U'？', U'）',
                                          U'」', U'』', U'》', U'】', U'”',  U'’',  U'…',  U'%',
                                          U'.',  U',',  U'!',  U'?',  U':',  U';',  U')'};
  return std::find(std::begin(kClosing), std::end(kClosing), cp) != std::end(kClosing);
}

bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xa0; }

struct Line {
  std::size_t begin, end;  // [begin, end) into the text, trailing spaces excluded
  float width;
  bool splitWord = false;  // ends inside a word that was wider than the line
};

// Greedy line filling at one size. `maxWidth` < 0 means no wrapping.
std::vector<Line> BreakLines(const std::u32string& text, float scale, float maxWidth, const FontMetrics& m) {
  std::vector<Line> lines;
  auto advance = [&](std::size_t i) {
    float a = m.Advance(text[i]);
    if (i > 0 && text[i - 1] != U'\n') a += m.Kerning(text[i - 1], text[i]);
    return a * scale;
  };
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = std::min(text.find(U'\n', start), text.size());
    // One paragraph: [start, end).
    std::size_t lineBegin = start, produced = lines.size();
    float width = 0;     // of [lineBegin, i)
    float inkWidth = 0;  // the same without trailing spaces
    std::size_t inkEnd = start;
    std::size_t breakAt = std::u32string::npos;  // the line may end before this index
    float breakInk = 0;
    std::size_t breakInkEnd = start;
    for (std::size_t i = start; i < end; ++i) {
      char32_t c = text[i];
      if (i > lineBegin && !IsSpace(c) && !NoBreakBefore(c) &&
          (IsIdeographic(c) || IsIdeographic(text[i - 1]) || IsSpace(text[i - 1]) || text[i - 1] == U'-')) {
        breakAt = i;
        breakInk = inkWidth;
        breakInkEnd = inkEnd;
      }
      float a = advance(i);
      if (maxWidth >= 0 && !IsSpace(c) && width + a > maxWidth + 0.01f && i > lineBegin) {
        bool atBreak = breakAt != std::u32string::npos;
        lines.push_back({lineBegin, atBreak ? breakInkEnd : inkEnd, atBreak ? breakInk : inkWidth, !atBreak});
        std::size_t next = atBreak ? breakAt : i;
        while (next < end && IsSpace(text[next])) ++next;  // spaces at a wrap vanish
        lineBegin = next;
        breakAt = std::u32string::npos;
        width = inkWidth = 0;
        inkEnd = lineBegin;
        // Measure again from the new line's start (the loop's ++ brings i there).
        i = lineBegin - 1;
        continue;
      }
      width += a;
      if (!IsSpace(c)) {
        inkWidth = width;
        inkEnd = i + 1;
      }
    }
    if (lineBegin < end || lines.size() == produced)
      lines.push_back({lineBegin, std::max(lineBegin, inkEnd), inkWidth});
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

bool Fits(const std::vector<Line>& lines, float lineHeight, const TextRect& rect, bool wholeWords) {
  if (lines.size() * lineHeight > rect.height + 0.01f) return false;
  if (wholeWords && std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.splitWord; })) return false;
  return std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= rect.width + 0.01f; });
}

}  // namespace

TextLayout LayoutText(const std::u32string& raw, const TextStyle& style, const TextRect& rect,
                      const FontMetrics& metrics) {
  std::u32string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == U'\r') {
      if (i + 1 < raw.size() && raw[i + 1] == U'\n') continue;
      text.push_back(U'\n');
    } else {
      text.push_back(raw[i]);
    }
  }
  auto lineHeightAt = [&](int size) { return metrics.LineSkip() * static_cast<float>(size) * style.lineSpacing; };
  auto linesAt = [&](int size) {
    return BreakLines(text, static_cast<float>(size), style.wrap ? rect.width : -1.0f, metrics);
  };

  // Sizes beyond any screen would only ask FreeType for enormous bitmaps.
  constexpr int kLargestSize = 512;
  int size = std::clamp(style.fontSize, 1, kLargestSize);
  std::vector<Line> lines;
  if (style.bestFit) {
    int lo = std::clamp(std::min(style.minSize, style.maxSize), 1, kLargestSize);
    int hi = std::clamp(std::max(lo, style.maxSize), lo, kLargestSize);
    // Fitting is monotonic in size for all practical purposes: search the largest that fits.
    size = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      // Shrinking is better than splitting a word.
      if (Fits(linesAt(mid), lineHeightAt(mid), rect, true)) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  lines = linesAt(size);
  float scale = static_cast<float>(size), lineHeight = lineHeightAt(size);

  TextLayout out;
  out.fontSize = size;
  out.lineCount = static_cast<int>(lines.size());
  out.fits = Fits(lines, lineHeight, rect, false);
  out.height = lineHeight * static_cast<float>(lines.size());
  for (const Line& l : lines) out.width = std::max(out.width, l.width);

  int column = static_cast<int>(style.anchor) % 3, row = static_cast<int>(style.anchor) / 3;
  float top = row == 0   ? rect.y + rect.height
              : row == 1 ? rect.y + (rect.height + out.height) * 0.5f
                         : rect.y + out.height;
  // Put the ascent in the middle of the line's spacing, so extra spacing stays symmetric.
  float ascent = metrics.Ascent() * scale + (lineHeight - metrics.LineSkip() * scale) * 0.5f;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& l = lines[n];
    float x = column == 0   ? rect.x
              : column == 1 ? rect.x + (rect.width - l.width) * 0.5f
                            : rect.x + rect.width - l.width;
    float baseline = top - static_cast<float>(n) * lineHeight - ascent;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      if (i > l.begin) x += metrics.Kerning(text[i - 1], text[i]) * scale;
      out.glyphs.push_back({text[i], x, baseline});
      x += metrics.Advance(text[i]) * scale;
    }
  }
  return out;
}

}  // namespace crux::engine::gfx
