#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/ui/CanvasTree.h"
#include "platform/Engine.h"
#include "platform/Screen.h"

namespace crux::ui {

std::vector<Canvas*> UISystem::Canvases() const {
  // Every canvas of the scenes, gathered again only when their contents changed: looking through
  // every object for canvases each frame cost more than the rest of the interface.
  if (allCanvasesVersion_ != Scene::ContentsVersion()) {
    allCanvasesVersion_ = Scene::ContentsVersion();
    allCanvases_.clear();
    for (Canvas* c : engine().FindObjectsOfType<Canvas>(/*includeInactive=*/true)) allCanvases_.emplace_back(*c);
  }
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : allCanvases_) {
    Canvas* c = ref.Get();
    if (c && c->isActiveAndEnabled() && RectOf(c->gameObject()).isCanvasRoot()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UISystem::SetScreenSize(Vec2 pixels) {
  screenSize_ = pixels;
  for (Canvas* c : engine().FindObjectsOfType<Canvas>(/*includeInactive=*/true)) c->SetScreenSize(pixels);
}

void UISystem::Refresh() {
  for (Canvas* c : Canvases()) tree::Refresh(*c);
}

void UISystem::Feed(const PointerInput& input) {
  const std::vector<Canvas*> canvases = Canvases();
  if (input.phase == PointerInput::Phase::Down) focus_.PointerUsed();
  router_.Feed(input, canvases);
}

void UISystem::BuildDrawList(UIDrawList& list) {
  for (Canvas* c : Canvases()) {
    if (c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
    tree::Refresh(*c);
    tree::Draw(*c, list);
  }
  focus_.AddDraws(list);
}

void UISystem::AddScreenDraws(gfx::DrawList& list, gfx::TextureSize screen) {
  const Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  if (!(size == screenSize_)) SetScreenSize(size);
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics) return;
  commands_.Clear();
  BuildDrawList(commands_);
  draws_.Convert(commands_, list, *graphics, GetText(engine()), /*overlay=*/true);
}

void UISystem::OnFrameBegin() {
  pass_.system = this;
  AddOverlay(engine(), pass_);
  Refresh();
  // A handler may queue more input (or load a scene); what it queues waits for the next frame.
  std::vector<PointerInput> inputs;
  inputs.swap(queue_);
  for (const PointerInput& input : inputs) Feed(input);
  focus_.Update(Canvases());
}

void UISystem::OnSceneUnload(Scene&) { router_.Forget(); }

}  // namespace crux::ui

namespace crux::ui {

Vec2 ScreenSize(const Engine& engine) {
  if (const auto* screen = engine.GetSystem<UISystem>()) return screen->screenSize();
  return {};
}

void QueuePointer(Engine& engine, const PointerInput& input) {
  if (auto* screen = engine.GetSystem<UISystem>()) screen->QueuePointer(input);
}

}  // namespace crux::ui
