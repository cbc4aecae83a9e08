/*
 * Builds draw lists from small element trees and checks the commands in them: their order,
 * geometry, texture coordinates, colours, clipping and text requests. Each test sets up boxes and
 * graphics, calls Build for a snapshot, and reads the commands by index in drawing order. A
 * snapshot does not follow later changes, so tests build again after altering an element. Filled
 * and sliced images are judged by covered area and edge positions rather than by exact triangles,
 * which leaves the way they are split up free. World-space canvases are left out of the overlay
 * list and are drawn by a separate call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UITestKit.h"
#include "engine/ui/CanvasTree.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::RectOf;
using ui::UIDrawCommand;
using ui::Vec2;

class DrawListTest : public UITest {
 protected:
  // Starts from an empty list on each call, so command counts cover this build alone.
  ui::UIDrawList Build() {
    ui::UIDrawList list;
    ui->BuildDrawList(list);
    return list;
  }
  // Area covered by a command's triangles, in square pixels.
  static float Area(const UIDrawCommand& c) {
    float area = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for an empty list.
    for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
      const Vec2 a = c.vertices[c.indices[i]].position;
      const Vec2 b = c.vertices[c.indices[i + 1]].position;
      const Vec2 d = c.vertices[c.indices[i + 2]].position;
      area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
  }
};

TEST_F(DrawListTest, DrawsBackToFrontAndSkipsHiddenPanels) {
  GameObject& panel = Box(*root, "panel", {0, 0}, {400, 400});
  panel.AddComponent<ui::Image>();
  GameObject& label = Box(panel, "label", {0, 0}, {300, 100});
  label.AddComponent<ui::Text>().text = "12.50m";
  GameObject& hidden = Box(*root, "hidden", {0, 0}, {100, 100});
  hidden.AddComponent<ui::Image>();
  hidden.SetActive(false);
  const ui::UIDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].kind, UIDrawCommand::Kind::Triangles);
  // A parent comes before its child, so the label lands on top of the panel.
  EXPECT_EQ(list.commands[0].source, &RectOf(panel));
  EXPECT_EQ(list.commands[1].kind, UIDrawCommand::Kind::Text);
  EXPECT_EQ(list.commands[1].text.text, "12.50m");
}

TEST_F(DrawListTest, TextRunsCarryTheLabelsRequestThrough) {
  GameObject& e = Box(*root, "tutorial", {0, 0}, {800, 600});
  ui::Text& text = e.AddComponent<ui::Text>();
  text.text = "Hold the stick\r\nand let go";
  text.resizeTextForBestFit = true;
  text.resizeTextMinSize = 12;
  text.resizeTextMaxSize = 48;
  text.fontSize = 20;
  text.alignment = ui::TextAnchor::MiddleCenter;
  text.color = {1, 0.5f, 0, 1};
  RectOf(e).alpha = 0.5f;
  ui::UIDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 1u);
  const ui::TextRun& run = list.commands[0].text;
  // The text passes through unaltered, including its "\r\n" line break.
  EXPECT_EQ(run.text, text.text);
  EXPECT_TRUE(run.bestFit);
  EXPECT_EQ(run.minSize, 12);
  EXPECT_EQ(run.maxSize, 48);
  EXPECT_EQ(run.fontSize, 20);
  EXPECT_EQ(run.alignment, ui::TextAnchor::MiddleCenter);
  EXPECT_EQ(run.color, (ui::Color{1, 0.5f, 0, 0.5f})) << "faded by the element's alpha";
  EXPECT_EQ(run.rect.width, 800);
  // The run's rectangle stays in the element's own units; toScreen places its origin at the centre
  // of the screen.
  EXPECT_EQ(run.toScreen.Apply({0, 0}), (Vec2{540, 960}));

  // The Chinese tutorial switches best fit off for a fixed size.
  text.resizeTextForBestFit = false;
  text.fontSize = 35;
  list = Build();
  EXPECT_FALSE(list.commands[0].text.bestFit);
  EXPECT_EQ(list.commands[0].text.fontSize, 35);
}

TEST_F(DrawListTest, FilledImagesCoverTheirFraction) {
  struct Case {
    ui::Image::FillMethod method;
    int origin;
    float fill;
    float area;  // of the 200 x 100 image
  };
  // The full image covers 20000, so a fill of 0.25 should cover 5000. The origin changes which
  // part is covered, not how much.
  const Case cases[] = {
      {ui::Image::FillMethod::Horizontal, 0, 0.25f, 5000}, {ui::Image::FillMethod::Horizontal, 1, 0.5f, 10000},
      {ui::Image::FillMethod::Vertical, 0, 0.75f, 15000},  {ui::Image::FillMethod::Radial360, 0, 0.25f, 5000},
      {ui::Image::FillMethod::Radial360, 2, 0.6f, 12000},  {ui::Image::FillMethod::Radial360, 3, 0.125f, 2500},
      {ui::Image::FillMethod::Horizontal, 0, 1.0f, 20000}, {ui::Image::FillMethod::Radial360, 0, 0.0f, 0},
  };
  GameObject& e = Box(*root, "meter", {0, 0}, {200, 100});
  ui::Image& image = e.AddComponent<ui::Image>();
  image.type = ui::Image::Type::Filled;
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.fill);
    const ui::UIDrawList list = Build();
    // An empty fill may produce no command at all, which counts as zero area.
    const float area = list.commands.empty() ? 0 : Area(list.commands[0]);
    // A radial sweep goes by angle, so between the eighths (corners and edge middles) the area
    // is not proportional: it lies between the two neighbouring eighths.
    const float eighths = c.fill * 8;
    if (c.method == ui::Image::FillMethod::Radial360 && eighths != std::floor(eighths)) {
      EXPECT_GT(area, std::floor(eighths) / 8 * 20000) << c.fill;
      EXPECT_LT(area, std::ceil(eighths) / 8 * 20000) << c.fill;
      continue;
    }
    EXPECT_NEAR(area, c.area, 1) << static_cast<int>(c.method) << " origin " << c.origin << " fill " << c.fill;
  }
}

TEST_F(DrawListTest, HorizontalFillFromTheLeftShowsTheLeftOfThePicture) {
  GameObject& e = Box(*root, "grip", {0, 0}, {200, 100});
  ui::Image& image = e.AddComponent<ui::Image>();
  image.sprite = {.texture = gfx::TextureId{7}};
  image.type = ui::Image::Type::Filled;
  image.SetFillAmount(0.5f);
  const ui::UIDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 1u);
  const auto& v = list.commands[0].vertices;
  EXPECT_EQ(list.commands[0].texture, gfx::TextureId{7});
  float maxX = 0, maxU = 0;
  for (const ui::UIVertex& vertex : v) {
    maxX = std::max(maxX, vertex.position.x);
    maxU = std::max(maxU, vertex.uv.x);
  }
  // The image spans x 440 to 640, so half of it ends at 540. A largest u of 0.5 shows that the
  // picture is cropped, not squeezed into the filled half.
  EXPECT_FLOAT_EQ(maxX, 540);
  EXPECT_FLOAT_EQ(maxU, 0.5f);
}

TEST_F(DrawListTest, SlicedImagesKeepTheirEdgesAndStretchTheMiddle) {
  // A 40 x 20 picture with 10-pixel sides and 5-pixel top and bottom; the second box is
  // narrower than both sides together, which share what width there is.
  struct Case {
    Vec2 size;
    float side;  // drawn width of each side edge, in canvas units
    std::size_t pieces;  // an empty middle column draws nothing
  };
  // At 300 wide all three columns and three rows are drawn, 9 pieces. At 10 wide the two 10-unit
  // sides get 5 each and the middle column vanishes, leaving 2 x 3 = 6.
  for (const Case c : {Case{{300, 100}, 10, 9}, Case{{10, 100}, 5, 6}}) {
    GameObject& card = Box(*root, "card", {0, 0}, c.size);
    ui::Image& image = card.AddComponent<ui::Image>();
    // The inner lines lie at u = 10 / 40 = 0.25 and 0.75, and at v = 5 / 20 = 0.25 and 0.75. The
    // checks below find edge vertices by these values, so a new picture size or border needs new
    // numbers there.
    image.sprite = {.texture = gfx::TextureId{3}, .pixelSize = {40, 20}, .border = {10, 5, 10, 5}};
    image.type = ui::Image::Type::Sliced;
    const ui::UIDrawList list = Build();
    ASSERT_EQ(list.commands.size(), c.pieces) << c.size.x;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, area = 0;
    for (const UIDrawCommand& command : list.commands) {
      EXPECT_EQ(command.texture, gfx::TextureId{3});
      area += Area(command);
      for (const ui::UIVertex& v : command.vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
      }
    }
    // Taken from the drawn width, so the checks hold at whatever scale the canvas has on screen.
    const float scale = (maxX - minX) / c.size.x;
    EXPECT_NEAR(maxY - minY, c.size.y * scale, 0.01f);
    // The outer bounds alone would miss a gap or an overlap between pieces; comparing the total
    // area with the box catches either.
    EXPECT_NEAR(area, c.size.x * c.size.y * scale * scale, 0.5f) << "the pieces tile the box";
    // Every vertex on an edge's inner line shows the picture's matching inner line.
    for (const UIDrawCommand& command : list.commands)
      for (const ui::UIVertex& v : command.vertices) {
        const float fromLeft = (v.position.x - minX) / scale, fromRight = (maxX - v.position.x) / scale;
        // Distance to the nearer of the bottom and top edges, so the check does not depend on
        // which way v runs.
        const float fromLow = std::min(v.position.y - minY, maxY - v.position.y) / scale;
        auto at = [](float uv, float line) { return std::abs(uv - line) < 1e-5f; };
        if (at(v.uv.x, 0.25f)) { EXPECT_NEAR(fromLeft, c.side, 0.01f); }
        if (at(v.uv.x, 0.75f)) { EXPECT_NEAR(fromRight, c.side, 0.01f); }
        if (at(v.uv.y, 0.25f) || at(v.uv.y, 0.75f)) { EXPECT_NEAR(fromLow, 5, 0.01f); }
      }
    // Hides this card so that the next build holds only its own pieces.
    card.SetActive(false);
  }
  // Without a picture there is nothing to slice: one plain rectangle.
  ui::Image& plain = Box(*root, "plain", {0, 0}, {300, 100}).AddComponent<ui::Image>();
  plain.type = ui::Image::Type::Sliced;
  EXPECT_EQ(Build().commands.size(), 1u);
}

TEST_F(DrawListTest, FillAmountIsKeptInRange) {
  ui::Image& image = Box(*root, "bar", {0, 0}, {10, 10}).AddComponent<ui::Image>();
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  image.SetFillAmount(-2);
  EXPECT_EQ(image.fillAmount(), 0.0f);
  // NaN compares false with both bounds, so plain clamping can let it through.
  image.SetFillAmount(0.0f / 0.0f);  // health 0 of max health 0
  EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(DrawListTest, ClippingViewportsClipTheirContent) {
  GameObject& view = Box(*root, "view", {0, 0}, {400, 200});
  RectOf(view).clipsChildren = true;
  // The card covers x 150 to 450 from the view's centre while the view ends at 200, so it is
  // partly visible and must be clipped, not dropped.
  Box(view, "card", {300, 0}, {300, 200}).AddComponent<ui::Image>();
  GameObject& outside = Box(*root, "outside", {0, 0}, {10, 10});
  outside.AddComponent<ui::Image>();
  const ui::UIDrawList list = Build();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_TRUE(list.commands[0].clipped);
  // The view's centre (540, 960) less half its size gives the corner (340, 860). The view has no
  // graphic of its own, so the first command is the card.
  EXPECT_EQ(list.commands[0].clip, (ui::Rect{340, 860, 400, 200}));
  // Clipping ends with the view's children; a sibling drawn afterwards is free of it.
  EXPECT_FALSE(list.commands[1].clipped);
}

TEST_F(DrawListTest, TintsFadesAndWorldSpaceCanvases) {
  GameObject& e = Box(*root, "button", {0, 0}, {100, 100});
  ui::Image& image = e.AddComponent<ui::Image>();
  image.color = {1, 1, 1, 1};
  image.SetTint({0.5f, 0.5f, 0.5f, 1});
  RectOf(*root).alpha = 0.5f;
  ui::UIDrawList list = Build();
  // Tint multiplies the image's colour, and the root's alpha reaches its child: 1 * 0.5 for each
  // channel.
  EXPECT_EQ(list.commands[0].vertices[0].color, (ui::Color{0.5f, 0.5f, 0.5f, 0.5f}));
  RectOf(*root).alpha = 0;  // fully faded: nothing drawn
  EXPECT_TRUE(Build().commands.empty());

  // With the root off, only the overlay could add commands to the next build.
  root->SetActive(false);
  // The aiming overlay: a world-space canvas on the climber, 100 canvas units to a scene unit.
  GameObject& overlay =
      engine().CreateObject({.name = "jumpCanvas", .position = {2, 3, -6}, .scale = {0.01f, 0.01f, 1}});
  ui::Canvas& world = overlay.AddComponent<ui::Canvas>(ui::RenderMode::WorldSpace);
  RectOf(overlay).sizeDelta = {1, 1};
  ui::AddElement(overlay, "arrow", {.pivot = {0.5f, 0}, .sizeDelta = {25, 100}}).AddComponent<ui::Image>();
  EXPECT_TRUE(Build().commands.empty()) << "world-space canvases draw in the scene, not over it";
  // The list still holds the button's command from the first build.
  list.Clear();
  ui::tree::Draw(world, list);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].worldSpace);
  EXPECT_EQ(list.commands[0].worldZ, -6);
  // The arrow's pivot is at its bottom, on the overlay's centre at y = 3. Its 100 units at scale
  // 0.01 are 1 scene unit, so the top is at 4.
  EXPECT_NEAR(list.commands[0].vertices[2].position.y, 3 + 1.0f, 1e-5f);
}

}  // namespace
}  // namespace crux::testing
