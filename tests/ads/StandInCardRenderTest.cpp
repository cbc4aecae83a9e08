// The stand-in card as the real renderer draws it over a running scene: dimmed scene, the card's
// face in the middle, the countdown on it. The pictures are kept for a look.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ads/Ads.h"
#include "ads/AdvertStandIn.h"
#include "ads/StandInCard.h"
#include "engine/gfx/Png.h"
#include "engine/host/GameSystems.h"
#include "engine/host/WindowHost.h"
#include "locale/DescriptionsJson.h"
#include "locale/Lang.h"
#include "locale/Locale.h"
#include "platform/Camera.h"
#include "platform/Scene.h"

namespace crux::testing {
namespace {

TEST(StandInCardRender, TheCardSitsOverTheDimmedSceneInEveryKind) {
  constexpr int kWidth = 540, kHeight = 960;
  auto host = engine::WindowHost::Create({.width = kWidth, .height = kHeight, .resizable = false, .vsync = false});
  if (!host) GTEST_SKIP() << "no OpenGL ES 3.0 context (SDL_VIDEODRIVER=offscreen needs EGL on Mesa)";
  Engine& engine = host->engine();
  engine::InstallGameSystems(*host, {.audioDevice = false});
  engine.AddSystem<AdvertStandIn>();
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  Locale::SetLocale(Lang::EN);
  engine.scenes().Register("Plain", [](Scene& s) {
    GameObject& eye = s.CreateObject(ObjectDef{.name = "Main Camera", .tag = "MainCamera", .position = {0, 0, -10}});
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographic = true;
    camera.backgroundColor = {0.86f, 0.78f, 0.66f, 1};
    GameObject& carrier = s.CreateObject(ObjectDef{.name = "Carrier", .tag = "Loader"});
    carrier.AddComponent<Ads>();
  });
  engine.scenes().LoadScene("Plain");
  gfx::RenderTextureId target = host->graphics().CreateRenderTexture({.width = kWidth, .height = kHeight});
  engine.GetSystem<engine::gfx::RenderSystem>()->SetScreen({target});
  host->SetFrameTime(1.0f / 30);
  auto picture = [&] {
    for (int i = 0; i < 3; ++i) host->RunFrame(false);
    return *host->graphics().ReadPixels({target});
  };
  const gfx::Image plain = picture();
  Ads& ads = *engine.FindWithTag("Loader")->GetComponent<Ads>();
  ASSERT_TRUE(ads.HaveReward());

  struct Case {
    const char* name;
    void (Ads::*show)();
    int cardHeight;  // on screen, half the layout's
  };
  const Case cases[] = {
      {"video", nullptr, 380}, {"interstitial", &Ads::ShowSkippable, 300}, {"moregames", &Ads::ShowMoreGames, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.show) {
      (ads.*c.show)();
    } else {
      ads.ShowReward(true);
    }
    const gfx::Image shot = picture();
    const std::string file = ::testing::TempDir() + "advert-stand-in-" + c.name + ".png";
    EXPECT_TRUE(engine::gfx::SavePng(file, shot));
    std::printf("stand-in card: %s\n", file.c_str());
    auto sum = [](const std::uint8_t* p) { return p[0] + p[1] + p[2]; };
    const std::uint8_t* corner = shot.Pixel(10, 10);
    EXPECT_LT(sum(corner), sum(plain.Pixel(10, 10)) - 150) << "the scene is dimmed";
    // A blank spot on the card's face, left of its texts: light, not dimmed.
    EXPECT_GT(sum(shot.Pixel(60, kHeight / 2 + 80)), sum(corner) + 300) << "the card's face";
    // The button is the game's own: a face shaded from top to bottom with rounded corners, not
    // a flat box. It stands 25 px above the card's bottom edge, 200 x 64 px.
    const int buttonBottom = kHeight / 2 + c.cardHeight / 2 - 25, buttonTop = buttonBottom - 64;
    const int buttonLeft = kWidth / 2 - 100;
    const std::uint8_t* high = shot.Pixel(buttonLeft + 30, buttonTop + 10);
    const std::uint8_t* low = shot.Pixel(buttonLeft + 30, buttonBottom - 10);
    EXPECT_GT(std::abs(sum(high) - sum(low)), 30) << "a shaded button face";
    EXPECT_GT(sum(shot.Pixel(buttonLeft + 1, buttonTop + 1)), sum(high) + 100) << "a rounded corner shows the card";
    StandInCard::On(engine).Close();
  }
  engine.scenes().UnloadAll();
  host->graphics().DestroyRenderTexture(target);
  Locale::ResetForTests();
}

}  // namespace
}  // namespace crux::testing
