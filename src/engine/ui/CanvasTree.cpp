/*
 * Walks the RectTransform tree of one canvas recursively to settle its layout, emit its draws and
 * find what lies under a pointer. Refresh must arrange the rows before it syncs, so that the
 * Transforms take in the sizes the rows set. Drawing visits a parent before its children and
 * siblings in order, while Hit goes through them in the opposite order, so what is painted last is
 * hit first.
 */
#include "engine/ui/CanvasTree.h"

#include <algorithm>
#include <vector>

#include "platform/UIGraphic.h"
#include "platform/UIScroll.h"

namespace crux::ui::tree {

namespace {

// Interface children, in drawing order.
std::vector<RectTransform*> Children(const RectTransform& r) {
  // An object without a RectTransform is left out along with whatever hangs below it.
  std::vector<RectTransform*> out;
  for (Transform* child : r.transform().children()) {
    GameObject& o = child->gameObject();
    if (o.destroyed()) continue;
    if (RectTransform* c = o.GetComponent<RectTransform>()) out.push_back(c);
  }
  return out;
}

// Looking at activeSelf alone is enough, because the walks start at the root and stop at the first
// hidden object.
bool Shown(const RectTransform& r) { return r.gameObject().activeSelf() && !r.gameObject().destroyed(); }

void Arrange(RectTransform& r) {
  if (!Shown(r)) return;
  for (RectTransform* c : Children(r)) Arrange(*c);
  if (auto* row = r.GetComponent<HorizontalLayout>(); row && row->enabled()) row->Arrange();
}

// Top down, each object placed in its parent's rectangle as just resolved.
void Sync(const RectTransform& r, const Rect& rect) {
  for (RectTransform* c : Children(r))
    if (Shown(*c)) Sync(*c, c->SyncTransformIn(rect));
}

Rect ScreenBounds(const Affine2& m, const Rect& r) {
  const Vec2 corners[4] = {m.Apply(r.min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.max()),
                           m.Apply({r.x, r.y + r.height})};
  // Rotation or a negative scale can make any corner the lowest, so all four are compared.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void DrawOne(const RectTransform& r, DrawContext context, UIDrawList& list) {
  if (!Shown(r)) return;
  context.element = &r;
  context.rect = r.localRect();
  context.toScreen = r.localToScreen();
  // The context is passed by value, so alpha multiplies down a branch (0.5 under 0.5 gives 0.25)
  // without touching siblings.
  context.alpha *= r.alpha;
  if (context.alpha <= 0.0f) return;
  for (Graphic* g : r.gameObject().GetComponents<Graphic>())
    if (g->enabled()) g->Populate(context, list);
  // Set after the object's own graphics are drawn, so the clip binds its descendants only.
  if (r.clipsChildren) {
    // Clipped by the rectangle's screen bounds (exact while it is not rotated).
    Rect clip = ScreenBounds(context.toScreen, context.rect);
    if (context.clipped) {
      const float x0 = std::max(clip.x, context.clip.x), y0 = std::max(clip.y, context.clip.y);
      const float x1 = std::min(clip.x + clip.width, context.clip.x + context.clip.width);
      const float y1 = std::min(clip.y + clip.height, context.clip.y + context.clip.height);
      // Clips that don't overlap must not give a negative size: 0..100 against 150..200 gives x0 =
      // 150, x1 = 100 and a width of 0.
      clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    context.clipped = true;
    context.clip = clip;
  }
  for (RectTransform* c : Children(r)) DrawOne(*c, context, list);
}

bool Catches(const RectTransform& r, Vec2 screen) {
  for (Graphic* g : r.gameObject().GetComponents<Graphic>())
    if (g->raycastTarget && g->enabled()) return r.ContainsScreenPoint(screen);
  return false;
}

RectTransform* Hit(RectTransform& r, Vec2 screen) {
  if (!Shown(r) || !r.blocksPointer) return nullptr;
  // Outside a clipping rectangle the children are skipped, but the object itself is still tested
  // below.
  if (!r.clipsChildren || r.localRect().Contains(r.ScreenToLocal(screen))) {
    const auto kids = Children(r);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (RectTransform* hit = Hit(**it, screen)) return hit;
  }
  return Catches(r, screen) ? &r : nullptr;
}

}  // namespace

void Refresh(Canvas& canvas) {
  canvas.ApplyScaler();
  RectTransform& root = RectOf(canvas.gameObject());
  Arrange(root);
  if (Shown(root)) Sync(root, root.localRect());
}

void Draw(Canvas& canvas, UIDrawList& list) {
  DrawContext context;
  context.worldSpace = canvas.renderMode == RenderMode::WorldSpace;
  context.worldZ = canvas.transform().position().z;
  DrawOne(RectOf(canvas.gameObject()), context, list);
}

RectTransform* HitTest(Canvas& canvas, Vec2 screen) { return Hit(RectOf(canvas.gameObject()), screen); }

}  // namespace crux::ui::tree
