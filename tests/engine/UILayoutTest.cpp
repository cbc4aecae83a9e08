#include <gtest/gtest.h>

#include "UITestKit.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::RectOf;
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
      {{1080, 2340}, 0.0f, 1.0f},            // fit width: the taller phone keeps the width's scale
      {{1080, 2340}, 1.0f, 2340.0f / 1920},  // fit height
      {{540, 960}, 0.5f, 0.5f},
      {{2160, 960}, 0.5f, 1.0f},  // twice as wide, half as high: the logarithms cancel
      {{720, 1280}, 0.3f, 720.0f / 1080},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ui::ScaleWithScreenSize({1080, 1920}, c.match, c.screen), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(CanvasScalerTest, DegenerateSizesFallBackToOne) {
  EXPECT_EQ(ui::ScaleWithScreenSize({0, 1920}, 0, {1080, 1920}), 1.0f);
  EXPECT_EQ(ui::ScaleWithScreenSize({1080, 1920}, 0, {0, 0}), 1.0f);
  // A match beyond 0..1 is kept within it.
  EXPECT_NEAR(ui::ScaleWithScreenSize({1080, 1920}, 7, {1080, 2340}), 2340.0f / 1920, 1e-5f);
}

TEST_F(UITest, CanvasRootCarriesTheScaleAndCoversTheScreen) {
  ui->SetScreenSize({1080, 2340});
  scaler->SetMatchWidthOrHeight(1);
  const float s = 2340.0f / 1920;
  EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
  // The stick reads the root's x scale to turn canvas units into pixels: it follows at once.
  EXPECT_NEAR(root->transform().localScale().x, s, 1e-5f);
  const ui::Rect r = RectOf(*root).localRect();
  EXPECT_NEAR(r.width, 1080 / s, 1e-3f);
  EXPECT_NEAR(r.height, 1920, 1e-3f);
  const ui::Rect screen = ScreenRect(*root);
  EXPECT_NEAR(screen.x, 0, 1e-2f);
  EXPECT_NEAR(screen.width, 1080, 1e-2f);
  EXPECT_NEAR(screen.height, 2340, 1e-2f);
  scaler->SetMatchWidthOrHeight(0);
  EXPECT_NEAR(root->transform().localScale().x, 1, 1e-5f);
}

void ExpectRect(const ui::Rect& got, const ui::Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(UITest, AnchorsPivotsAndNesting) {
  struct Case {
    const char* name;
    ui::RectSpec rect;
    ui::Rect screen;
  };
  const Case cases[] = {
      {"stretched, inset 20 each side",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}},
       {20, 20, 1040, 1880}},
      {"top-right corner, pivot at its own top right",
       {.anchorMin = {1, 1},
        .anchorMax = {1, 1},
        .pivot = {1, 1},
        .anchoredPosition = {-10, -10},
        .sizeDelta = {200, 100}},
       {870, 1810, 200, 100}},
      {"bottom-left corner, pivot at the centre",
       {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = {100, 50}, .sizeDelta = {200, 100}},
       {0, 0, 200, 100}},
      {"bottom strip stretched across",
       {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 300}},
       {0, 0, 1080, 300}},
      {"centred, scaled 2 about its pivot", {.sizeDelta = {100, 50}, .localScale = {2, 2}}, {440, 910, 200, 100}},
  };
  for (const Case& c : cases) ExpectRect(ScreenRect(ui::AddElement(*root, c.name, c.rect)), c.screen, c.name);

  // A child stretched inside a cornered parent follows the parent.
  GameObject& parent = ui::AddElement(*root, "panel", cases[1].rect);
  GameObject& child =
      ui::AddElement(parent, "inner", {.anchorMin = {0, 0.5f}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}});
  ExpectRect(ScreenRect(child), {870, 1860, 100, 50}, "nested half");
  // Moving the parent moves the child; geometry is never stale.
  RectOf(parent).SetAnchoredPosition({-110, -10});
  ExpectRect(ScreenRect(child), {770, 1860, 100, 50}, "nested after move");
}

TEST_F(UITest, ScaledCanvasPlacesInCanvasUnits) {
  ui->SetScreenSize({540, 960});  // half the reference: scale 0.5
  GameObject& e = ui::AddElement(*root, "corner",
                                 {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .sizeDelta = {200, 100}});
  ExpectRect(ScreenRect(e), {440, 0, 100, 50}, "scaled corner");
}

TEST_F(UITest, TransformsReadScreenPixelsAndMovesOfThemAreKept) {
  ui->SetScreenSize({540, 960});
  GameObject& knob = ui::AddElement(*root, "knob", {.anchoredPosition = {200, 100}, .sizeDelta = {50, 50}});
  // The stick reads its knob's rest position from the Transform, in screen pixels.
  const Vec3 rest = knob.transform().position();
  EXPECT_NEAR(rest.x, 270 + 100, 1e-3f);
  EXPECT_NEAR(rest.y, 480 + 50, 1e-3f);
  // ... and moves the knob through the Transform.
  knob.transform().SetPosition({rest.x + 30, rest.y - 10, rest.z});
  EXPECT_NEAR(RectOf(knob).anchoredPosition().x, 260, 1e-3f);
  EXPECT_NEAR(RectOf(knob).anchoredPosition().y, 80, 1e-3f);
  EXPECT_NEAR(RectOf(knob).screenPosition().x, rest.x + 30, 1e-3f);
  // A new screen keeps the anchored position, so pinned corners stay pinned; the Transforms
  // follow at once.
  GameObject& corner =
      ui::AddElement(*root, "pause", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .sizeDelta = {50, 50}});
  ui->SetScreenSize({1080, 1920});
  EXPECT_NEAR(knob.transform().position().x, 540 + 260, 1e-3f);
  EXPECT_NEAR(corner.transform().position().x, 1080, 1e-3f);
  EXPECT_NEAR(corner.transform().position().y, 1920, 1e-3f);
}

// What the stick does: read its knob's Transform when it is enabled.
class KnobReader : public Behaviour<KnobReader> {
 public:
  Vec3 atEnable{};

 protected:
  void OnEnable() override { atEnable = transform().position(); }
};

TEST(CanvasWakeTest, TransformsAreRightBeforeAnyComponentIsEnabled) {
  engine::HeadlessHost host;
  host.engine().AddSystem<ui::UISystem>(ui::Vec2{1080, 2340});
  KnobReader* reader = nullptr;
  LoadTestScene(host, [&](Scene& scene) {
    GameObject& canvasObject = scene.CreateObject("Canvas");
    // The knob is made (and so added to the scene) before the canvas component.
    GameObject& knob = ui::AddElement(canvasObject, "knob",
                                      {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = {200, 300}});
    reader = &knob.AddComponent<KnobReader>();
    canvasObject.AddComponent<ui::Canvas>();
    canvasObject.AddComponent<ui::CanvasScaler>().SetMatchWidthOrHeight(1);
  });
  host.RunFrame();
  const float s = 2340.0f / 1920;
  EXPECT_NEAR(reader->atEnable.x, 200 * s, 1e-2f);
  EXPECT_NEAR(reader->atEnable.y, 300 * s, 1e-2f);
}

// What the canvas fitting does: ask the canvas for the screen while the scene wakes.
class ScreenAsker : public Behaviour<ScreenAsker> {
 public:
  Ref<ui::Canvas> canvas;
  ui::Vec2 seen{};

 protected:
  void Awake() override { seen = canvas->screenSize(); }
};

TEST(CanvasWakeTest, ACanvasAskedBeforeItWakesAnswersTheSystemsScreen) {
  engine::HeadlessHost host;
  host.engine().AddSystem<ui::UISystem>(ui::Vec2{1080, 2340});
  ScreenAsker* asker = nullptr;
  LoadTestScene(host, [&](Scene& scene) {
    asker = &scene.CreateObject("Fit").AddComponent<ScreenAsker>();  // made, and so woken, first
    asker->canvas = scene.CreateObject("Canvas").AddComponent<ui::Canvas>();
  });
  host.RunFrame();
  EXPECT_EQ(asker->seen, (ui::Vec2{1080, 2340}));
}

TEST_F(UITest, SetScreenPositionMovesThePivotToAScreenPoint) {
  GameObject& parent = ui::AddElement(
      *root, "parent", {.anchoredPosition = {100, 100}, .sizeDelta = {400, 400}, .localScale = {2, 2}, .rotation = 90});
  GameObject& knob = ui::AddElement(parent, "knob", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .sizeDelta = {10, 10}});
  RectOf(knob).SetScreenPosition({700, 1100});
  EXPECT_NEAR(RectOf(knob).screenPosition().x, 700, 1e-2f);
  EXPECT_NEAR(RectOf(knob).screenPosition().y, 1100, 1e-2f);
}

TEST_F(UITest, RotationTurnsCounterClockwise) {
  GameObject& arrow = ui::AddElement(*root, "arrow", {.pivot = {0.5f, 0}, .sizeDelta = {25, 200}, .rotation = 90});
  // Pointing up at rotation 0, a quarter turn counter-clockwise points it left.
  const Vec2 tip = RectOf(arrow).LocalToScreen({0, 200});
  EXPECT_NEAR(tip.x, 540 - 200, 1e-3f);
  EXPECT_NEAR(tip.y, 960, 1e-3f);
  EXPECT_NEAR(RectOf(arrow).rotation(), 90, 1e-3f);
}

TEST_F(UITest, RowLayoutLinesChildrenUpAndSizesTheContent) {
  GameObject& content = ui::AddElement(
      *root, "content", {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f}, .sizeDelta = {0, 500}});
  auto& row = content.AddComponent<ui::HorizontalLayout>();
  row.paddingLeft = 10;
  row.paddingRight = 30;
  row.spacing = 20;
  std::vector<GameObject*> cards;
  for (int i = 0; i < 3; ++i) cards.push_back(&ui::AddElement(content, "card", {.sizeDelta = {300, 400}}));
  cards[1]->SetActive(false);  // a hidden card takes no room
  ui->Refresh();
  EXPECT_FLOAT_EQ(RectOf(content).sizeDelta.x, 10 + 300 + 20 + 300 + 30);
  ExpectRect(ScreenRect(*cards[2]), {10 + 300 + 20, 960 + 250 - 400, 300, 400}, "third card");
}

TEST_F(UITest, CopiedTemplatesKeepTheirLayoutAndBindings) {
  // A roster card: a button that calls its own card.
  struct Card : Behaviour<Card> {
    int presses = 0;
    void Select() { ++presses; }
  };
  GameObject& templ = ui::AddElement(*root, "card", {.anchoredPosition = {-200, 0}, .sizeDelta = {300, 400}});
  templ.AddComponent<ui::Image>();
  Card& original = templ.AddComponent<Card>();
  templ.AddComponent<ui::Button>().onClick.AddListener(original, &Card::Select);
  GameObject& copy = engine().Instantiate(templ, &root->transform());
  RectOf(copy).SetAnchoredPosition({200, 0});
  ExpectRect(ScreenRect(copy), {540 + 200 - 150, 960 - 200, 300, 400}, "copy");
  Tap({740, 960});
  EXPECT_EQ(copy.GetComponent<Card>()->presses, 1);
  EXPECT_EQ(original.presses, 0);
  Tap({340, 960});
  EXPECT_EQ(original.presses, 1);
}

}  // namespace
}  // namespace crux::testing
