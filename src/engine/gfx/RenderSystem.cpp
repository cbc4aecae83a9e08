/*
 * Turns the scene into passes, once a frame. Render sorts the cameras, runs RenderCamera for each,
 * then draws the overlays on top. Gathering comes before drawing: renderers and overlays add to
 * the shared list_, which is cleared for each camera and each overlay, and the filled list then
 * goes to the graphics. screen_ names the output throughout, and is swapped for a smaller target
 * while a scaled scene is drawn. The free functions at the end find the system through the engine
 * and tolerate its absence.
 */
#include "engine/gfx/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"

namespace crux::engine::gfx {

using namespace crux::gfx;

const Material& RenderSystem::Fallback() {
  // Made on first use and then kept, since draws in list_ may point at it.
  if (!fallback_) fallback_ = std::make_unique<Material>(graphics_.FindShader("lit"));
  return *fallback_;
}

const Material& RenderSystem::SpriteFallback() {
  if (!spriteFallback_) {
    spriteFallback_ = std::make_unique<Material>(graphics_.FindShader("unlit"));
    spriteFallback_->MakeTransparent();
    // A flat sprite seen from behind would vanish if back faces were culled.
    spriteFallback_->cull = CullMode::None;
  }
  return *spriteFallback_;
}

void RenderSystem::RenderCamera(Camera& camera) {
  RenderTarget target = camera.targetTexture ? RenderTarget{camera.targetTexture} : screen_;
  list_.Clear();
  list_.lighting = {};
  // Renderers can ask for this camera while they add their draws. The previous value returns right
  // after the loop, before any pass or effect runs.
  Camera* const outer = std::exchange(renderingCamera_, &camera);
  for (Renderer* r : engine().FindObjectsOfType<Renderer>(false)) {
    if (!r->isActiveAndEnabled()) continue;
    // One bit per layer: layer 3 is seen when the mask contains 8.
    if (!(camera.cullingMask & (1u << r->gameObject().layer()))) continue;
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
      // The sprite's quad is built from the texture's size, so the size has to arrive before
      // AddDraws.
      if (auto size = graphics_.GetTextureSize(sprite->sprite.texture)) sprite->SetTextureSize(*size);
      sprite->AddDraws(list_, SpriteFallback());
    } else {
      r->AddDraws(list_, Fallback());
    }
  }
  renderingCamera_ = outer;
  // Effect components come first, in component order, then the camera's materials in list order;
  // each reads what the one before it wrote.
  std::vector<ImageEffect> effects;
  for (Component* c : camera.gameObject().components())
    if (auto* effect = dynamic_cast<PostEffect*>(c); effect && c->isActiveAndEnabled())
      effects.push_back([effect](Graphics& g, TextureId source, RenderTarget destination) {
        effect->OnRenderImage(g, source, destination);
      });
  for (const MaterialRef& m : camera.postEffects)
    if (m)
      effects.push_back(
          [m](Graphics& g, TextureId source, RenderTarget destination) { g.Blit(source, destination, m.get()); });
  CameraView view = camera.View();
  RenderWithEffects(graphics_, view, list_, target, effects);
  camera.gameObject().SendPostRender();
}

void RenderSystem::Render() {
  std::vector<Camera*> cameras;
  for (Camera* c : engine().FindObjectsOfType<Camera>(false))
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // Stable, so cameras of equal depth keep the order the engine listed them in.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    // Nothing sees the scene: a black screen rather than last frame's leftovers.
    CameraView blank;
    blank.clearColor = {0, 0, 0, 1};
    graphics_.Render(blank, {}, screen_);
  }
  // A scaled scene: every camera that draws to the screen draws into one smaller target instead,
  // stretched onto the screen before the overlays.
  RenderTextureId scaled;
  if (sceneScale_ < 1 && !cameras.empty() && graphics_.SupportsImageEffects()) {
    if (auto size = graphics_.TargetSize(screen_)) {
      // At 540 x 960 a scale of 0.5 gives 270 x 480. Rounding could reach 0 on a tiny screen,
      // hence the floor of 1.
      scaled = graphics_.AcquireTemporary(std::max(1, static_cast<int>(std::lround(size->width * sceneScale_))),
                                          std::max(1, static_cast<int>(std::lround(size->height * sceneScale_))),
                                          true);
    }
  }
  // RenderCamera reads screen_, so the swap redirects the cameras that draw to the screen and
  // leaves those with a targetTexture alone. If no temporary was obtained, the scene is drawn at
  // full size.
  const RenderTarget realScreen = scaled ? std::exchange(screen_, RenderTarget{scaled}) : screen_;
  for (Camera* c : cameras) RenderCamera(*c);
  if (scaled) {
    // Put back before the blit, which must land on the real screen, and before the overlays, which
    // are laid out at its size.
    screen_ = realScreen;
    graphics_.Blit(graphics_.ColorTexture(scaled), screen_, nullptr);
    graphics_.ReleaseTemporary(scaled);
    // The overlays find the screen's depth as a camera would have left it: cleared this frame.
    CameraView depthOnly;
    depthOnly.clear = ClearFlags::DepthOnly;
    graphics_.Render(depthOnly, {}, screen_);
  }

  if (overlays_.empty()) return;
  auto size = graphics_.TargetSize(screen_);
  if (!size) return;
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](Overlay* a, Overlay* b) { return a->overlayOrder < b->overlayOrder; });
  // One pass per overlay, so a later overlay draws over an earlier one whatever its contents.
  CameraView screen = CameraView::ScreenSpace(size->width, size->height);
  // Walks a copy, because an overlay added or removed from within AddOverlayDraws would invalidate
  // iterators into overlays_.
  for (Overlay* o : std::vector<Overlay*>(overlays_)) {
    list_.Clear();
    o->AddOverlayDraws(list_, *size);
    graphics_.Render(screen, list_, screen_);
  }
}

void RenderSystem::AddOverlay(Overlay& overlay) {
  // Adding an overlay twice has no effect, so it is drawn once a frame. Only its address is kept:
  // it must be removed before it is destroyed.
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) overlays_.push_back(&overlay);
}

void RenderSystem::RemoveOverlay(Overlay& overlay) { std::erase(overlays_, &overlay); }

}  // namespace crux::engine::gfx

namespace crux {

using engine::gfx::RenderSystem;

gfx::Graphics* GetGraphics(Engine& engine) {
  auto* s = engine.GetSystem<RenderSystem>();
  return s ? &s->graphics() : nullptr;
}

// Null in two cases: the engine has no render system, or the system was made without text.
gfx::TextSystem* GetText(Engine& engine) {
  auto* s = engine.GetSystem<RenderSystem>();
  return s ? s->text() : nullptr;
}

void AddOverlay(Engine& engine, Overlay& overlay) {
  if (auto* s = engine.GetSystem<RenderSystem>()) s->AddOverlay(overlay);
}

void RemoveOverlay(Engine& engine, Overlay& overlay) {
  if (auto* s = engine.GetSystem<RenderSystem>()) s->RemoveOverlay(overlay);
}

}  // namespace crux
