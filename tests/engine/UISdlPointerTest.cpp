#include <gtest/gtest.h>

#include "engine/ui/SdlPointer.h"

namespace crux::ui {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlPointerTest, MouseInDrawablePixelsFromTheLowerLeft) {
  SdlPointer sdl;
  sdl.SetSizes({540, 960}, {1080, 1920});  // a high-DPI window: two pixels per point
  const auto down = sdl.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->pointerId, kMousePointerId);
  EXPECT_EQ(down->phase, PointerInput::Phase::Down);
  EXPECT_EQ(down->position, (Vec2{200, 1920 - 400}));
  EXPECT_EQ(sdl.Translate(Mouse(SDL_MOUSEMOTION, 0, 960))->position, (Vec2{0, 0}));
  EXPECT_EQ(sdl.Translate(Mouse(SDL_MOUSEBUTTONUP, 0, 0))->phase, PointerInput::Phase::Up);
  // Other buttons, and mouse events SDL makes up from touches, are not pointers.
  EXPECT_FALSE(sdl.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
  EXPECT_FALSE(sdl.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(sdl.Translate(Mouse(SDL_MOUSEMOTION, 1, 1, 0, SDL_TOUCH_MOUSEID)));
}

TEST(SdlPointerTest, FingersGetSmallStableIds) {
  SdlPointer sdl;
  sdl.SetSizes({1080, 1920}, {1080, 1920});
  const auto a = sdl.Translate(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->pointerId, 0);
  EXPECT_EQ(a->position, (Vec2{540, 1440}));
  EXPECT_EQ(sdl.Translate(Finger(SDL_FINGERDOWN, 77, 0, 0))->pointerId, 1);
  EXPECT_EQ(sdl.Translate(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f))->pointerId, 0);
  EXPECT_EQ(sdl.Translate(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f))->pointerId, 0);
  // The freed id goes to the next finger; the other finger keeps its own.
  EXPECT_EQ(sdl.Translate(Finger(SDL_FINGERDOWN, 5, 0, 0))->pointerId, 0);
  EXPECT_EQ(sdl.Translate(Finger(SDL_FINGERMOTION, 77, 0, 0))->pointerId, 1);
  EXPECT_EQ(sdl.fingerCount(), 2u);
  // A finger that went down before anyone listened is ignored until it lifts.
  EXPECT_FALSE(sdl.Translate(Finger(SDL_FINGERMOTION, 123, 0, 0)));
  EXPECT_FALSE(sdl.Translate(Finger(SDL_FINGERUP, 123, 0, 0)));
}

}  // namespace
}  // namespace crux::ui
