/*
 * Keeps the tree of elements of a canvas and works out where each one stands from its anchors,
 * pivot and size. No resolved geometry is stored: a query builds the chain from the root and
 * resolves it downwards, because a child's rectangle depends on its parent's. Destruction has two
 * stages. MarkDestroyed flags a subtree and runs the widgets' hooks while the objects still exist,
 * and Sweep later lets go of them; in between, the child and widget lookups skip what is flagged.
 */
#include <algorithm>
#include <stdexcept>

#include "platform/UICanvas.h"
#include "platform/UIElement.h"
#include "platform/UIGraphic.h"

namespace crux::ui {

Placement Place(const RectSpec& spec, const Rect& parentRect) {
  const Vec2 parentMin = parentRect.min();
  const Vec2 parentSize = parentRect.size();
  const Vec2 anchorLow = parentMin + Scale(spec.anchorMin, parentSize);
  const Vec2 anchorHigh = parentMin + Scale(spec.anchorMax, parentSize);
  // sizeDelta adds to the span between the anchors, and is the size itself where they coincide. In
  // a 200 by 100 parent, anchors 0 to 1 with a sizeDelta of (-20, 0) give 180 by 100.
  const Vec2 size = (anchorHigh - anchorLow) + spec.sizeDelta;
  Placement placement;
  // The local origin is the pivot, so rotation and scale turn about it. With a pivot of 0.5, a
  // width of 180 starts at x = -90.
  placement.localRect = {-spec.pivot.x * size.x, -spec.pivot.y * size.y, size.x, size.y};
  placement.pivotInParent = anchorLow + Scale(anchorHigh - anchorLow, spec.pivot) + spec.anchoredPosition;
  return placement;
}

Element::Element(Canvas& canvas, Element* parent, std::string name, const RectSpec& spec)
    : rect(spec), canvas_(&canvas), parent_(parent), name_(std::move(name)) {}

Element::~Element() = default;

bool Element::activeInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->activeSelf_ || e->destroyed_) return false;
  return true;
}

// The parent's list owns the child, which goes last. Don't keep the returned reference past the
// child's destruction and the next Sweep.
Element& Element::AddChild(std::string name, const RectSpec& spec) {
  if (destroyed_) throw std::logic_error("AddChild on a destroyed element: " + name_);
  std::shared_ptr<Element> child(new Element(*canvas_, this, std::move(name), spec));
  children_.push_back(child);
  return *child;
}

std::size_t Element::childCount() const {
  return static_cast<std::size_t>(
      std::count_if(children_.begin(), children_.end(), [](const auto& c) { return !c->destroyed_; }));
}

std::vector<Element*> Element::children() const {
  std::vector<Element*> out;
  out.reserve(children_.size());
  for (const auto& c : children_)
    if (!c->destroyed_) out.push_back(c.get());
  return out;
}

Element* Element::GetChild(std::size_t index) const {
  // The index counts live children only, in step with childCount. Each call builds the whole list,
  // so loops are cheaper over children().
  const auto all = children();
  return index < all.size() ? all[index] : nullptr;
}

Element* Element::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& c : children_) {
    if (c->destroyed_ || c->name_ != head) continue;
    if (slash == std::string_view::npos) return c.get();
    // A miss goes on to the next sibling of that name: for "a/b", a second "a" is searched if the
    // first holds no "b".
    if (Element* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Element::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  // Moves this element to the end and keeps the others in order: moving B in A B C D gives A C D
  // B.
  std::rotate(it, it + 1, siblings.end());
}

void Element::Destroy() {
  if (!parent_) throw std::logic_error("the canvas root cannot be destroyed");
  MarkDestroyed();
}

void Element::DestroyChildren() {
  for (const auto& c : children_) c->MarkDestroyed();
}

void Element::MarkDestroyed() {
  // The flag is set before any hook runs, so a hook that destroys this element again returns here.
  // Children are marked first, so their hooks run before those of this element's widgets.
  if (destroyed_) return;
  destroyed_ = true;
  for (const auto& c : children_) c->MarkDestroyed();
  // Hold the widgets while their hooks run: a hook may destroy more of the tree.
  const auto widgets = widgets_;
  for (const auto& w : widgets) {
    if (w->destroyed_) continue;
    w->destroyed_ = true;
    w->OnDestroy();
  }
}

// Drops the owning pointers, so raw pointers to destroyed elements or widgets must not be used
// afterwards.
void Element::Sweep() {
  std::erase_if(children_, [](const auto& c) { return c->destroyed_; });
  std::erase_if(widgets_, [](const auto& w) { return w->destroyed_; });
  // Copy: a child's sweep never changes this list, but stay safe against reentry.
  const auto kids = children_;
  for (const auto& c : kids) c->Sweep();
}

void Element::Attach(std::shared_ptr<Widget> widget) {
  if (destroyed_) throw std::logic_error("Add on a destroyed element: " + name_);
  // The link and the list entry come before Awake, so that Awake can already use canvas() and find
  // the widget on its element.
  widget->element_ = this;
  widgets_.push_back(widget);
  widget->Awake();
}

std::vector<Widget*> Element::widgets() const {
  std::vector<Widget*> out;
  for (const auto& w : widgets_)
    if (!w->destroyed_) out.push_back(w.get());
  return out;
}

namespace {

// The chain from the root down to `e`.
std::vector<const Element*> Chain(const Element* e) {
  std::vector<const Element*> chain;
  for (; e; e = e->parent()) chain.push_back(e);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

struct Resolved {
  Rect rect;
  Affine2 toParent;
};

Resolved ResolveRoot(const Element& root) {
  const Canvas& canvas = root.canvas();
  const RectSpec& spec = root.rect;
  if (canvas.renderMode() == RenderMode::ScreenSpaceOverlay) {
    // The root covers the screen whatever its spec says; its scale is the scaler's.
    const Vec2 screen = canvas.screenSize();
    const float s = spec.localScale.x;
    // The size is divided by the scale so that scaling fills the screen again: 1080 by 1920 at
    // scale 2 gives a 540 by 960 rectangle. A scale of zero or less leaves the screen size
    // undivided.
    const Vec2 size = s > 0 ? screen * (1.0f / s) : screen;
    return {{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, Affine2::Trs(screen * 0.5f, 0, spec.localScale)};
  }
  // There is no parent to anchor to, so sizeDelta is the full size and anchoredPosition the
  // position itself.
  const Vec2 size = spec.sizeDelta;
  return {{-spec.pivot.x * size.x, -spec.pivot.y * size.y, size.x, size.y},
          Affine2::Trs(spec.anchoredPosition, spec.rotation, spec.localScale)};
}

Resolved ResolveChild(const Element& e, const Rect& parentRect) {
  const Placement p = Place(e.rect, parentRect);
  return {p.localRect, Affine2::Trs(p.pivotInParent, e.rect.rotation, e.rect.localScale)};
}

}  // namespace

Rect Element::localRect() const {
  const auto chain = Chain(this);
  Resolved r = ResolveRoot(*chain.front());
  // Only the rectangle is handed down, as a parent's rotation and scale don't affect its child's
  // layout.
  for (std::size_t i = 1; i < chain.size(); ++i) r = ResolveChild(*chain[i], r.rect);
  return r.rect;
}

Affine2 Element::localToParent() const {
  const auto chain = Chain(this);
  Resolved r = ResolveRoot(*chain.front());
  for (std::size_t i = 1; i < chain.size(); ++i) r = ResolveChild(*chain[i], r.rect);
  return r.toParent;
}

Affine2 Element::localToScreen() const {
  const auto chain = Chain(this);
  Resolved r = ResolveRoot(*chain.front());
  Affine2 m = r.toParent;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    r = ResolveChild(*chain[i], r.rect);
    // The child's transform goes on the right, so a point passes through it first and then through
    // the parents'.
    m = m * r.toParent;
  }
  return m;
}

void Element::SetPosition(Vec2 screen) {
  if (!parent_) {
    rect.anchoredPosition = screen;
    return;
  }
  const Vec2 inParent = parent_->ScreenToLocal(screen);
  const Vec2 now = localToParent().Apply({0, 0});
  // Shifting by the difference leaves the anchors alone: with the pivot at (10, 0) and (25, 5)
  // wanted, (15, 5) is added.
  rect.anchoredPosition = rect.anchoredPosition + (inParent - now);
}

bool Element::ContainsScreenPoint(Vec2 screen) const {
  if (!localRect().Contains(ScreenToLocal(screen))) return false;
  // Starts at the parent, since clipsChildren on this element limits only what is below it.
  for (const Element* e = parent_; e; e = e->parent_)
    if (e->clipsChildren && !e->localRect().Contains(e->ScreenToLocal(screen))) return false;
  return true;
}

Canvas& Widget::canvas() const { return element_->canvas(); }

bool Widget::isActiveAndEnabled() const { return enabled_ && !destroyed_ && element_->activeInHierarchy(); }

}  // namespace crux::ui
