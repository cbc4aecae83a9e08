/*
 * Feeds synthetic SDL events to a real window host and checks what its callbacks, window and
 * engine report. Each stage queues its events first, then runs frames, then compares. The focus
 * list and key count keep growing across both stages, so later expectations include earlier
 * results. Where no host can be created the test is skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/host/WindowHost.h"

namespace crux::testing {
namespace {

// The window host turns the window's events into the game's: focus changes, quitting, and
// input passed on; the frame loop runs as in the headless host.
TEST(GfxWindowTest, HostReportsFocusAndQuitAndPassesInputOn) {
  auto host = engine::WindowHost::Create({.width = 90, .height = 160, .vsync = false});
  if (!host) GTEST_SKIP() << "no window with an OpenGL ES 3.0 context";
  // Checks the 90:160 shape, not the size, so a drawable with more pixels than asked for still
  // passes: a height of 320 needs a width of 180.
  EXPECT_EQ(host->window().DrawableSize().width, 90 * host->window().DrawableSize().height / 160);
  std::vector<bool> focus;
  int keys = 0;
  host->onFocusChanged = [&](bool focused) { focus.push_back(focused); };
  host->onInput = [&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; };
  host->SetFrameTime(1.0f / 30);

  auto push = [&](Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) {
      e.window.windowID = SDL_GetWindowID(host->window().Native());
      e.window.event = windowEvent;
    }
    if (type == SDL_KEYDOWN) e.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&e);
  };
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);  // told once
  push(SDL_KEYDOWN);
  host->RunFrame(false);
  EXPECT_EQ(focus, std::vector<bool>{false});
  EXPECT_FALSE(host->window().HasFocus());
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(host->engine().time().frameCount(), 1);

  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  push(SDL_QUIT);
  // The quit is already queued, so Run ends after one frame instead of using up its limit of 100.
  EXPECT_EQ(host->Run(100), 1) << "the frame that saw the quit is the last";
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_TRUE(host->engine().quitRequested());
}

}  // namespace
}  // namespace crux::testing
