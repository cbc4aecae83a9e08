#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "locale/DescriptionsJson.h"
#include "locale/Locale.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GamepadStickTarget.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/UI.h"
#include "showcase/Showcase.h"

namespace crux {
namespace {

using Phase = ui::PointerInput::Phase;

// The showcase as a headless run has it: every game system, no picture, the interface laid out
// for a 540 x 960 screen.
class Showcase : public ::testing::Test {
 protected:
  void Open(Lang lang) {
    Input::ResetActions();
    Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
    Locale::SetLocale(lang);
    engine::InstallGameSystems(host.engine(), {.audioDevice = false});
    ui = host.engine().GetSystem<ui::UISystem>();
    input = host.engine().GetSystem<engine::InputSystem>();
    const ShowcaseTexts texts = LocalizedShowcaseTexts();
    host.engine().scenes().Register(kShowcaseScene, [texts](Scene& s) { BuildShowcase(s, texts); });
    host.engine().scenes().LoadScene(kShowcaseScene);
    Frames(2);
  }
  ~Showcase() override {
    host.engine().scenes().UnloadAll();
    Input::ResetActions();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) host.RunFrame(1.0f / 30);
  }
  GameObject& Named(const char* name) {
    GameObject* o = host.engine().Find(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  std::string TextOf(const char* name) { return Named(name).GetComponent<ui::Text>()->text; }
  ui::Vec2 Centre(const char* name) {
    const ui::RectTransform& r = ui::RectOf(Named(name));
    return r.LocalToScreen(r.localRect().center());
  }
  ui::Vec2 Edge(const char* name, float along) {
    const ui::RectTransform& r = ui::RectOf(Named(name));
    const ui::Rect local = r.localRect();
    return r.LocalToScreen({local.x + local.width * along, local.y + local.height * 0.5f});
  }
  void Tap(ui::Vec2 at) {
    ui->Feed({.pointerId = 0, .phase = Phase::Down, .position = at});
    ui->Feed({.pointerId = 0, .phase = Phase::Up, .position = at});
  }
  // The panel shows (an inactive object is not found) and the clock stands.
  bool Paused() { return host.engine().Find("PausePanel") && host.engine().time().timeScale() == 0; }
  bool Running() { return !host.engine().Find("PausePanel") && host.engine().time().timeScale() == 1; }

  engine::HeadlessHost host;
  ui::UISystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
};

TEST_F(Showcase, TheHudSpeaksThePlayersLanguageAndThePanelAllEight) {
  Open(Lang::DE);
  EXPECT_EQ(TextOf("HeightCaption"), "Höhe");
  EXPECT_EQ(TextOf("HeightCaptionShadow"), "Höhe");
  EXPECT_EQ(TextOf("GripCaption"), "Griff");
  EXPECT_EQ(TextOf("PauseCaption"), "Pause");
  // Height and time count as the climb goes on, in the game's number formats.
  const std::string height = TextOf("Height"), clock = TextOf("Time");
  Frames(30);
  EXPECT_NE(TextOf("Height"), height);
  EXPECT_EQ(TextOf("Height").back(), 'm');
  EXPECT_EQ(TextOf("Time"), "00:01.06");
  const std::string panel = TextOf("Left") + "\n" + TextOf("Right");
  for (const char* line : {"Summit reached!", "Вершина покорена!", "Gipfel erreicht!", "成功登顶！"})
    EXPECT_NE(panel.find(line), std::string::npos) << line;
}

TEST_F(Showcase, PauseButtonAndBackStopTheClimbAndTheSliderSetsTheNatureVolume) {
  Open(Lang::EN);
  ASSERT_TRUE(Running());
  Tap(Centre("Pause"));
  Frames(1);
  ASSERT_TRUE(Paused());
  Frames(10);
  const std::string frozen = TextOf("Time");
  Frames(10);
  EXPECT_EQ(TextOf("Time"), frozen);

  // The slider along its track: the nature loop follows.
  auto& nature = *Named("Nature").GetComponent<AudioSource>();
  for (float along : {1.0f, 0.0f, 0.5f}) {
    Tap(Edge("NatureSlider", along));
    EXPECT_NEAR(nature.volume, along, 0.02f) << along;
  }

  input->QueueAction("Back", true);  // Escape, the phone's back key, Start
  Frames(1);
  EXPECT_TRUE(Running());
  input->QueueAction("Back", false);
  Frames(1);
  EXPECT_TRUE(Running());
  Frames(3);
  EXPECT_NE(TextOf("Time"), frozen);

  input->QueueAction("Back", true);
  Frames(1);
  EXPECT_TRUE(Paused());
  Tap(Centre("Resume"));
  Frames(1);
  EXPECT_TRUE(Running());
}

TEST_F(Showcase, AGamepadAndAFingerMoveTheKnobAlike) {
  Open(Lang::EN);
  auto targets = host.engine().FindObjectsOfType<GamepadStickTarget>(false);
  ASSERT_EQ(targets.size(), 1u);
  const GamepadStickTarget& target = *targets[0];
  const ui::Vec2 rest = *target.restScreen();
  const float range = target.rangePixels();
  ui::RectTransform& knob = ui::RectOf(Named("Knob"));

  engine::GamepadPointer pad(engine::kGamepadPointerBase);
  pad.SetStick({0, 1});  // straight up, all the way
  std::vector<ui::PointerInput> sent;
  pad.Update(&target, sent);
  for (const auto& p : sent) ui->Feed(p);
  const ui::Vec2 byPad = knob.anchoredPosition();
  EXPECT_NEAR(byPad.x, 0, 1e-3f);
  EXPECT_NEAR(byPad.y, 56, 1e-2f);

  pad.SetStick({});
  sent.clear();
  pad.Update(&target, sent);
  for (const auto& p : sent) ui->Feed(p);
  EXPECT_EQ(knob.anchoredPosition(), (ui::Vec2{0, 0}));

  // A finger pressed on the knob and pulled far up lands the knob where the pad put it.
  ui->Feed({.pointerId = 0, .phase = Phase::Down, .position = rest});
  ui->Feed({.pointerId = 0, .phase = Phase::Move, .position = rest + ui::Vec2{0, range * 3}});
  EXPECT_NEAR(knob.anchoredPosition().y, byPad.y, 1e-2f);
  ui->Feed({.pointerId = 0, .phase = Phase::Up, .position = rest + ui::Vec2{0, range * 3}});
  EXPECT_EQ(knob.anchoredPosition(), (ui::Vec2{0, 0}));
}

TEST_F(Showcase, TheFootKicksUpDustAndPebblesAndTheNatureLoopPlays) {
  Open(Lang::EN);
  Frames(25);
  EXPECT_GT(Named("FootPebbles").GetComponent<ParticleSystem>()->particleCount(), 0);
  EXPECT_GT(Named("FootDust").GetComponent<ParticleSystem>()->particleCount(), 0);
  auto& nature = *Named("Nature").GetComponent<AudioSource>();
  EXPECT_FALSE(nature.clip.Empty());
  EXPECT_TRUE(nature.loop);
  EXPECT_TRUE(nature.IsPlaying());
}

}  // namespace
}  // namespace crux
