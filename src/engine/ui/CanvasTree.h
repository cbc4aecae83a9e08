#pragma once
// Walks over the objects of one canvas: row layouts, Transform sync, drawing and hit tests.

#include "platform/UICanvas.h"
#include "platform/UIDrawList.h"
#include "platform/UIRectTransform.h"

namespace crux::ui::tree {

// Arranges the rows (children first, so a row sees its children's final sizes) and writes every
// rectangle's resolved place into its Transform.
void Refresh(Canvas& canvas);
// Appends the canvas's draws, back to front.
void Draw(Canvas& canvas, UIDrawList& list);
// The topmost object of the canvas catching the pointer at a screen point, or nullptr.
RectTransform* HitTest(Canvas& canvas, Vec2 screen);

}  // namespace crux::ui::tree
