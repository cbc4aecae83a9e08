/*
 * Checks how interface quads and labels turn into draws, from bare geometry up to finished pixels.
 * The first test cuts triangles directly. The next two pass a UIDrawList through CanvasDraws into
 * a gfx DrawList on a NullGraphics, so meshes, order and reuse between frames can be compared as
 * numbers. The UIRenderTest fixture then runs whole scenes through RenderSystem and UISystem into
 * a small texture and reads single pixels back. CanvasDraws remembers earlier frames, so a test
 * keeps one object over its Convert calls and clears the list in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GfxFixture.h"
#include "SceneTestKit.h"
#include "engine/gfx/NullGraphics.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/CanvasDraws.h"
#include "engine/ui/UISystem.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace crux::testing {
namespace {

using ui::RectOf;

// Adds up half the cross product of two edges for each index triple. The absolute value makes the
// winding irrelevant, and i + 2 < size passes over an empty list or a leftover index without
// unsigned wrap-around.
float Area(const std::vector<ui::UIVertex>& v, const std::vector<std::uint32_t>& idx) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const ui::Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(UIClipTest, TrianglesAreCutToTheClipWithTheirPictureCoordinates) {
  // A 100 x 100 quad with uv 0..1, clipped to its right half and lower quarter.
  const std::vector<ui::UIVertex> quad{
      {{0, 0}, {0, 0}, {}}, {{100, 0}, {1, 0}, {}}, {{100, 100}, {1, 1}, {}}, {{0, 100}, {0, 1}, {}}};
  struct Case {
    ui::Rect clip;
    float area;
  };
  // The expected area is the overlap of clip and quad: x from 50 to 100 over the full height gives
  // 50 x 100 = 5000, y from 0 to 25 gives 100 x 25 = 2500, a clip beside the quad leaves 0 and one
  // around it keeps 100 x 100.
  const Case cases[] = {{{50, -10, 100, 200}, 5000},
                        {{-10, -10, 200, 25 + 10}, 2500},
                        {{200, 0, 10, 10}, 0},
                        {{-1, -1, 102, 102}, 10000}};
  for (const Case& c : cases) {
    std::vector<ui::UIVertex> v = quad;
    std::vector<std::uint32_t> idx{0, 1, 2, 0, 2, 3};
    ui::ClipTriangles(v, idx, c.clip);
    EXPECT_NEAR(Area(v, idx), c.area, 1e-2f) << c.clip.x << "," << c.clip.y;
    // Walks the whole vertex list rather than the indices, so a corner that was cut away may not
    // linger there even unused.
    for (const ui::UIVertex& vertex : v) {
      EXPECT_GE(vertex.position.x, c.clip.x - 1e-3f);
      EXPECT_NEAR(vertex.uv.x, vertex.position.x / 100, 1e-5f) << "uv follows the cut";
    }
  }
}

// Lays text out as nothing, writing down what it was asked.
class RecordingText final : public gfx::TextSystem {
 public:
  // Mutable because Layout is const; the length of the list counts how many layouts were asked
  // for.
  mutable std::vector<gfx::TextStyle> styles;
  mutable std::vector<gfx::TextRect> rects;
  bool IsProvided(char32_t) const override { return true; }
  gfx::TextLayout Layout(std::string_view, const gfx::TextStyle& style, const gfx::TextRect& rect) const override {
    styles.push_back(style);
    rects.push_back(rect);
    return {.fontSize = style.fontSize};
  }
  gfx::TextureId BuildMesh(const gfx::TextLayout&, gfx::Color, gfx::Mesh& mesh) override {
    mesh.Clear();
    return {};
  }
  // Stays the same, so a changed atlas can't be what causes a second layout.
  std::uint64_t AtlasGeneration() const override { return 1; }
};

TEST(UIRenderDrawsTest, LabelsAreLaidOutAtTheirOnScreenPixelSize) {
  engine::gfx::NullGraphics graphics;
  RecordingText text;
  ui::UIDrawList commands;
  // The rectangle is centred on its own origin; toScreen doubles it and moves it to (540, 960),
  // which puts its right edge at 200 * 2 + 540 = 940.
  ui::DrawContext place{.rect = {-200, -50, 400, 100}, .toScreen = ui::Affine2::Trs({540, 960}, 0, {2, 2})};
  commands.AddQuad(place, place.rect, {0, 0, 1, 1}, {}, {1, 0, 0, 1});
  commands.AddText(place, {.text = "Hold the stick",
                           .rect = place.rect,
                           .toScreen = place.toScreen,
                           .fontSize = 20,
                           .bestFit = true,
                           .minSize = 10,
                           .maxSize = 40,
                           .alignment = ui::TextAnchor::LowerRight});
  gfx::DrawList list;
  ui::CanvasDraws draws;
  draws.Convert(commands, list, graphics, &text, /*overlay=*/true);
  ASSERT_EQ(list.items.size(), 2u);
  // The quad: screen pixels, drawn first, over everything.
  EXPECT_EQ(list.items[0].mesh->vertices[2].x, 540 + 400);
  EXPECT_FALSE(list.items[0].material->depthTest);
  EXPECT_LT(list.items[0].sortingOrder, list.items[1].sortingOrder);
  // The label at a canvas scale of 2: sizes and rectangle doubled, best fit passed on.
  ASSERT_EQ(text.styles.size(), 1u);
  EXPECT_EQ(text.styles[0].fontSize, 40);
  EXPECT_TRUE(text.styles[0].bestFit);
  EXPECT_EQ(text.styles[0].minSize, 20);
  EXPECT_EQ(text.styles[0].maxSize, 80);
  EXPECT_EQ(text.styles[0].anchor, gfx::TextAnchor::LowerRight);
  EXPECT_EQ(text.rects[0].width, 800);
  // Drawn back at the label's place: its lower-left corner lands on the screen's.
  const gfx::Vec3 corner = list.items[1].objectToWorld.TransformPoint({-400, -100, 0});
  // The label is laid out at its doubled size already, so the matrix has to move it without
  // scaling it: -400 + 540 = 140, where a second doubling would give -260.
  EXPECT_NEAR(corner.x, 540 - 400, 1e-3f);
  EXPECT_NEAR(corner.y, 960 - 100, 1e-3f);

  // The next frame with the same text lays nothing out again.
  list.Clear();
  draws.Convert(commands, list, graphics, &text, true);
  EXPECT_EQ(text.styles.size(), 1u);
}

// A rectangle that only catches touches draws nothing; a frame that draws what the last one did
// leaves every mesh as it was, so nothing goes to the GPU again, and a moved one is sent anew.
TEST(UIRenderDrawsTest, SeeThroughQuadsMakeNoDrawAndStillFramesSendNoMesh) {
  engine::gfx::NullGraphics graphics;
  ui::DrawContext place{.rect = {0, 0, 100, 50}};
  // Builds a fresh command list on each call, so an unchanged frame has to be recognised by its
  // content and not by the list it came in.
  auto frame = [&](float knobX) {
    ui::UIDrawList commands;
    commands.AddQuad(place, place.rect, {0, 0, 1, 1}, {}, {1, 1, 1, 0});  // the touch area
    commands.AddQuad(place, {knobX, 0, 10, 10}, {0, 0, 1, 1}, {}, {1, 1, 1, 1});
    commands.AddQuad(place, {0, 40, 100, 10}, {0, 0, 1, 1}, {}, {0, 0, 0, 0.5f});
    return commands;
  };
  ui::CanvasDraws draws;
  gfx::DrawList list;
  draws.Convert(frame(0), list, graphics, nullptr, /*overlay=*/true);
  ASSERT_EQ(list.items.size(), 2u) << "the see-through quad is left out";
  EXPECT_EQ(list.items[0].mesh->vertices[1].x, 10) << "the knob comes first";
  // Copied as plain numbers, because clearing the list drops the items they are read from.
  const std::uint64_t knob = list.items[0].mesh->Version(), bar = list.items[1].mesh->Version();

  list.Clear();
  draws.Convert(frame(0), list, graphics, nullptr, true);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].mesh->Version(), knob);
  EXPECT_EQ(list.items[1].mesh->Version(), bar);

  list.Clear();
  draws.Convert(frame(30), list, graphics, nullptr, true);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_NE(list.items[0].mesh->Version(), knob) << "the knob moved";
  EXPECT_EQ(list.items[0].mesh->vertices[1].x, 40);
  EXPECT_EQ(list.items[1].mesh->Version(), bar);
}

// The interface through the real renderer on a 32 x 32 target.
class UIRenderTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // When the base fixture skips, the host stays null and the target empty. gtest still calls
    // TearDown then, which is why both are tested there.
    if (IsSkipped()) return;
    host = std::make_unique<engine::HeadlessHost>();
    target = g().CreateRenderTexture({.width = 32, .height = 32});
    host->engine().AddSystem<engine::gfx::RenderSystem>(g(), nullptr).SetScreen({target});
    host->engine().AddSystem<ui::UISystem>();
  }
  void TearDown() override {
    // Scenes go first, then the host with its render system, and last the texture which that
    // system draws into.
    if (host) host->engine().scenes().UnloadAll();
    host.reset();
    if (target) g().DestroyRenderTexture(target);
  }
  // Loads a scene made by the given function and runs two frames, so Picture() afterwards shows
  // the result of the second.
  void Run(std::function<void(Scene&)> build) {
    LoadTestScene(*host, std::move(build));
    host->RunFrame(1.0f / 30);
    host->RunFrame(1.0f / 30);
  }
  gfx::Image Picture() { return *g().ReadPixels({target}); }

  std::unique_ptr<engine::HeadlessHost> host;
  gfx::RenderTextureId target;
};

TEST_F(UIRenderTest, ScreenCanvasesDrawOverTheFrameAndClip) {
  Run([](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    // The left half red.
    ui::AddElement(canvas, "left", {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}})
        .AddComponent<ui::Image>()
        .color = {1, 0, 0, 1};
    // A viewport over the upper right quarter holding a green card twice its height.
    GameObject& view =
        ui::AddElement(canvas, "view", {.anchorMin = {0.5f, 0.5f}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    // The viewport covers 16 to 32 both ways. The card is 16 high and centred on the viewport's
    // bottom edge, so it reaches from 8 to 24 and just its part from 16 to 24 may show.
    RectOf(view).clipsChildren = true;
    ui::AddElement(view, "card",
                   {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0.5f}, .sizeDelta = {0, 16}})
        .AddComponent<ui::Image>()
        .color = {0, 1, 0, 1};
  });
  const gfx::Image picture = Picture();
  EXPECT_TRUE(PixelIs(picture, 4, 16, 255, 0, 0));
  // Picture rows count from the top while the canvas counts from the bottom: row 14 lies about 17
  // up, inside the viewport, and row 18 about 13 up, on the card but below the viewport.
  EXPECT_TRUE(PixelIs(picture, 24, 14, 0, 255, 0)) << "the card inside the viewport";
  EXPECT_TRUE(PixelIs(picture, 24, 18, 0, 0, 0)) << "the card's half below the viewport is clipped";
}

TEST_F(UIRenderTest, WorldSpaceCanvasesDrawInTheScene) {
  Run([](Scene& s) {
    GameObject& eye = s.CreateObject(ObjectDef{.name = "Camera", .tag = "MainCamera", .position = {0, 0, -10}});
    Camera& camera = eye.AddComponent<Camera>();
    // The orthographic size is half the view's height, so 32 units fill the 32 pixel rows.
    camera.orthographicSize = 16;  // one unit a pixel
    camera.backgroundColor = {0, 0, 0, 1};
    GameObject& overlay = s.CreateObject(ObjectDef{.name = "jumpCanvas", .position = {0, 0, -6}});
    overlay.AddComponent<ui::Canvas>(ui::RenderMode::WorldSpace);
    RectOf(overlay).sizeDelta = {32, 32};
    // Centred on the canvas, the arrow covers pixels 12 to 20 both ways. The corner pixel (2, 2)
    // is on the canvas but off the arrow, and must keep the camera's background.
    ui::AddElement(overlay, "arrow", {.sizeDelta = {8, 8}}).AddComponent<ui::Image>().color = {0, 0, 1, 1};
  });
  const gfx::Image picture = Picture();
  EXPECT_TRUE(PixelIs(picture, 16, 16, 0, 0, 255));
  EXPECT_TRUE(PixelIs(picture, 2, 2, 0, 0, 0));
}

}  // namespace
}  // namespace crux::testing
