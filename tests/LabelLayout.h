#pragma once
// A label as the game's font sets it in its own rectangle, in canvas units: the size best fit
// picks and the block its lines fill. For tests of how texts fit in every language.

#include "platform/Text.h"
#include "platform/UI.h"

namespace crux::testing {

inline gfx::TextLayout LayOutLabel(const gfx::TextSystem& font, const ui::Text& label) {
  const ui::Rect r = label.gameObject().GetComponent<ui::RectTransform>()->localRect();
  const gfx::TextStyle style{.fontSize = label.fontSize,
                             .bestFit = label.resizeTextForBestFit,
                             .minSize = label.resizeTextMinSize,
                             .maxSize = label.resizeTextMaxSize,
                             .anchor = label.alignment,
                             .wrap = label.wrap,
                             .lineSpacing = label.lineSpacing};
  return font.Layout(label.text, style, {0, 0, r.width, r.height});
}

}  // namespace crux::testing
