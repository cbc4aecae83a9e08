#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::Vec2;

TEST(CanvasScalerTest, BlendsWidthAndHeightFitsOnALogScale) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},
      {{1080, 1920}, 1.0f, 1.0f},
      {{1080, 2340}, 0.0f, 1.0f},           // fit width: the taller phone keeps the width's scale
      {{1080, 2340}, 1.0f, 2340.0f / 1920},  // fit height
      {{540, 960}, 0.5f, 0.5f},
      {{2160, 960}, 0.5f, 1.0f},  // twice as wide, half as high: the logarithms cancel
      {{720, 1280}, 0.3f, 720.0f / 1080},
  };
  for (const Case& c : cases) {
    ui::CanvasScaler scaler{.referenceResolution = {1080, 1920}, .matchWidthOrHeight = c.match};
    EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(CanvasScalerTest, DegenerateSizesFallBackToOne) {
  ui::CanvasScaler scaler{.referenceResolution = {0, 1920}};
  EXPECT_EQ(scaler.ScaleFor({1080, 1920}), 1.0f);
  scaler.referenceResolution = {1080, 1920};
  EXPECT_EQ(scaler.ScaleFor({0, 0}), 1.0f);
  scaler.matchWidthOrHeight = 7;  // kept within 0..1
  EXPECT_NEAR(scaler.ScaleFor({1080, 2340}), 2340.0f / 1920, 1e-5f);
}

TEST_F(UITest, CanvasRootCarriesTheScaleAndCoversTheScreen) {
  canvas.SetScreenSize({1080, 2340});
  canvas.SetMatchWidthOrHeight(1);
  const float s = 2340.0f / 1920;
  EXPECT_NEAR(canvas.scaleFactor(), s, 1e-5f);
  // The stick reads the root's x scale to turn canvas units into pixels.
  EXPECT_NEAR(canvas.root().rect.localScale.x, s, 1e-5f);
  const ui::Rect root = canvas.root().localRect();
  EXPECT_NEAR(root.width, 1080 / s, 1e-3f);
  EXPECT_NEAR(root.height, 1920, 1e-3f);
  // The root's corners are the screen's corners.
  const Vec2 topRight = canvas.root().LocalToScreen(root.max());
  EXPECT_NEAR(topRight.x, 1080, 1e-2f);
  EXPECT_NEAR(topRight.y, 2340, 1e-2f);
  EXPECT_NEAR(canvas.root().LocalToScreen(root.min()).x, 0, 1e-2f);
}

// Screen rectangle of an element: its lower-left and upper-right corners in pixels.
ui::Rect ScreenRect(const ui::Element& e) {
  const ui::Rect r = e.localRect();
  const Vec2 a = e.LocalToScreen(r.min());
  const Vec2 b = e.LocalToScreen(r.max());
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void ExpectRect(const ui::Rect& got, const ui::Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(UITest, AnchorsPivotsAndNesting) {
  ui::Element& root = canvas.root();
  struct Case {
    const char* name;
    ui::RectSpec spec;
    ui::Rect screen;
  };
  const Case cases[] = {
      {"stretched, inset 20 each side",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}},
       {20, 20, 1040, 1880}},
      {"top-right corner, pivot at its own top right",
       {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .anchoredPosition = {-10, -10}, .sizeDelta = {200, 100}},
       {870, 1810, 200, 100}},
      {"bottom-left corner, pivot at the centre",
       {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = {100, 50}, .sizeDelta = {200, 100}},
       {0, 0, 200, 100}},
      {"bottom strip stretched across",
       {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 300}},
       {0, 0, 1080, 300}},
      {"centred, scaled 2 about its pivot",
       {.sizeDelta = {100, 50}, .localScale = {2, 2}},
       {440, 910, 200, 100}},
  };
  for (const Case& c : cases) ExpectRect(ScreenRect(root.AddChild(c.name, c.spec)), c.screen, c.name);

  // A child stretched inside a cornered parent follows the parent.
  ui::Element& parent = root.AddChild("panel", cases[1].spec);
  ui::Element& child = parent.AddChild("inner", {.anchorMin = {0, 0.5f}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}});
  ExpectRect(ScreenRect(child), {870, 1860, 100, 50}, "nested half");
  // Moving the parent moves the child; geometry is never stale.
  parent.rect.anchoredPosition = {-110, -10};
  ExpectRect(ScreenRect(child), {770, 1860, 100, 50}, "nested after move");
}

TEST_F(UITest, ScaledCanvasPlacesInCanvasUnits) {
  canvas.SetScreenSize({540, 960});  // half the reference: scale 0.5
  ui::Element& e = canvas.root().AddChild(
      "corner", {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .sizeDelta = {200, 100}});
  ExpectRect(ScreenRect(e), {440, 0, 100, 50}, "scaled corner");
}

TEST_F(UITest, SetPositionMovesThePivotToAScreenPoint) {
  ui::Element& parent = canvas.root().AddChild("parent", {.anchoredPosition = {100, 100}, .sizeDelta = {400, 400},
                                                          .localScale = {2, 2}, .rotation = 90});
  ui::Element& knob = parent.AddChild("knob", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .sizeDelta = {10, 10}});
  knob.SetPosition({700, 1100});
  EXPECT_NEAR(knob.position().x, 700, 1e-2f);
  EXPECT_NEAR(knob.position().y, 1100, 1e-2f);
}

TEST_F(UITest, RotationTurnsCounterClockwise) {
  ui::Element& arrow = canvas.root().AddChild("arrow", {.pivot = {0.5f, 0}, .sizeDelta = {25, 200}, .rotation = 90});
  // Pointing up at rotation 0, a quarter turn counter-clockwise points it left.
  const Vec2 tip = arrow.LocalToScreen({0, 200});
  EXPECT_NEAR(tip.x, 540 - 200, 1e-3f);
  EXPECT_NEAR(tip.y, 960, 1e-3f);
}

TEST_F(UITest, RowLayoutLinesChildrenUpAndSizesTheContent) {
  ui::Element& content = canvas.root().AddChild(
      "content", {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f}, .sizeDelta = {0, 500}});
  auto& row = content.Add<ui::HorizontalLayout>();
  row.paddingLeft = 10;
  row.paddingRight = 30;
  row.spacing = 20;
  for (int i = 0; i < 3; ++i) content.AddChild("card", {.sizeDelta = {300, 400}});
  content.GetChild(1)->SetActive(false);  // a hidden card takes no room
  canvas.RefreshLayout();
  EXPECT_FLOAT_EQ(content.rect.sizeDelta.x, 10 + 300 + 20 + 300 + 30);
  ExpectRect(ScreenRect(*content.GetChild(2)), {10 + 300 + 20, 960 + 250 - 400, 300, 400}, "third card");
}

}  // namespace
}  // namespace crux::testing
