#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/gfx/Png.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "locale/DescriptionsJson.h"
#include "locale/Lang.h"
#include "locale/Locale.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "climb_screens/ClimbHud.h"
#include "rock/RockScene.h"

namespace crux::testing {
namespace {

// The HUD drawn by the real renderer over a bright rock colour, at a phone's size, mid-climb:
// one hand holding, the other hand and a foot cracked, health down, the arrow out.
class ClimbHudRender {
 public:
  ClimbHudRender(int width, int height, Lang lang, bool onRock = false)
      : width_(width), height_(height), onRock_(onRock) {
    host_ = engine::WindowHost::Create({.width = width, .height = height, .resizable = false, .vsync = false});
    if (!host_) return;
    engine::InstallGameSystems(*host_, {.audioDevice = false});
    Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
    Locale::SetLocale(lang);
    host_->engine().scenes().Register("Hud", [this](Scene& s) { Build(s); });
    host_->engine().scenes().LoadScene("Hud");
    target_ = host_->graphics().CreateRenderTexture({.width = width, .height = height});
    host_->engine().GetSystem<engine::gfx::RenderSystem>()->SetScreen({target_});
    host_->SetFrameTime(1.0f / 30);
  }
  ~ClimbHudRender() {
    if (!host_) return;
    host_->engine().scenes().UnloadAll();
    if (target_) host_->graphics().DestroyRenderTexture(target_);
    Input::ResetVirtualAxes();
  }
  explicit operator bool() const { return host_ != nullptr; }

  // Runs the frames that build the scene (the hud is filled from then on) and reads the picture.
  gfx::Image Picture() {
    for (int i = 0; i < 3; ++i) host_->RunFrame(false);
    return *host_->graphics().ReadPixels({target_});
  }
  // The picture's pixel at a screen point (origin lower left).
  static const std::uint8_t* At(const gfx::Image& image, float x, float y) {
    return image.Pixel(int(x), image.height - 1 - int(y));
  }
  ClimbHud hud;

 private:
  void Build(Scene& s) {
    Vec3 climber{-0.8f, -0.5f, 0};
    if (onRock_) {
      // The first rock as the game builds it, the HUD in its canvas.
      BuildRockSceneFromFile(s, 0, {});
      hud = BuildClimbHud(s, {.canvas = s.Find("Canvas")});
      if (GameObject* spawn = s.Find("ClimberSpawn")) climber = spawn->transform().position() + Vec3{0, 1.2f, 0};
    } else {
      GameObject& eye = s.CreateObject(ObjectDef{.name = "Main Camera", .tag = "MainCamera", .position = {0, 0, -10}});
      Camera& camera = eye.AddComponent<Camera>();
      camera.orthographic = true;
      camera.orthographicSize = 5.9f * float(height_) / float(width_) * 0.5f;
      camera.backgroundColor = {0.86f, 0.78f, 0.66f, 1};  // sunlit sandstone, the HUD's hardest ground
      hud = BuildClimbHud(s);
    }
    hud.meter->text = "12.34m";
    hud.timer->text = "01:23.45";
    hud.healthBar->SetFillAmount(0.68f);
    hud.lhandMeter->SetFillAmount(0.62f);
    hud.rhandMeter->color = {1, 0, 0, 1};
    hud.rhandMeter->SetFillAmount(1);
    hud.rfootIcon->color = {1, 0, 0, 1};
    hud.jumpCanvas->gameObject().SetActive(true);
    hud.jumpCanvas->transform().SetPosition({climber.x, climber.y, -6});
    hud.jumpArrow->sizeDelta = {25, 150};
    hud.jumpArrow->SetRotation(-35);
  }

  int width_, height_;
  bool onRock_;
  std::unique_ptr<engine::WindowHost> host_;
  gfx::RenderTextureId target_;
};

int Difference(const std::uint8_t* a, const std::uint8_t* b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
  return d;
}

TEST(ClimbHudRender, TheHudHasInkWhereItsWidgetsAreAndLeavesTheRockClear) {
  // 9:16, 9:19.5 and 3:4, each in a language with long words.
  struct Case {
    int width, height;
    Lang lang;
  };
  for (const Case& c : {Case{540, 960, Lang::EN}, Case{540, 1170, Lang::RU}, Case{720, 960, Lang::DE}}) {
    const std::string size =
        std::to_string(c.width) + "x" + std::to_string(c.height) + "-" + std::string(LangCode(c.lang));
    SCOPED_TRACE(size);
    ClimbHudRender render(c.width, c.height, c.lang);
    if (!render) GTEST_SKIP() << "no OpenGL ES 3.0 context (SDL_VIDEODRIVER=offscreen needs EGL on Mesa)";
    const gfx::Image picture = render.Picture();
    ASSERT_EQ(picture.width, c.width);
    const std::string file = ::testing::TempDir() + "climb-hud-" + size + ".png";
    EXPECT_TRUE(engine::gfx::SavePng(file, picture));
    std::printf("HUD picture: %s\n", file.c_str());

    // The rock right of the middle, a third up: nothing of the HUD there.
    const std::uint8_t* rock = ClimbHudRender::At(picture, c.width * 0.8f, c.height * 0.58f);
    auto inked = [&](const ui::RectTransform& r) {
      const ui::Vec2 p = r.LocalToScreen(r.localRect().center());
      return Difference(ClimbHudRender::At(picture, p.x, p.y), rock);
    };
    EXPECT_GT(inked(*render.hud.meter->gameObject().GetComponent<ui::RectTransform>()), 60) << "height label";
    EXPECT_GT(inked(*render.hud.healthBar->gameObject().GetComponent<ui::RectTransform>()), 60) << "health bar";
    EXPECT_GT(inked(*render.hud.stickBase), 20) << "stick base";
    EXPECT_GT(inked(*render.hud.lfootIcon->gameObject().GetComponent<ui::RectTransform>()), 60) << "boot";
    EXPECT_GT(inked(*render.hud.pauseButton->gameObject().GetComponent<ui::RectTransform>()), 60) << "pause";
    // The red cracked boot really shows red.
    const ui::RectTransform& boot = *render.hud.rfootIcon->gameObject().GetComponent<ui::RectTransform>();
    const ui::Vec2 b = boot.LocalToScreen({0, -20});  // the foot, above the sole
    const std::uint8_t* red = ClimbHudRender::At(picture, b.x, b.y);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 90);
  }
}

TEST(ClimbHudRender, OnTheFirstRockThePanelsStayDarkAndTheCracksRed) {
  ClimbHudRender render(540, 1170, Lang::FR, true);
  if (!render) GTEST_SKIP() << "no OpenGL ES 3.0 context (SDL_VIDEODRIVER=offscreen needs EGL on Mesa)";
  const gfx::Image picture = render.Picture();
  ASSERT_NE(render.hud.root, nullptr);
  EXPECT_EQ(render.hud.root, render.hud.root->scene().Find("Canvas")) << "built into the scene's canvas";
  const std::string file = ::testing::TempDir() + "climb-hud-rock-540x1170-FR.png";
  EXPECT_TRUE(engine::gfx::SavePng(file, picture));
  std::printf("HUD picture: %s\n", file.c_str());
  // Inside the top bar's left edge, beside the height: the panel's own dark face.
  const ui::RectTransform& top = ui::RectOf(*render.hud.root->scene().Find("TopBar"));
  const ui::Rect r = top.localRect();
  const ui::Vec2 p = top.LocalToScreen({r.x + 16, r.y + r.height * 0.5f});
  const std::uint8_t* face = ClimbHudRender::At(picture, p.x, p.y);
  EXPECT_LT(std::max({face[0], face[1], face[2]}), 90);
  const ui::RectTransform& boot = ui::RectOf(render.hud.rfootIcon->gameObject());
  const ui::Vec2 b = boot.LocalToScreen({0, -20});
  EXPECT_GT(ClimbHudRender::At(picture, b.x, b.y)[0], 150);
}

}  // namespace
}  // namespace crux::testing
