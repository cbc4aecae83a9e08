/*
 * Feeds key events and queued actions to the input system of a headless host and compares, frame
 * by frame, what a component in the scene saw. Each frame leaves one string in the watcher, so a
 * test hands over input, runs a frame and finally compares the whole list. Actions are read
 * through static Input functions rather than through the host, so the fixture resets them before
 * and after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/InputSystem.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace crux::testing {
namespace {

// What a component saw of the actions in each of its frames: "B" Back went down, "b" Back held,
// "C"/"c" the same for Confirm, "-" nothing.
class ActionWatcher : public Behaviour<ActionWatcher> {
 public:
  std::vector<std::string> frames;

 protected:
  // Down and held are asked separately, so a frame can show one without the other; a frame with
  // neither still records "-", which keeps list positions equal to frame numbers.
  void Update() override {
    std::string seen;
    if (Input::GetActionDown("Back")) seen += "B";
    if (Input::GetAction("Back")) seen += "b";
    if (Input::GetActionDown("Confirm")) seen += "C";
    if (Input::GetAction("Confirm")) seen += "c";
    frames.push_back(seen.empty() ? "-" : seen);
  }
};

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class InputActions : public ::testing::Test {
 protected:
  InputActions() {
    Input::ResetActions();
    engine::InstallGameSystems(host.engine(), {.audioDevice = false});
    input = host.engine().GetSystem<engine::InputSystem>();
    LoadTestScene(host, [this](Scene& s) { watcher = &s.CreateObject("Watcher").AddComponent<ActionWatcher>(); });
    // Runs one frame and drops what it recorded, so that a test's first entry belongs to its own
    // first frame.
    host.RunFrame();
    watcher->frames.clear();
  }
  ~InputActions() override { Input::ResetActions(); }

  void Frame() { host.RunFrame(1.0f / 30); }

  engine::HeadlessHost host;
  engine::InputSystem* input = nullptr;
  ActionWatcher* watcher = nullptr;
};

TEST_F(InputActions, KeysBecomeActionsForTheFrameTheyWentDownAndWhileHeld) {
  struct Case {
    SDL_Keycode key;
    const char* down;
    const char* held;
  };
  // Two keys lead to each action, and Space stands for a key bound to neither: it must leave "-"
  // in all three frames.
  for (const Case& c : {Case{SDLK_ESCAPE, "Bb", "b"}, Case{SDLK_AC_BACK, "Bb", "b"}, Case{SDLK_RETURN, "Cc", "c"},
                        Case{SDLK_KP_ENTER, "Cc", "c"}, Case{SDLK_SPACE, "-", "-"}}) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    watcher->frames.clear();
    input->HandleEvent(Key(SDL_KEYDOWN, c.key));
    Frame();
    input->HandleEvent(Key(SDL_KEYDOWN, c.key, true));  // the key repeating is no new press
    Frame();
    input->HandleEvent(Key(SDL_KEYUP, c.key));
    Frame();
    EXPECT_EQ(watcher->frames, (std::vector<std::string>{c.down, c.held, "-"}));
  }
}

TEST_F(InputActions, ATapBetweenTwoFramesStillCountsOnceAndNothingSticks) {
  input->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  input->HandleEvent(Key(SDL_KEYUP, SDLK_ESCAPE));
  Frame();
  Frame();
  // The key is up again before the frame runs, so the press is reported without the hold: "B", not
  // "Bb".
  EXPECT_EQ(watcher->frames, (std::vector<std::string>{"B", "-"}));
}

TEST_F(InputActions, HeadlessRunsFeedActionsAndALostFocusLetsGoWithoutAPress) {
  input->QueueAction("Confirm", true);
  Frame();
  Frame();
  input->FocusLost();  // the key-up will be heard by another window
  Frame();
  input->QueueAction("Confirm", false);
  Frame();
  // The third frame is already "-" because the lost focus released the action; the late release in
  // the fourth changes nothing.
  EXPECT_EQ(watcher->frames, (std::vector<std::string>{"Cc", "c", "-", "-"}));
  EXPECT_FALSE(Input::GetActionDown("NoSuchAction"));
  EXPECT_FALSE(Input::GetAction("NoSuchAction"));
}

}  // namespace
}  // namespace crux::testing
