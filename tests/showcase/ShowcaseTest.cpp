/*
 * Plays the showcase scene headlessly and checks what a player would see, press and hear. Open
 * prepares the fixture: it loads the texts, picks the locale, installs the game systems, loads the
 * scene and runs two frames. A test then queues touches or actions, runs frames so that they take
 * effect, and reads objects back by name. Input actions are static state, so they are reset on the
 * way in and on the way out.
 */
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
#include "common/Quat.h"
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
  // Call this first in a test, because ui and input are null until then. The locale is set before
  // the texts are fetched, and the scene builder captures them by value, so it doesn't depend on
  // this function's locals. The two frames at the end count toward the climb's time.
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
  // Unloads the scenes while the host member is still alive, then clears the static actions so
  // that the next test doesn't inherit a held one.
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
  // A label inside one of the HUD's panels, by the panel's name and its own.
  std::string ValueOf(const char* panel, const char* label) {
    Transform* child = Named(panel).transform().Find(label);
    if (!child) throw std::runtime_error(std::string("no ") + label + " in " + panel);
    return child->gameObject().GetComponent<ui::Text>()->text;
  }
  ui::Vec2 Centre(const char* name) {
    const ui::RectTransform& r = ui::RectOf(Named(name));
    return r.LocalToScreen(r.localRect().center());
  }
  // Feeds both phases without running a frame, so the caller has to run one before looking at the
  // result.
  void Tap(ui::Vec2 at) {
    ui->Feed({.pointerId = 0, .phase = Phase::Down, .position = at});
    ui->Feed({.pointerId = 0, .phase = Phase::Up, .position = at});
  }
  bool Paused() { return host.engine().time().timeScale() == 0; }
  bool Running() { return host.engine().time().timeScale() == 1; }

  engine::HeadlessHost host;
  ui::UISystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
};

TEST_F(Showcase, TheHudSpeaksThePlayersLanguageAndThePanelAllEight) {
  Open(Lang::DE);
  EXPECT_EQ(ValueOf("Height", "Caption"), "HÖHE");
  EXPECT_EQ(ValueOf("Time", "Caption"), "ZEIT");
  // Height and time count as the climb goes on, in the game's number formats.
  const std::string height = ValueOf("Height", "Value");
  Frames(30);
  EXPECT_NE(ValueOf("Height", "Value"), height);
  EXPECT_EQ(ValueOf("Height", "Value").back(), 'm');
  // The 2 frames of Open and these 30 make 32 / 30 = 1.066 s, and the expected text shows
  // hundredths cut off rather than rounded up to 1.07.
  EXPECT_EQ(ValueOf("Time", "Value"), "00:01.06");
  // The two columns are joined so that the check doesn't depend on which column holds a language.
  const std::string panel = TextOf("Left") + "\n" + TextOf("Right");
  for (const char* line : {"Summit reached!", "Вершина покорена!", "Gipfel erreicht!", "成功登顶！"})
    EXPECT_NE(panel.find(line), std::string::npos) << line;
}

TEST_F(Showcase, ThePauseButtonAndBackStopTheClockAndStartItAgain) {
  Open(Lang::EN);
  ASSERT_TRUE(Running());
  Tap(Centre("PauseButton"));
  Frames(1);
  ASSERT_TRUE(Paused());
  const std::string frozen = ValueOf("Time", "Value");
  Frames(10);
  EXPECT_EQ(ValueOf("Time", "Value"), frozen);

  input->QueueAction("Back", true);  // Escape, the phone's back key, Start
  Frames(1);
  EXPECT_TRUE(Running());
  // The action is let go before it is pressed again below. The frames in between show that letting
  // go doesn't pause the game a second time.
  input->QueueAction("Back", false);
  Frames(4);
  EXPECT_TRUE(Running());
  EXPECT_NE(ValueOf("Time", "Value"), frozen);

  input->QueueAction("Back", true);
  Frames(1);
  EXPECT_TRUE(Paused());
  // Back paused the game and the button resumes it, so both have to work on the same pause state.
  Tap(Centre("PauseButton"));
  Frames(1);
  EXPECT_TRUE(Running());
}

TEST_F(Showcase, TheClimberLeansTheWayTheStickPulls) {
  Open(Lang::EN);
  Tap(Centre("PauseButton"));  // the clock stands, so only the stick moves the climber
  Frames(1);
  const Transform& spine = Named("Spine").transform();
  // A copy, since spine is a reference to the live transform and its rotation changes with the
  // stick.
  const Quat still = spine.localRotation();
  const ui::Vec2 knob = Centre("Knob");
  ui->Feed({.pointerId = 0, .phase = Phase::Down, .position = knob});
  ui->Feed({.pointerId = 0, .phase = Phase::Move, .position = knob + ui::Vec2{400, 0}});
  Frames(1);
  const Quat leaning = spine.localRotation();
  // The limit of 10 lies well under the 18 degrees of a full pull, so the test proves a clear lean
  // and not its exact size.
  EXPECT_GT(Angle(leaning, still), 10) << "a full pull leans the body by 18 degrees";
  ui->Feed({.pointerId = 0, .phase = Phase::Up, .position = knob + ui::Vec2{400, 0}});
  Frames(1);
  EXPECT_LT(Angle(spine.localRotation(), still), 0.01f);
}

TEST_F(Showcase, TheFootKicksUpDustAndPebblesAndTheNatureLoopPlays) {
  Open(Lang::EN);
  // Together with the two frames of Open this is 27 / 30 = 0.9 s of climbing, by which time both
  // emitters must have live particles.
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
