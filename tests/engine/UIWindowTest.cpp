/*
 * Sends SDL finger events through a real window and checks that they click the right button. The
 * events go into SDL's queue and are picked up when the host runs its next frame, where the UI
 * installed on the host turns them into presses. Without a window the test skips itself.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/host/WindowHost.h"
#include "engine/ui/WindowUI.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

// Uses one fixed finger id, so a down and a later up belong to the same touch. Coordinates are
// fractions of the window from 0 to 1, and SDL copies the event, so a local one will do.
void PushFinger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 42;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

TEST(UIWindowTest, TouchesOnTheWindowReachTheWidgets) {
  auto host = engine::WindowHost::Create({.width = 90, .height = 160, .resizable = false, .vsync = false});
  if (!host) GTEST_SKIP() << "no window (SDL_VIDEODRIVER=offscreen needs EGL on Mesa)";
  host->SetFrameTime(1.0f / 30);
  int othersHeard = 0;
  // Set before InstallUI, which has to pass events on to this handler instead of replacing it.
  host->onInput = [&](const SDL_Event&) { ++othersHeard; };
  ui::UISystem& system = ui::InstallUI(*host);
  // The screen is measured in drawable pixels, which can be more than the 90 asked for on a
  // high-DPI display.
  EXPECT_EQ(system.screenSize().x, static_cast<float>(host->window().DrawableSize().width));

  int upper = 0, lower = 0;
  host->engine().scenes().Register("Menu", [&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    // Each button fills the full width and half the height from low upwards. The listener keeps a
    // reference to the test's own counter, which is still there when the click comes.
    auto button = [&](const char* name, float low, int& count) {
      GameObject& b =
          ui::AddElement(canvas, name, {.anchorMin = {0, low}, .anchorMax = {1, low + 0.5f}, .sizeDelta = {0, 0}});
      b.AddComponent<ui::Image>();
      b.AddComponent<ui::Button>().onClick.AddListener([&count] { ++count; });
    };
    button("lower", 0, lower);
    button("upper", 0.5f, upper);
  });
  host->engine().scenes().LoadScene("Menu");
  // The scene has to be up before a finger can hit anything in it.
  host->RunFrame(false);

  // SDL's touch coordinates run from the top: 0.2 is in the upper half.
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.2f);
  PushFinger(SDL_FINGERUP, 0.5f, 0.2f);
  host->RunFrame(false);
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);
  EXPECT_GE(othersHeard, 2) << "the handler set before still hears the input events";

  // A lost focus ends a press without a click.
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.8f);
  host->RunFrame(false);
  EXPECT_EQ(system.router().pressedCount(), 1u);
  // Calls the host's hook directly, so the test doesn't depend on a window manager. The lift that
  // follows finds no press to finish and must not count as a click.
  host->onFocusChanged(false);
  EXPECT_EQ(system.router().pressedCount(), 0u);
  PushFinger(SDL_FINGERUP, 0.5f, 0.8f);
  host->RunFrame(false);
  EXPECT_EQ(lower, 0);
}

}  // namespace
}  // namespace crux::testing
