/*
 * Draws small scenes through the engine's own frame loop into a 32 x 32 off-screen target and
 * checks single pixels read back from it. The fixture makes a new host, render system and target
 * for each test; a test hands its scene to Start, which loads it and runs one frame, so a picture
 * is ready on return. Changes made after that show only once another frame runs or the camera is
 * told to render. The last test does without the fixture, to see what a camera does with no
 * graphics.
 */
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "SceneTestKit.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/host/HeadlessHost.h"
#include "platform/Camera.h"
#include "platform/Renderer.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"

namespace crux::testing {
namespace {

using namespace crux::gfx;

// A scene on the shared GL context: a camera with an off-screen target looking at renderers.
class GfxSceneTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the setup
    // would carry on. TearDown still runs after a skip, hence its tests for a null host and an
    // unset target.
    if (IsSkipped()) return;
    host = std::make_unique<engine::HeadlessHost>();
    host->engine().AddSystem<engine::gfx::RenderSystem>(g(), nullptr);
    target = g().CreateRenderTexture({.width = 32, .height = 32});
    unlit = g().FindShader("unlit");
  }
  void TearDown() override {
    // Order matters: the scene goes while the host is alive, then the host with its render system,
    // and the target only when nothing is left to draw into it.
    if (host) host->engine().scenes().UnloadAll();
    host.reset();
    if (target) g().DestroyRenderTexture(target);
  }
  void Start(std::function<void(Scene&)> build) {
    host->engine().scenes().Register("t", std::move(build));
    host->engine().scenes().LoadScene("t");
    host->RunFrame(1.0f / 30);
  }
  // A camera at z = -10 seeing 32 x 32 units, one unit a pixel.
  Camera& AddCamera(Scene& s, const char* name = "Camera") {
    GameObject& o = s.CreateObject(ObjectDef{.name = name, .tag = "MainCamera", .position = {0, 0, -10}});
    Camera& c = o.AddComponent<Camera>();
    // Half the height of the view: 16 above and 16 below the centre make 32 units over 32 pixels.
    c.orthographicSize = 16;
    c.backgroundColor = {0, 0, 0, 1};
    c.targetTexture = target;
    return c;
  }
  MaterialRef Colour(Color c) {
    auto m = std::make_shared<Material>(unlit);
    m->set_color(c);
    return m;
  }
  GameObject& Quad(Scene& s, Vec3 at, MaterialRef material, int layer = 0) {
    GameObject& o = s.CreateObject(ObjectDef{.name = "Quad", .layer = layer, .position = at});
    // Eight units a side, so a quad at x = -8 fills pixel columns 4 to 11 and one at x = 8 fills
    // columns 20 to 27, with the middle left clear between them.
    o.AddComponent<MeshFilter>().sharedMesh = Rect(-4, -4, 4, 4);
    o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    return o;
  }
  Image Picture() { return *g().ReadPixels({target}); }
  // Pixel of world point (x, y) in the 32 x 32 picture.
  const std::uint8_t* At(const Image& image, float x, float y) {
    // World y runs up and picture rows run down, so y is subtracted: world (-10, 6) is pixel (6,
    // 10).
    return image.Pixel(static_cast<int>(16 + x), static_cast<int>(16 - y));
  }

  EventLog log;  // outlives the scene, which logs while it unloads
  std::unique_ptr<engine::HeadlessHost> host;
  RenderTextureId target;
  ShaderId unlit;
};

TEST_F(GfxSceneTest, CameraDrawsTheRenderersItsMaskSeesAndTellsItsObject) {
  Start([&](Scene& s) {
    Camera& c = AddCamera(s);
    // Every bit set but bit 5, so layer 5 is the only one hidden.
    c.cullingMask = ~(1u << 5);
    c.gameObject().AddComponent<Probe>("camera", log);
    Quad(s, {-8, 0, 0}, Colour({1, 0, 0, 1}));
    Quad(s, {8, 0, 0}, Colour({0, 1, 0, 1}), /*layer=*/5);
  });
  Image image = Picture();
  EXPECT_EQ(At(image, -8, 0)[0], 255) << "layer 0 is seen";
  EXPECT_EQ(At(image, 8, 0)[1], 0) << "layer 5 is masked out";
  // Start ran a single frame, so the camera's object is told once.
  EXPECT_EQ(log.Count("camera:OnPostRender"), 1);
  EXPECT_EQ(Camera::main(host->engine()), host->engine().mainCamera()->GetComponent<Camera>());
}

TEST_F(GfxSceneTest, RenderOnceDrawsTheSceneAsItIsNow) {
  GameObject* quad = nullptr;
  Camera* camera = nullptr;
  Start([&](Scene& s) {
    camera = &AddCamera(s);
    quad = &Quad(s, {-8, 0, 0}, Colour({1, 1, 1, 1}));
  });
  camera->SetEnabled(false);  // like the share camera: off except for its picture
  quad->transform().SetPosition({8, 0, 0});
  host->RunFrame(1.0f / 30);
  // The target still holds the first frame's picture, quad at -8. Black at 8 shows that this frame
  // did not redraw it, though the quad has moved there.
  EXPECT_EQ(At(Picture(), 8, 0)[0], 0) << "a disabled camera draws nothing by itself";
  ASSERT_TRUE(camera->Render());
  Image image = Picture();
  EXPECT_EQ(At(image, 8, 0)[0], 255);
  // Render works at once, without another frame, and clears the old picture: the quad is gone from
  // where the first frame left it.
  EXPECT_EQ(At(image, -8, 0)[0], 0);
}

// Draws a one-pixel column in screen pixels, over everything.
struct ColumnOverlay final : Overlay {
  // The draw list gets raw pointers, so the overlay itself keeps the mesh and the material alive
  // until the list has been drawn.
  std::shared_ptr<Mesh> mesh;
  MaterialRef material;
  void AddOverlayDraws(DrawList& list, TextureSize) override { list.Add({.mesh = mesh.get(), .material = material.get()}); }
};

TEST_F(GfxSceneTest, AScaledSceneStillFillsTheScreenWhileOverlaysKeepEveryPixel) {
  auto& renderer = *host->engine().GetSystem<engine::gfx::RenderSystem>();
  renderer.SetScreen({target});
  Start([&](Scene& s) {
    // With no target of its own the camera draws to the screen, which SetScreen has pointed at the
    // texture that Picture reads.
    AddCamera(s).targetTexture = {};
    Quad(s, {0, 0, 0}, Colour({1, 0, 0, 1}));
  });
  ColumnOverlay column;
  column.mesh = Rect(3, 0, 4, 32);
  column.material = Colour({1, 1, 1, 1});
  renderer.AddOverlay(column);
  // At 0.5 a scene pixel covers two by two screen pixels, so an overlay drawn at the scene's
  // resolution could not stay one pixel wide.
  for (const float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    renderer.SetSceneScale(scale);
    host->RunFrame(1.0f / 30);
    const Image image = Picture();
    EXPECT_EQ(At(image, 0, 0)[0], 255) << "the quad where it was";
    EXPECT_EQ(At(image, 10, 0)[0], 0) << "and nowhere else";
    EXPECT_EQ(image.Pixel(3, 16)[1], 255) << "the overlay's column";
    EXPECT_EQ(image.Pixel(4, 16)[1], 0) << "one pixel wide";
  }
  // The overlay is a local of this test and is gone before TearDown runs, so the renderer must let
  // go of it here.
  renderer.RemoveOverlay(column);
}

// Effects run in order: the component effect first, then the camera's materials.
class Halve : public Behaviour<Halve>, public PostEffect {
 public:
  MaterialRef material;
  int calls = 0;
  void OnRenderImage(Graphics& graphics, TextureId source, RenderTarget destination) override {
    ++calls;
    // The effect has to write the destination itself, since that is what the next step reads.
    graphics.Blit(source, destination, material.get());
  }
};

TEST_F(GfxSceneTest, PostEffectsRunInOrderAfterThePicture) {
  Halve* halve = nullptr;
  Start([&](Scene& s) {
    Camera& c = AddCamera(s);
    halve = &c.gameObject().AddComponent<Halve>();
    halve->material = std::make_shared<Material>(g().FindShader("blit"));
    c.postEffects.push_back(std::make_shared<Material>(g().FindShader("invert")));
    Quad(s, {-8, 0, 0}, Colour({1, 0.25f, 0, 1}));
  });
  EXPECT_EQ(halve->calls, 1);
  Image image = Picture();
  // Green 0.25 is stored as 64 (63.75 rounded), and 255 - 64 = 191.
  EXPECT_TRUE(PixelIs(image, 8, 16, 0, 191, 255));     // the quad, inverted
  EXPECT_TRUE(PixelIs(image, 28, 16, 255, 255, 255));  // the black background, inverted
  halve->SetEnabled(false);
  host->RunFrame(1.0f / 30);
  EXPECT_EQ(halve->calls, 1) << "a disabled effect is left out";
}

TEST_F(GfxSceneTest, SkinnedMeshFollowsItsBoneObjects) {
  Transform* bone = nullptr;
  Start([&](Scene& s) {
    AddCamera(s);
    GameObject& body = s.CreateObject("Body");
    bone = &s.CreateObject("Bone", &body.transform()).transform();
    auto& skin = body.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = Rect(-2, -2, 2, 2);
    // One weight for each of the four corners. With a single bone and a plain bind pose, the quad
    // moves exactly as the bone does.
    skin.sharedMesh->boneWeights.assign(4, BoneWeight{});
    skin.sharedMesh->bindposes = {Mat4{}};
    skin.material = Colour({1, 1, 1, 1});
    skin.bones = {bone};
  });
  EXPECT_EQ(At(Picture(), 0, 0)[0], 255);
  // The body stays at the origin, so only the bone can carry the quad away.
  bone->SetPosition({-10, 6, 0});
  host->RunFrame(1.0f / 30);
  Image image = Picture();
  EXPECT_EQ(At(image, 0, 0)[0], 0);
  EXPECT_EQ(At(image, -10, 6)[0], 255);
  // A bone that is gone leaves its vertices at the renderer.
  host->engine().Destroy(bone->gameObject());
  host->RunFrame(1.0f / 30);
  EXPECT_EQ(At(Picture(), 0, 0)[0], 255);
}

TEST_F(GfxSceneTest, SpriteRendererTintsAndMirrorsItsPicture) {
  // Two RGBA texels, both white; only the alpha differs.
  const std::uint8_t pixels[] = {255, 255, 255, 255, 255, 255, 255, 0};  // opaque left, clear right
  TextureId texture = g().CreateTexture({.width = 2, .height = 1, .filter = TextureFilter::Nearest}, pixels);
  SpriteRenderer* sprite = nullptr;
  Start([&](Scene& s) {
    AddCamera(s);
    GameObject& o = s.CreateObject("Sprite");
    sprite = &o.AddComponent<SpriteRenderer>();
    // 2 texels / 0.125 = 16 units, centred on the origin: pixel columns 8 to 23 with the seam at
    // 16, so columns 12 and 20 lie well inside the two halves. Nearest filtering keeps the seam
    // sharp.
    sprite->sprite = {.texture = texture, .pixelsPerUnit = 0.125f};  // 16 x 8 units
    sprite->color = {0, 0, 1, 1};
  });
  Image image = Picture();
  EXPECT_TRUE(PixelIs(image, 12, 16, 0, 0, 255)) << "left half: tinted blue";
  EXPECT_TRUE(PixelIs(image, 20, 16, 0, 0, 0)) << "right half: see-through";
  sprite->flipX = true;
  host->RunFrame(1.0f / 30);
  image = Picture();
  EXPECT_TRUE(PixelIs(image, 12, 16, 0, 0, 0));
  EXPECT_TRUE(PixelIs(image, 20, 16, 0, 0, 255));
  g().DestroyTexture(texture);
}

// Overlapping see-through sprites: the later sorting layer on top whatever the orders, then the
// larger order, then the farther one first, its distance measured at its centre or its pivot.
TEST_F(GfxSceneTest, SpritesSortByLayerThenOrderThenDistanceFromTheirSortPoint) {
  const std::uint8_t white[] = {255, 255, 255, 255};
  TextureId texture = g().CreateTexture({.width = 1, .height = 1, .filter = TextureFilter::Nearest}, white);
  struct Case {
    const char* name;
    int redLayer, redOrder, greenLayer, greenOrder;
    bool redTilted;  // red leans back from its left edge, its centre behind green, its pivot in front
    SpriteSortPoint redPoint;
    bool redOnTop;
  } cases[] = {
      {"later layer beats a larger order", 1, 0, 0, 5, false, SpriteSortPoint::Center, true},
      {"same layer: larger order", 0, 0, 0, 5, false, SpriteSortPoint::Center, false},
      {"earlier layer loses to a smaller order", 0, 2, 1, -3, false, SpriteSortPoint::Center, false},
      {"tilted, measured at its centre: behind", 0, 0, 0, 0, true, SpriteSortPoint::Center, false},
      {"tilted, measured at its pivot: in front", 0, 0, 0, 0, true, SpriteSortPoint::Pivot, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty world, or the sprites of the case before would still be
    // drawn.
    host->engine().scenes().UnloadAll();
    Start([&](Scene& s) {
      AddCamera(s);
      auto add = [&](const char* name, Vec3 at, Quat turn, gfx::Color colour, int layer, int order) -> SpriteRenderer& {
        GameObject& o = s.CreateObject(ObjectDef{.name = name, .position = at, .rotation = turn});
        auto& sprite = o.AddComponent<SpriteRenderer>();
        sprite.sprite = {.texture = texture, .pixelsPerUnit = 0.125f};  // 8 x 8 units
        sprite.color = colour;
        sprite.sortingLayer = layer;
        sprite.sortingOrder = order;
        return sprite;
      };
      // Turned by -60 degrees about its left edge at z = 0, the 8-unit sprite has its centre 4
      // units along, at z = 4 sin 60, about 3.5. Green at 1.5 lies between the two points.
      // Untilted red, at z = 1, is nearer than green, so where green wins those cases, distance
      // did not decide.
      SpriteRenderer& red =
          c.redTilted ? add("Red", {-2, 0, 0}, Quat::AngleAxis(-60, {0, 1, 0}), {1, 0, 0, 1}, c.redLayer, c.redOrder)
                      : add("Red", {0, 0, 1}, {}, {1, 0, 0, 1}, c.redLayer, c.redOrder);
      // Moves the pivot from the centre to the left edge, which places that edge at the object's
      // position.
      if (c.redTilted) red.sprite.pivot = {0, 0.5f};
      red.spriteSortPoint = c.redPoint;
      add("Green", {0, 0, 1.5f}, {}, {0, 1, 0, 1}, c.greenLayer, c.greenOrder);
    });
    Image image = Picture();
    // Tilted red spans only x -2 to 2, columns 14 to 17, so column 17 is still inside both
    // sprites. Red's surface there is at about z = 6, behind green, so red shows on top only
    // because it is drawn later.
    EXPECT_TRUE(c.redOnTop ? PixelIs(image, 17, 16, 255, 0, 0) : PixelIs(image, 17, 16, 0, 255, 0));
  }
  g().DestroyTexture(texture);
}

// A plain TEST, needing no GL context: no render system is added to this host. The frame must
// still run through, Render must report false and TargetSize must come back empty.
TEST(GfxHeadlessSceneTest, CameraWithoutGraphicsRendersNothingAndSaysSo) {
  engine::HeadlessHost host;
  Camera* camera = nullptr;
  host.engine().scenes().Register("t", [&](Scene& s) { camera = &s.CreateObject("c").AddComponent<Camera>(); });
  host.engine().scenes().LoadScene("t");
  host.RunFrame(1.0f / 30);
  ASSERT_TRUE(camera);
  EXPECT_FALSE(camera->Render());
  EXPECT_FALSE(camera->TargetSize());
}

}  // namespace
}  // namespace crux::testing
