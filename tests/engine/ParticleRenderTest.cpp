// Particles drawn by the renderer into an off-screen target: ink where a burst is, the nearer of
// two overlapping particles on top, the sprites' pictures.

#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "SceneTestKit.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "platform/Camera.h"
#include "platform/Particles.h"

namespace crux::testing {
namespace {

using namespace crux::gfx;

class ParticleRenderTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    if (IsSkipped()) return;
    host = std::make_unique<engine::HeadlessHost>();
    host->engine().AddSystem<engine::gfx::RenderSystem>(g(), nullptr);
    host->engine().AddSystem<engine::ParticleSystems>();
    target = g().CreateRenderTexture({.width = 32, .height = 32});
  }
  void TearDown() override {
    if (host) host->engine().scenes().UnloadAll();
    host.reset();
    if (target) g().DestroyRenderTexture(target);
  }
  // A camera at z = -10 looking along +z, one world unit a pixel, and a still emitter.
  ParticleSystem& Start() {
    ParticleSystem* p = nullptr;
    host->engine().scenes().Register("t", [&](Scene& s) {
      Camera& c = s.CreateObject(ObjectDef{.name = "Camera", .tag = "MainCamera", .position = {0, 0, -10}})
                      .AddComponent<Camera>();
      c.orthographicSize = 16;
      c.backgroundColor = {0, 0, 0, 1};
      c.targetTexture = target;
      p = &s.CreateObject(ObjectDef{.name = "Emitter"}).AddComponent<ParticleSystem>();
      p->main.playOnAwake = false;
      p->main.simulationSpace = ParticleSimulationSpace::World;
    });
    host->engine().scenes().LoadScene("t");
    host->RunFrame(1.0f / 30);
    return *p;
  }
  Image Frame() {
    host->RunFrame(1.0f / 30);
    return *g().ReadPixels({target});
  }
  // Pixel of world point (x, y).
  static const std::uint8_t* At(const Image& image, float x, float y) {
    return image.Pixel(static_cast<int>(16 + x), static_cast<int>(16 - y));
  }

  std::unique_ptr<engine::HeadlessHost> host;
  RenderTextureId target;
};

TEST_F(ParticleRenderTest, ABurstLeavesInkWhereItIsAndNowhereElse) {
  ParticleSystem& p = Start();
  host->engine().time().SetTimeScale(0);  // the burst stays where it was emitted
  for (ParticleSprite sprite : {ParticleSprite::SoftRound, ParticleSprite::Pebble}) {
    p.Clear();
    p.rendering.sprite = sprite;
    p.Emit({.position = Vec3{-6, 4, 0}, .velocity = Vec3{}, .startSize = 6, .startColor = Color{1, 0.8f, 0.2f, 1}}, 20);
    const Image image = Frame();
    const std::uint8_t* centre = At(image, -6, 4);
    EXPECT_GT(centre[0], 150) << "sprite " << static_cast<int>(sprite);
    EXPECT_GT(centre[1], 110);
    EXPECT_LT(centre[2], 80);
    for (Vec3 far : {Vec3{6, 4, 0}, Vec3{-6, -6, 0}, Vec3{8, -8, 0}})
      EXPECT_EQ(At(image, far.x, far.y)[0], 0) << "sprite " << static_cast<int>(sprite);
  }
}

TEST_F(ParticleRenderTest, TheNearerOfTwoOverlappingParticlesIsOnTop) {
  ParticleSystem& p = Start();
  host->engine().time().SetTimeScale(0);
  // Near first, so that drawing in emission order would put the far one over it.
  p.Emit({.position = Vec3{0, 0, -3}, .velocity = Vec3{}, .startSize = 8, .startColor = Color{0, 1, 0, 1}}, 1);
  p.Emit({.position = Vec3{0, 0, 3}, .velocity = Vec3{}, .startSize = 8, .startColor = Color{1, 0, 0, 1}}, 1);
  const Image image = Frame();
  EXPECT_GT(At(image, 0, 0)[1], 200);
  EXPECT_LT(At(image, 0, 0)[0], 40);
}

TEST_F(ParticleRenderTest, ColourAndSizeFadeOverTheLifetime) {
  ParticleSystem& p = Start();
  p.colorOverLifetime = {.enabled = true, .start = {1, 1, 1, 1}, .end = {1, 1, 1, 0}};
  p.sizeOverLifetime = {.enabled = true, .start = 1, .end = 0.5f};
  p.Emit({.position = Vec3{}, .velocity = Vec3{}, .startLifetime = 1, .startSize = 16}, 1);
  host->engine().time().SetTimeScale(0);
  const Image young = Frame();
  host->engine().time().SetTimeScale(1);
  host->RunFrames(20);  // about two thirds of its life
  host->engine().time().SetTimeScale(0);
  const Image old = Frame();
  EXPECT_GT(At(young, 0, 0)[0], 240);
  EXPECT_LT(At(old, 0, 0)[0], 140) << "faded towards transparent";
  EXPECT_GT(At(old, 0, 0)[0], 40);
  // At 5.5 from the centre: inside the young sprite's soft rim, outside the shrunk one.
  EXPECT_GT(At(young, 5, 0)[0], 35);
  EXPECT_LT(At(old, 5, 0)[0], 5) << "shrunk";
}

TEST(ParticleSprites, AreOpaqueInTheMiddleAndClearAtTheCorners) {
  for (ParticleSprite sprite : {ParticleSprite::SoftRound, ParticleSprite::Pebble}) {
    const Image image = engine::BuildParticleSprite(sprite, 32);
    EXPECT_GT(image.Pixel(16, 16)[3], 200) << static_cast<int>(sprite);
    EXPECT_EQ(image.Pixel(0, 0)[3], 0) << static_cast<int>(sprite);
    EXPECT_EQ(image.Pixel(31, 31)[3], 0) << static_cast<int>(sprite);
  }
}

}  // namespace
}  // namespace crux::testing
