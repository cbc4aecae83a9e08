#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "GfxFixture.h"
#include "LogCapture.h"
#include "TempDataDir.h"
#include "engine/gfx/NullGraphics.h"
#include "engine/gfx/Png.h"
#include "platform/Sprite.h"

namespace crux::testing {
namespace {

using namespace crux::gfx;

class GfxRenderTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    if (IsSkipped()) return;
    unlit = g().FindShader("unlit");
    ASSERT_TRUE(unlit);
  }
  void TearDown() override {
    for (RenderTextureId t : targets) g().DestroyRenderTexture(t);
  }
  RenderTextureId Target(int w, int h) {
    RenderTextureId t = g().CreateRenderTexture({.width = w, .height = h});
    targets.push_back(t);
    return t;
  }
  Image Capture(RenderTextureId t) {
    auto image = g().ReadPixels({t});
    EXPECT_TRUE(image);
    return image ? *image : Image{};
  }

  // A picture on a quad `shown` pixels square that fills a target of its size, captured (the
  // frame's counts start at the draw); `then` sees the texture before it goes.
  Image DrawnPicture(const TextureDef& def, std::span<const std::uint8_t> pixels, int shown,
                     const std::function<void(TextureId)>& then = {}) {
    const TextureId t = g().CreateTexture(def, pixels);
    EXPECT_TRUE(t);
    auto quad = Rect(-float(shown) / 2, -float(shown) / 2, float(shown) / 2, float(shown) / 2);
    Material m(unlit);
    m.set_mainTexture(t);
    DrawList list;
    list.Add({.mesh = quad.get(), .material = &m});
    RenderTextureId target = Target(shown, shown);
    graphics()->ResetStats();
    g().Render(Ortho(float(shown)), list, {target});
    Image image = Capture(target);
    if (then) then(t);
    g().DestroyTexture(t);
    return image;
  }

  ShaderId unlit;
  std::vector<RenderTextureId> targets;
};

// A red quad in the upper-left quarter of a green frame, captured, written as PNG and read back:
// the picture has the target's size and the quad where the camera saw it (not upside down).
TEST_F(GfxRenderTest, CapturedFrameWritesAPngWithTheQuadInPlace) {
  RenderTextureId target = Target(64, 48);
  Material red(unlit);
  red.set_color({1, 0, 0, 1});
  // The camera sees 48 units of height over 48 pixels and 64 of width: one unit per pixel.
  auto quad = Rect(-32, 0, 0, 24);
  DrawList list;
  list.Add({.mesh = quad.get(), .material = &red});
  g().Render(Ortho(48, {0, 1, 0, 1}), list, {target});

  TempDataDir dir;
  ASSERT_TRUE(engine::gfx::SavePng(dir / "frame.png", Capture(target)));
  auto image = engine::gfx::LoadPng(dir / "frame.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->height, 48);
  EXPECT_TRUE(PixelIs(*image, 2, 2, 255, 0, 0));    // top left
  EXPECT_TRUE(PixelIs(*image, 30, 21, 255, 0, 0));  // just inside the quad's lower-right corner
  EXPECT_TRUE(PixelIs(*image, 33, 2, 0, 255, 0));   // right of it
  EXPECT_TRUE(PixelIs(*image, 2, 26, 0, 255, 0));   // below it
  EXPECT_TRUE(PixelIs(*image, 62, 46, 0, 255, 0));  // bottom right
}

TEST_F(GfxRenderTest, NearerOpaqueGeometryHidesFartherWhateverTheOrder) {
  RenderTextureId target = Target(16, 16);
  Material red(unlit), blue(unlit);
  red.set_color({1, 0, 0, 1});
  blue.set_color({0, 0, 1, 1});
  auto nearQuad = Rect(-4, -4, 4, 4, -1);  // nearer the camera at z = -10
  auto farQuad = Rect(-8, -8, 8, 8, 1);
  for (bool nearFirst : {true, false}) {
    DrawList list;
    if (nearFirst) list.Add({.mesh = nearQuad.get(), .material = &red});
    list.Add({.mesh = farQuad.get(), .material = &blue});
    if (!nearFirst) list.Add({.mesh = nearQuad.get(), .material = &red});
    g().Render(Ortho(16), list, {target});
    Image image = Capture(target);
    EXPECT_TRUE(PixelIs(image, 8, 8, 255, 0, 0)) << "near drawn first: " << nearFirst;
    EXPECT_TRUE(PixelIs(image, 1, 1, 0, 0, 255)) << "near drawn first: " << nearFirst;
  }
}

TEST_F(GfxRenderTest, TransparentMaterialsBlendOverWhatIsBehind) {
  RenderTextureId target = Target(8, 8);
  Material glass(unlit);
  glass.set_color({1, 1, 1, 0.5f});
  glass.MakeTransparent();
  auto quad = Rect(-8, -8, 8, 8);
  DrawList list;
  list.Add({.mesh = quad.get(), .material = &glass});
  g().Render(Ortho(8, {0, 0, 0, 1}), list, {target});
  Image image = Capture(target);
  EXPECT_TRUE(PixelIs(image, 4, 4, 128, 128, 128, 3));
  EXPECT_EQ(image.Pixel(4, 4)[3], 255) << "a capture of a blended frame stays opaque";
}

// A perspective camera with a 90 degree field sees a 2-unit quad 2 units away across half the
// frame's height, centred, with world +x on the right.
TEST_F(GfxRenderTest, PerspectiveCameraProjectsWithXToTheRight) {
  RenderTextureId target = Target(64, 64);
  CameraView view;
  view.orthographic = false;
  view.fieldOfView = 90;
  view.worldToCamera = CameraView::FromTransform({0, 0, -2}, {});
  view.clearColor = {0, 0, 0, 1};
  EXPECT_EQ(view.Right(), (Vec3{1, 0, 0}));
  EXPECT_EQ(view.Up(), (Vec3{0, 1, 0}));
  Material red(unlit), blue(unlit);
  red.set_color({1, 0, 0, 1});
  blue.set_color({0, 0, 1, 1});
  auto left = Rect(-1, -1, 0, 1), right = Rect(0, -1, 1, 1);
  DrawList list;
  list.Add({.mesh = left.get(), .material = &red});
  list.Add({.mesh = right.get(), .material = &blue});
  g().Render(view, list, {target});
  Image image = Capture(target);
  EXPECT_TRUE(PixelIs(image, 20, 32, 255, 0, 0));
  EXPECT_TRUE(PixelIs(image, 44, 32, 0, 0, 255));
  EXPECT_TRUE(PixelIs(image, 32, 14, 0, 0, 0));  // above the quad: half the height is covered
  EXPECT_TRUE(PixelIs(image, 10, 32, 0, 0, 0));
}

// A 2x2 picture on a sprite: the picture's top-left texel shows at the top left.
TEST_F(GfxRenderTest, SpriteShowsItsPictureUpright) {
  const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0, 255,   // top row: red, green
                                 0,   0, 255, 255, 255, 255, 0, 255};  // bottom row: blue, yellow
  TextureId texture = g().CreateTexture({.width = 2, .height = 2, .filter = TextureFilter::Nearest}, pixels);
  ASSERT_TRUE(texture);
  Sprite sprite{.texture = texture, .pixelsPerUnit = 0.25f};  // 8 x 8 units
  Mesh quad;
  BuildSpriteMesh(sprite, {2, 2}, quad);
  Material m(unlit);
  m.set_mainTexture(texture);
  DrawList list;
  list.Add({.mesh = &quad, .material = &m});
  RenderTextureId target = Target(8, 8);
  g().Render(Ortho(8), list, {target});
  Image image = Capture(target);
  EXPECT_TRUE(PixelIs(image, 1, 1, 255, 0, 0));
  EXPECT_TRUE(PixelIs(image, 6, 1, 0, 255, 0));
  EXPECT_TRUE(PixelIs(image, 1, 6, 0, 0, 255));
  EXPECT_TRUE(PixelIs(image, 6, 6, 255, 255, 0));
  g().DestroyTexture(texture);
}

// A picture that promises to be drawn at a half (or a quarter) of its size keeps only the levels
// that size samples: drawn there, it looks exactly as with its whole chain. It takes no updates,
// as its finest level is gone.
TEST_F(GfxRenderTest, APictureWithoutLevelsFinerThanItIsDrawnLooksTheSame) {
  const int side = 64;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
      p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);  // detail down to single texels
      p[1] = static_cast<std::uint8_t>(((x / 3 + y / 5) % 2) * 255);
      p[2] = static_cast<std::uint8_t>(y * 4);
      p[3] = 255;
    }
  for (const float scale : {0.5f, 0.25f}) {
    SCOPED_TRACE(scale);
    const int shown = static_cast<int>(side * scale);
    auto drawn = [&](float drawnAtMost) {
      return DrawnPicture(
          {.width = side, .height = side, .filter = TextureFilter::Mipmapped, .drawnAtMost = drawnAtMost}, pixels,
          shown, [&](TextureId t) {
            EXPECT_EQ(g().UpdateTexture(t, 0, 0, 1, 1, std::vector<std::uint8_t>(4, 0)), drawnAtMost == 1);
          });
    };
    const Image whole = drawn(1), kept = drawn(scale);
    ASSERT_EQ(whole.rgba.size(), kept.rgba.size());
    int off = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) off += std::abs(whole.rgba[i] - kept.rgba[i]) > 1;
    EXPECT_EQ(off, 0);
  }
}

// A mipmapped picture drawn at twice its size reads no coarser level: it is drawn with the plain
// linear filter, and looks as a picture without levels would; drawn at half size it keeps its
// levels.
TEST_F(GfxRenderTest, AMagnifiedMipmappedPictureIsDrawnPlainlyAndLooksTheSame) {
  const int side = 16;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 29 % 251);
  auto drawn = [&](TextureFilter filter, int shown, int& plain) {
    Image image = DrawnPicture({.width = side, .height = side, .filter = filter}, pixels, shown);
    plain = graphics()->FrameStats().plainSampled;
    return image;
  };
  int plain = 0;
  const Image mipmapped = drawn(TextureFilter::Mipmapped, 2 * side, plain);
  EXPECT_EQ(plain, 1);
  const Image linear = drawn(TextureFilter::Linear, 2 * side, plain);
  ASSERT_EQ(mipmapped.rgba.size(), linear.rgba.size());
  int off = 0;
  for (std::size_t i = 0; i < linear.rgba.size(); ++i) off += mipmapped.rgba[i] != linear.rgba[i];
  EXPECT_EQ(off, 0);
  drawn(TextureFilter::Mipmapped, side / 2, plain);
  EXPECT_EQ(plain, 0) << "drawn smaller, the picture needs its levels";
}

// A see-through picture drawn magnified is drawn over its inked blocks only, and blends into
// exactly the frame the whole quad gave (a picture without levels is drawn whole).
TEST_F(GfxRenderTest, ASeeThroughQuadCutToItsInkBlendsTheSame) {
  const int side = 64;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // A ring, soft at its edges, and air inside and out.
      const float r = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f);
      std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
      p[0] = 250, p[1] = static_cast<std::uint8_t>(x * 4), p[2] = 40;
      p[3] = static_cast<std::uint8_t>(std::clamp(255.0f - std::fabs(r - 26) * 120, 0.0f, 255.0f));
    }
  auto drawn = [&](TextureFilter filter, int& trimmed) {
    const int shown = 3 * side;
    const TextureId t = g().CreateTexture({.width = side, .height = side, .filter = filter}, pixels);
    EXPECT_TRUE(t);
    auto quad = Rect(-shown / 2.0f, -shown / 2.0f, shown / 2.0f, shown / 2.0f, 0, {1, 1, 1, 0.8f});
    Material m(unlit);
    m.set_mainTexture(t);
    m.MakeTransparent();
    DrawList list;
    list.Add({.mesh = quad.get(), .material = &m});
    RenderTextureId target = Target(shown, shown);
    graphics()->ResetStats();
    g().Render(Ortho(float(shown), {0.1f, 0.3f, 0.6f, 1}), list, {target});
    trimmed = graphics()->FrameStats().trimmed;
    Image image = Capture(target);
    g().DestroyTexture(t);
    return image;
  };
  int trimmed = 0;
  const Image cut = drawn(TextureFilter::Mipmapped, trimmed);
  EXPECT_EQ(trimmed, 1);
  const Image whole = drawn(TextureFilter::Linear, trimmed);
  EXPECT_EQ(trimmed, 0);
  ASSERT_EQ(cut.rgba.size(), whole.rgba.size());
  int off = 0;
  for (std::size_t i = 0; i < whole.rgba.size(); ++i) off += cut.rgba[i] != whole.rgba[i];
  EXPECT_EQ(off, 0);
}

// The plain copy of a picture onto twice its size gives each source pixel a block of its own
// colour (the scaled scene on the screen); onto a size that is no whole multiple it still filters.
TEST_F(GfxRenderTest, APlainCopyOntoAWholeMultipleOfItsSizeKeepsEachPixelABlock) {
  const std::uint8_t picture[] = {255, 0, 0, 255, 0, 255, 0, 255,  // top row: red, green
                                  0, 0, 255, 255, 255, 255, 255, 255};
  const TextureId t = g().CreateTexture({.width = 2, .height = 2}, picture);
  ASSERT_TRUE(t);
  const RenderTextureId twice = Target(4, 4), between = Target(3, 3);
  g().Blit(t, {twice}, nullptr);
  const Image blocks = Capture(twice);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t* expected = picture + ((y / 2) * 2 + x / 2) * 4;
      EXPECT_TRUE(PixelIs(blocks, x, y, expected[0], expected[1], expected[2], 0));
    }
  g().Blit(t, {between}, nullptr);
  // The middle pixel lies between all four.
  EXPECT_TRUE(PixelIs(Capture(between), 1, 1, 128, 128, 128, 3));
  g().DestroyTexture(t);
}

// The scene's scaled target changes size with the scale: the pool lets go of a size no pass has
// asked for in a while, and keeps handing out the one in use without making it again.
TEST_F(GfxRenderTest, APooledTargetOfASizeNoLongerDrawnIsLetGo) {
  const RenderTextureId before = g().AcquireTemporary(100, 100, true);
  ASSERT_TRUE(before);
  g().ReleaseTemporary(before);
  const RenderTextureId now = g().AcquireTemporary(80, 80, true);
  g().ReleaseTemporary(now);
  for (int frame = 0; frame < 40; ++frame) {
    const RenderTextureId again = g().AcquireTemporary(80, 80, true);
    EXPECT_EQ(again, now) << "frame " << frame;
    g().ReleaseTemporary(again);
  }
  EXPECT_FALSE(g().GetRenderTextureSize(before)) << "the old scale's target is still held";
  EXPECT_TRUE(g().GetRenderTextureSize(now));
  g().DestroyRenderTexture(now);
}

// The post chain: a camera's image through an inverting material comes out as the negative of
// the plain image.
TEST_F(GfxRenderTest, FullScreenPassThroughAMaterialInvertsTheCapturedImage) {
  ASSERT_TRUE(g().SupportsImageEffects());
  ShaderId invert = g().FindShader("invert");
  ASSERT_TRUE(invert);
  Material red(unlit);
  red.set_color({1, 0.25f, 0, 1});
  auto quad = Rect(-16, 0, 0, 16);
  DrawList list;
  list.Add({.mesh = quad.get(), .material = &red});
  CameraView view = Ortho(32, {0, 0, 0.5f, 1});

  RenderTextureId plainTarget = Target(32, 32), effectTarget = Target(32, 32);
  g().Render(view, list, {plainTarget});
  Material negative(invert);
  std::vector<ImageEffect> effects = {
      [&](Graphics& gr, TextureId source, RenderTarget destination) { gr.Blit(source, destination, &negative); }};
  RenderWithEffects(g(), view, list, {effectTarget}, effects);
  Image plain = Capture(plainTarget), inverted = Capture(effectTarget);
  for (auto [x, y] : {std::pair{4, 4}, std::pair{20, 4}, std::pair{4, 20}, std::pair{28, 28}}) {
    const std::uint8_t* p = plain.Pixel(x, y);
    EXPECT_TRUE(PixelIs(inverted, x, y, 255 - p[0], 255 - p[1], 255 - p[2])) << x << "," << y;
  }
  EXPECT_TRUE(PixelIs(plain, 4, 4, 255, 64, 0));

  // Two effects in order: inverting twice gives the plain image back.
  effects.push_back(effects.front());
  RenderWithEffects(g(), view, list, {effectTarget}, effects);
  Image twice = Capture(effectTarget);
  EXPECT_TRUE(PixelIs(twice, 4, 4, 255, 64, 0));
  EXPECT_TRUE(PixelIs(twice, 28, 28, 0, 0, 128));
}

// A pass shader of the kind screen filters use: a float, a vector and a second texture by name.
TEST_F(GfxRenderTest, NamedShaderPropertiesReachTheShader) {
  TempDataDir dir;
  std::filesystem::create_directories(dir.path() + "/shaders");
  ASSERT_TRUE(files::WriteAtomic(dir / "shaders/probe.frag", std::string_view(R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _Extra;
uniform float _Value;
uniform vec4 _Tint;
out vec4 fragColor;
void main() {
  fragColor = vec4(_Value, _Tint.g, texture(_Extra, v_uv).b * texture(_MainTex, v_uv).b, 1.0);
}
)")));
  auto blitVert = files::ReadText(files::ContentPath() + "/shaders/blit.vert");
  ASSERT_TRUE(blitVert);
  ASSERT_TRUE(files::WriteAtomic(dir / "shaders/blit.vert", *blitVert));
  ::setenv("CRUX_CONTENT_DIR", dir.path().c_str(), 1);
  ShaderId probe = g().FindShader("probe");
  ::unsetenv("CRUX_CONTENT_DIR");
  ASSERT_TRUE(probe) << "a fragment shader alone shares blit.vert";

  RenderTextureId source = Target(4, 4), out = Target(4, 4);
  g().Render(Ortho(4, {1, 1, 1, 1}), {}, {source});
  Material m(probe);
  m.SetFloat("_Value", 0.25f);
  m.SetVector("_Tint", {0, 0.5f, 0, 0});
  m.SetFloat("_NotDeclared", 3);  // kept, ignored by the shader
  g().Blit(g().ColorTexture(source), {out}, &m);
  EXPECT_TRUE(PixelIs(Capture(out), 2, 2, 64, 128, 255)) << "an unset texture reads as white";
  const std::uint8_t half[] = {0, 0, 128, 255};
  TextureId extra = g().CreateTexture({.width = 1, .height = 1}, half);
  m.SetTexture("_Extra", extra);
  g().Blit(g().ColorTexture(source), {out}, &m);
  EXPECT_TRUE(PixelIs(Capture(out), 2, 2, 64, 128, 128));
  EXPECT_FLOAT_EQ(m.GetFloat("_NotDeclared"), 3);
  // The next material of the same shader sets nothing: it draws with the defaults, not with what
  // the last one left in the program.
  Material bare(probe);
  g().Blit(g().ColorTexture(source), {out}, &bare);
  EXPECT_TRUE(PixelIs(Capture(out), 2, 2, 0, 0, 255));
  g().DestroyTexture(extra);
}

// A shader's `#include "NAME.glsl"` lines take the files beside it; a missing or path-like name
// leaves no shader and says why, never a half-built one.
TEST_F(GfxRenderTest, ShaderIncludesTakeTheirFileAndRefuseMissingOrPathNames) {
  TempDataDir dir;
  std::filesystem::create_directories(dir.path() + "/shaders");
  auto blitVert = files::ReadText(files::ContentPath() + "/shaders/blit.vert");
  ASSERT_TRUE(blitVert);
  ASSERT_TRUE(files::WriteAtomic(dir / "shaders/blit.vert", *blitVert));
  ASSERT_TRUE(files::WriteAtomic(dir / "shaders/half.glsl", std::string_view("float Half() { return 0.5; }")));
  struct Case {
    const char* name;
    const char* include;
    bool builds;
  } cases[] = {
      {"withpart", "  #include \"half.glsl\"", true},
      {"missingpart", "#include \"none.glsl\"", false},
      {"pathpart", "#include \"../half.glsl\"", false},
      {"unclosedpart", "#include \"half", false},
  };
  for (const Case& c : cases) {
    const std::string fragment = std::string("#version 300 es\nprecision mediump float;\n") + c.include +
                                 "\nout vec4 fragColor;\nvoid main() { fragColor = vec4(Half(), 0.0, 0.0, 1.0); }\n";
    ASSERT_TRUE(files::WriteAtomic(dir / (std::string("shaders/") + c.name + ".frag"), fragment));
    LogCapture log;
    ::setenv("CRUX_CONTENT_DIR", dir.path().c_str(), 1);
    ShaderId shader = g().FindShader(c.name);
    ::unsetenv("CRUX_CONTENT_DIR");
    EXPECT_EQ(static_cast<bool>(shader), c.builds) << c.name;
    EXPECT_EQ(log.lines.empty(), c.builds) << c.name;
    if (!shader) continue;
    RenderTextureId out = Target(4, 4);
    Material m(shader);
    g().Blit(g().ColorTexture(Target(4, 4)), {out}, &m);
    EXPECT_TRUE(PixelIs(Capture(out), 2, 2, 128, 0, 0)) << c.name;
  }
}

// The lit shader's light summed at the vertices shows what the light summed at every pixel does
// on a flat face, seen from its front or from behind, whatever light falls on it.
TEST_F(GfxRenderTest, LightAtTheVerticesMatchesLightAtEachPixelOnAFlatFace) {
  ShaderId lit = g().FindShader("lit");
  ASSERT_TRUE(lit);
  struct Case {
    Vec3 towardsLight;
    bool fromBehind;
  } cases[] = {{{0, 0, -1}, false}, {{0.6f, 0.5f, -0.6f}, false}, {{0.3f, -0.8f, 0.5f}, true}};
  for (const Case& c : cases) {
    auto quad = Rect(-8, -8, 8, 8);
    quad->normals.assign(4, Vec3{0, 0, -1});
    if (c.fromBehind) {
      // The back of a two-sided face: wound the other way, its normal turned away.
      std::vector<std::uint32_t> tris = quad->Triangles();
      for (std::size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
      quad->SetTriangles(std::move(tris));
      quad->normals.assign(4, Vec3{0, 0, 1});
    }
    Image pictures[2];
    for (int perVertex = 0; perVertex < 2; ++perVertex) {
      Material m(lit);
      m.cull = CullMode::None;
      m.set_color({0.8f, 0.6f, 0.4f, 1});
      m.SetFloat("_RimStrength", 0.5f);
      m.vertexLighting = perVertex == 1;
      DrawList list;
      list.lighting.towardsLight = c.towardsLight;
      list.lighting.ambient = {0.3f, 0.3f, 0.4f, 1};
      list.lighting.rim = {0.2f, 0.2f, 0.3f, 1};
      list.Add({.mesh = quad.get(), .material = &m});
      LogCapture log;
      RenderTextureId target = Target(8, 8);
      g().Render(Ortho(16), list, {target});
      EXPECT_TRUE(log.lines.empty()) << "the variant builds";
      pictures[perVertex] = Capture(target);
    }
    const std::uint8_t* a = pictures[0].Pixel(4, 4);
    const std::uint8_t* b = pictures[1].Pixel(4, 4);
    EXPECT_GT(a[0], 20) << "the face is lit";
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 2) << "channel " << k;
  }
}

// A hold drawn before the wall behind it marks its pixels; the wall, drawn after and left out
// where the hold hides it, clears the mark where it comes out in front; a shade that ignores
// depth then darkens the wall and keeps off the hold, as if drawn before the hold.
TEST_F(GfxRenderTest, MarkedPixelsKeepLaterShadesOffUntilANearerSurfaceClearsTheMark) {
  Material hold(unlit), wall(unlit), shade(unlit);
  hold.set_color({1, 0, 0, 1});
  hold.stencil = StencilMode::Mark;
  wall.set_color({0, 0, 1, 1});
  wall.stencil = StencilMode::Unmark;
  wall.renderQueue = queue::kOpaque + 1;
  shade.set_color({0, 0, 0, 0.5f});
  shade.MakeTransparent();
  shade.depthTest = false;
  shade.stencil = StencilMode::SkipMarked;
  auto holdQuad = Rect(-8, -8, 0, 8, 0);
  auto wallQuad = Rect(-8, -8, 8, 8, 1);
  auto bump = Rect(-8, 4, 8, 8, -1);  // the wall standing out in front of the hold's top
  DrawList list;
  list.Add({.mesh = holdQuad.get(), .material = &hold});
  list.Add({.mesh = wallQuad.get(), .material = &wall});
  list.Add({.mesh = bump.get(), .material = &wall});
  list.Add({.mesh = wallQuad.get(), .material = &shade});
  // Through the pool as well (a scaled scene draws into one of its targets) and on the window's
  // own framebuffer (a scene at full scale).
  RenderTextureId pooled = g().AcquireTemporary(16, 16, true);
  for (RenderTarget target : {RenderTarget{Target(16, 16)}, RenderTarget{pooled}, RenderTarget{}}) {
    g().Render(Ortho(16), list, target);
    auto image = g().ReadPixels(target);
    ASSERT_TRUE(image);
    const int unit = image->width / 16;
    EXPECT_TRUE(PixelIs(*image, 4 * unit, 8 * unit, 255, 0, 0)) << "the hold, unshaded";
    EXPECT_TRUE(PixelIs(*image, 12 * unit, 8 * unit, 0, 0, 128)) << "the wall, shaded";
    EXPECT_TRUE(PixelIs(*image, 4 * unit, unit, 0, 0, 128)) << "the wall in front of the hold, shaded";
  }
  g().ReleaseTemporary(pooled);
}

TEST_F(GfxRenderTest, SkinnedMeshFollowsItsBones) {
  ShaderId lit = g().FindShader("lit");
  ASSERT_TRUE(lit);
  // A quad around the origin, every vertex on bone 1, whose matrix moves it 8 units right.
  auto quad = Rect(-2, -2, 2, 2);
  quad->boneWeights.assign(4, BoneWeight{.bone = {1, 0, 0, 0}, .weight = {1, 0, 0, 0}});
  quad->RecalculateNormals();
  std::vector<Mat4> bones = {Mat4{}, Mat4::Translation({8, 0, 0})};
  Material m(lit);
  m.set_color({1, 1, 1, 1});
  DrawList list;
  list.lighting.towardsLight = {0, 0, -1};
  list.Add({.mesh = quad.get(), .material = &m, .bones = bones});
  RenderTextureId target = Target(32, 16);
  g().Render(Ortho(16), list, {target});
  Image image = Capture(target);
  EXPECT_GT(image.Pixel(24, 8)[0], 100) << "the quad moved with its bone";
  EXPECT_TRUE(PixelIs(image, 16, 8, 0, 0, 0)) << "and is no longer at the origin";
}

TEST_F(GfxRenderTest, ChangedMeshIsUploadedAgainAndOnlyThen) {
  Material white(unlit);
  auto quad = Rect(-8, -8, 0, 8);
  DrawList list;
  list.Add({.mesh = quad.get(), .material = &white});
  RenderTextureId target = Target(16, 16);
  graphics()->ResetStats();
  g().Render(Ortho(16), list, {target});
  g().Render(Ortho(16), list, {target});
  EXPECT_EQ(graphics()->FrameStats().meshUploads, 1);
  quad->vertices = {{0, -8, 0}, {8, -8, 0}, {8, 8, 0}, {0, 8, 0}};
  quad->MarkChanged();
  g().Render(Ortho(16), list, {target});
  EXPECT_EQ(graphics()->FrameStats().meshUploads, 2);
  Image image = Capture(target);
  EXPECT_TRUE(PixelIs(image, 12, 8, 255, 255, 255));
  EXPECT_TRUE(PixelIs(image, 4, 8, 0, 0, 0));
}

// A GPU-only mesh gives up its streams at its first draw and keeps drawing from the GPU, as an
// ordinary mesh does from its own; an edit after that is caught.
TEST_F(GfxRenderTest, AGpuOnlyMeshDrawsFromTheGpuAfterItsStreamsAreFreed) {
  Material white(unlit);
  auto kept = Rect(-8, -8, 0, 8);
  auto freed = Rect(-8, -8, 0, 8);
  freed->gpuOnly = true;
  RenderTextureId target = Target(16, 16);
  for (const auto& mesh : {kept, freed}) {
    DrawList list;
    list.Add({.mesh = mesh.get(), .material = &white});
    for (int frame = 0; frame < 2; ++frame) {
      g().Render(Ortho(16), list, {target});
      Image image = Capture(target);
      EXPECT_TRUE(PixelIs(image, 4, 8, 255, 255, 255)) << "gpuOnly " << mesh->gpuOnly << ", frame " << frame;
      EXPECT_TRUE(PixelIs(image, 12, 8, 0, 0, 0)) << "gpuOnly " << mesh->gpuOnly << ", frame " << frame;
    }
    EXPECT_EQ(mesh->vertices.empty(), mesh->gpuOnly);
    EXPECT_EQ(mesh->Triangles().empty(), mesh->gpuOnly);
    EXPECT_EQ(mesh->SubMeshCount(), 1);
  }
  freed->MarkChanged();
  DrawList list;
  list.Add({.mesh = freed.get(), .material = &white});
  EXPECT_THROW(g().Render(Ortho(16), list, {target}), std::logic_error);
}

// Moving a mesh moves its streams and what the renderer holds for it, and leaves an empty mesh
// of its own; copying leaves the original whole and gives the copy its own upload.
TEST_F(GfxRenderTest, AMovedMeshKeepsItsUploadAndACopyGetsItsOwn) {
  Material white(unlit);
  Mesh mesh = *Rect(-8, -8, 0, 8);
  DrawList list;
  list.Add({.mesh = &mesh, .material = &white});
  RenderTextureId target = Target(16, 16);
  g().Render(Ortho(16), list, {target});
  const std::uint64_t id = mesh.Id();
  Mesh moved = std::move(mesh);
  EXPECT_EQ(moved.Id(), id);
  EXPECT_TRUE(moved.gpu);
  EXPECT_EQ(moved.vertices.size(), 4u);
  EXPECT_NE(mesh.Id(), id);  // NOLINT(bugprone-use-after-move): what is left is part of the contract
  EXPECT_TRUE(mesh.vertices.empty() && mesh.SubMeshCount() == 0 && !mesh.gpu);
  const Mesh copy = moved;
  EXPECT_NE(copy.Id(), id);
  EXPECT_FALSE(copy.gpu);
  EXPECT_EQ(copy.vertices.size(), 4u);

  graphics()->ResetStats();
  list.items.clear();
  list.Add({.mesh = &moved, .material = &white});
  g().Render(Ortho(16), list, {target});
  EXPECT_EQ(graphics()->FrameStats().meshUploads, 0);
  EXPECT_TRUE(PixelIs(Capture(target), 4, 8, 255, 255, 255));
}

TEST_F(GfxRenderTest, BadResourcesFailWithALogLineAndStaleHandlesReadAsGone) {
  LogCapture log;
  EXPECT_FALSE(g().FindShader("no-such-shader"));
  EXPECT_FALSE(g().FindShader("../lit"));
  EXPECT_FALSE(g().CreateTexture({.width = 0, .height = 4}));
  EXPECT_FALSE(g().LoadTexture("/nonexistent/picture.png"));
  EXPECT_GE(log.lines.size(), 4u);

  TextureId t = g().CreateTexture({.width = 2, .height = 2});
  ASSERT_TRUE(g().GetTextureSize(t));
  g().DestroyTexture(t);
  EXPECT_FALSE(g().GetTextureSize(t));
  TextureId reused = g().CreateTexture({.width = 2, .height = 2});
  EXPECT_NE(reused, t) << "a reused slot gets a new generation";
  EXPECT_FALSE(g().GetTextureSize(t));
  g().DestroyTexture(reused);
  EXPECT_FALSE(g().ReadPixels({RenderTextureId{12345}}));
}

TEST(GfxNullTest, HeadlessGraphicsKeepsSizesAndReadsBlank) {
  engine::gfx::NullGraphics null({320, 200});
  EXPECT_FALSE(null.SupportsImageEffects());
  RenderTextureId rt = null.CreateRenderTexture({.width = 30, .height = 20});
  auto image = null.ReadPixels({rt});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 30);
  EXPECT_EQ(image->height, 20);
  EXPECT_EQ(null.ReadPixels({})->width, 320);
  EXPECT_TRUE(null.FindShader("lit"));
  EXPECT_FALSE(null.FindShader("missing"));
}

}  // namespace
}  // namespace crux::testing
