/*
 * Draws an animated picture of a climber on a rock face, with a heads-up display on top. The
 * constructor builds the scene's meshes, the rock texture and the materials once; Render does the
 * work of each frame. Motion, clock and meters are functions of `seconds` alone, so no animation
 * state is carried between frames. Render poses the climber, fills scene_ and draws it through the
 * optional vignette, then has BuildUi refill ui_ for a second pass. Both lists hold pointers to
 * meshes and materials owned here, which must stay put until their pass is drawn.
 */
#include "engine/gfx/DemoFrame.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace crux::engine::gfx {

using namespace crux::gfx;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSceneWidth = 5.9f;  // world units across the screen

// Vertices run from bottom left round to top left, and both triangles wind clockwise with x to the
// right and y up, as in Hills. The UI bars pass one colour twice for a flat fill.
Mesh Gradient(float x0, float y0, float x1, float y1, float z, Color bottom, Color top) {
  Mesh m;
  m.vertices = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  m.colors = {bottom, bottom, top, top};
  m.SetTriangles({0, 2, 1, 0, 3, 2});
  return m;
}

// A hill line against the sky: a strip whose top edge wanders.
Mesh Hills(float width, float baseY, float z, Color color) {
  Mesh m;
  const int n = 48;
  for (int i = 0; i <= n; ++i) {
    float x = -width * 0.5f + width * static_cast<float>(i) / n;
    // The three sines add at most 1.1 either way, so a baseY of 2.2 keeps the ridge between 2.3
    // and 4.5.
    float top = baseY + 1.2f + std::sin(x * 0.9f) * 0.7f + std::sin(x * 2.3f + 1) * 0.3f + std::sin(x * 5.1f) * 0.1f;
    m.vertices.push_back({x, baseY - 20, z});
    m.vertices.push_back({x, top, z});
    m.colors.push_back(color);
    Color haze{color.r * 1.15f, color.g * 1.12f, color.b * 1.08f, 1};
    m.colors.push_back(haze);
  }
  std::vector<std::uint32_t> tris;
  // Neighbouring quads share their vertices: 49 columns of two give 98 vertices and 96 triangles.
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    tris.insert(tris.end(), {b0, t0, t1, b0, t1, b1});
  }
  m.SetTriangles(std::move(tris));
  return m;
}

Material UiMaterial(ShaderId shader, TextureId texture = {}) {
  Material m(shader);
  m.MakeTransparent();
  m.cull = CullMode::None;
  m.depthTest = false;
  m.renderQueue = queue::kOverlay;
  if (texture) m.set_mainTexture(texture);
  return m;
}

}  // namespace

DemoFrame::DemoFrame(Graphics& graphics, TextSystem& text, DemoTexts texts)
    : graphics_(graphics), text_(text), texts_(std::move(texts)) {
  ShaderId unlit = graphics.FindShader("unlit"), lit = graphics.FindShader("lit");
  sky_ = Gradient(-40, 1, 40, 13, 40, {0.99f, 0.86f, 0.66f, 1}, {0.30f, 0.52f, 0.82f, 1});
  hills_ = Hills(80, 2.2f, 30, {0.45f, 0.53f, 0.68f, 1});
  // 36 x 70 quads: about 5000 triangles, cells near square on a 4.6 x 12 face.
  RockFaceDef def{.width = 4.8f, .height = 12, .columns = 36, .rows = 70, .relief = 0.4f, .seed = 7};
  rock_ = BuildRockFace(def);
  Image grain = BuildRockTexture(256, 5);
  rockTexture_ = graphics.CreateTexture(
      {.width = grain.width, .height = grain.height, .filter = TextureFilter::Mipmapped, .wrap = TextureWrap::Repeat},
      grain.rgba);
  stone_ = BuildCapsule(0.14f, 0.02f, 10, 8, {0.55f, 0.52f, 0.50f, 1});
  stone_.RecalculateNormals();
  climber_ = BuildClimberBody();
  skyMaterial_ = Material(unlit);
  skyMaterial_.cull = CullMode::None;
  // The sky and the hills share this material and leave no depth behind, so they cannot hide
  // anything drawn later.
  skyMaterial_.depthWrite = false;
  skyMaterial_.renderQueue = queue::kOpaque - 100;  // the backdrop draws first
  rockMaterial_ = Material(lit);
  rockMaterial_.set_mainTexture(rockTexture_);
  stoneMaterial_ = Material(lit);
  stoneMaterial_.set_color({0.75f, 0.72f, 0.70f, 1});
  bodyMaterial_ = Material(lit);
  bodyMaterial_.SetFloat("_RimStrength", 0.9f);
  panelMaterial_ = UiMaterial(unlit);
  vignette_ = Material(graphics.FindShader("vignette"));
  vignette_.SetFloat("_Strength", 0.8f);
}

DemoFrame::~DemoFrame() {
  if (rockTexture_) graphics_.DestroyTexture(rockTexture_);
}

void DemoFrame::BuildUi(int width, int height, float seconds) {
  float s = static_cast<float>(height) / 960.0f;  // the UI is laid out for 960 pixels of height
  float w = static_cast<float>(width), h = static_cast<float>(height);
  ShaderId unlit = graphics_.FindShader("unlit");
  auto label = [&](std::size_t i, const std::string& text, TextRect rect, TextStyle style) {
    // Indices must arrive as 0, 1, 2 and so on, since the list grows by one at a time. Each Label
    // sits behind a unique_ptr because ui_ keeps the addresses of its mesh and material while
    // labels_ may still grow.
    if (labels_.size() <= i) labels_.push_back(std::make_unique<Label>());
    Label& l = *labels_[i];
    l.label.Set(text, style, rect);
    l.material = UiMaterial(unlit, l.label.Update(text_));
    ui_.Add({.mesh = &l.label.mesh(), .material = &l.material, .sortingOrder = 10});
  };
  // Bars: panels, the health bar and the grip meters, all quads of one mesh each.
  bars_.clear();
  auto bar = [&](float x0, float y0, float x1, float y1, Color c) {
    bars_.push_back(Gradient(x0, y0, x1, y1, 0, c, c));
  };
  float health = 0.72f, grip = 0.5f + 0.5f * std::cos(seconds * 0.8f);
  bar(0, h - 118 * s, w, h, {0.05f, 0.07f, 0.11f, 0.55f});                        // top panel
  bar(20 * s, h - 104 * s, 20 * s + 200 * s, h - 88 * s, {0.1f, 0.1f, 0.1f, 0.7f});  // health frame
  // The fill sits 2 units inside its 200-unit frame, which leaves 196: a health of 0.72 fills
  // about 141 of them.
  bar(22 * s, h - 102 * s, 22 * s + 196 * s * health, h - 90 * s, {0.86f, 0.2f, 0.18f, 1});
  bar(w - 220 * s, h - 104 * s, w - 20 * s, h - 88 * s, {0.1f, 0.1f, 0.1f, 0.7f});  // grip frame
  bar(w - 218 * s, h - 102 * s, w - 218 * s + 196 * s * grip, h - 90 * s, {0.35f, 0.8f, 0.45f, 1});
  bar(0, 0, w, 250 * s, {0.05f, 0.07f, 0.11f, 0.6f});  // language panel
  // Addresses are taken only after the last bar is in, because a push_back on a vector may move
  // the meshes already there.
  for (const Mesh& m : bars_) ui_.Add({.mesh = &m, .material = &panelMaterial_});

  char metresText[32], clock[32];
  float metres = 3.0f + seconds * 0.37f;
  std::snprintf(metresText, sizeof metresText, "%.2fm", static_cast<double>(metres));
  // Whole hundredths keep the fields consistent: 75.5 seconds become 7550, shown as 01:15.50.
  // Minutes wrap to 00 after 99.
  int hundredths = static_cast<int>(seconds * 100);
  std::snprintf(clock, sizeof clock, "%02d:%02d.%02d", hundredths / 6000 % 100, hundredths / 100 % 60, hundredths % 100);
  Color white{1, 1, 1, 1}, gold{1.0f, 0.84f, 0.3f, 1}, soft{0.8f, 0.85f, 0.92f, 1};
  std::size_t i = 0;
  label(i++, texts_.heightLabel, {20 * s, h - 40 * s, 200 * s, 30 * s}, {.fontSize = static_cast<int>(22 * s), .color = soft});
  label(i++, metresText, {20 * s, h - 84 * s, 240 * s, 46 * s}, {.fontSize = static_cast<int>(42 * s), .color = gold});
  label(i++, texts_.timeLabel, {w - 220 * s, h - 40 * s, 200 * s, 30 * s},
        {.fontSize = static_cast<int>(22 * s), .anchor = TextAnchor::UpperRight, .color = soft});
  label(i++, clock, {w - 260 * s, h - 84 * s, 240 * s, 46 * s},
        {.fontSize = static_cast<int>(42 * s), .anchor = TextAnchor::UpperRight, .color = white});
  label(i++, texts_.healthLabel, {20 * s, h - 116 * s, 200 * s, 14 * s},
        {.fontSize = static_cast<int>(13 * s), .color = soft});
  label(i++, texts_.gripLabel, {w - 220 * s, h - 116 * s, 200 * s, 14 * s},
        {.fontSize = static_cast<int>(13 * s), .anchor = TextAnchor::UpperRight, .color = soft});
  // The header spans 205 to 241 units and the columns below it 15 to 200, so both fit the 250-unit
  // panel.
  label(i++, texts_.header, {20 * s, 205 * s, w - 40 * s, 36 * s},
        {.bestFit = true, .minSize = static_cast<int>(14 * s), .maxSize = static_cast<int>(30 * s),
         .anchor = TextAnchor::MiddleCenter, .color = gold});
  // The languages two to a line: the panel holds them all.
  std::string column[2];
  // Even entries go left and odd ones right. The newline comes before an entry, from the third on,
  // so neither column starts or ends with an empty line.
  for (std::size_t n = 0; n < texts_.lines.size(); ++n) column[n % 2] += (n >= 2 ? "\n" : "") + texts_.lines[n];
  label(i++, column[0], {20 * s, 15 * s, w * 0.5f - 30 * s, 185 * s},
        {.bestFit = true, .minSize = static_cast<int>(10 * s), .maxSize = static_cast<int>(28 * s),
         .anchor = TextAnchor::MiddleCenter, .color = white, .wrap = false});
  label(i++, column[1], {w * 0.5f + 10 * s, 15 * s, w * 0.5f - 30 * s, 185 * s},
        {.bestFit = true, .minSize = static_cast<int>(10 * s), .maxSize = static_cast<int>(28 * s),
         .anchor = TextAnchor::MiddleCenter, .color = white, .wrap = false});
}

void DemoFrame::Render(RenderTarget target, float seconds) {
  auto size = graphics_.TargetSize(target);
  if (!size || size->width <= 0 || size->height <= 0) return;
  float aspect = static_cast<float>(size->width) / static_cast<float>(size->height);

  // The climber hangs on the rock at about a third of its height; the camera frames it.
  Vec3 climberAt{0.15f, 5.0f, -1.25f};
  CameraView view;
  view.orthographic = true;
  // This is half the visible height, chosen so the width stays 5.9 units whatever the target's
  // shape: at 1080 x 1920 the aspect is 0.5625 and the size about 5.24.
  view.orthographicSize = kSceneWidth / aspect * 0.5f;
  view.worldToCamera = CameraView::FromTransform({0, climberAt.y + 1.2f, -20}, {});
  view.farClip = 100;
  view.clearColor = {0.33f, 0.56f, 0.84f, 1};

  // A reaching pose: the right arm swings up and down, the left leg pushes.
  std::vector<Mat4> pose(climber_.restPose.begin(), climber_.restPose.end());
  Mat4 place = Mat4::Translation(climberAt) * Mat4::Rotation(Quat::AxisAngle({0, 0, 1}, 0.12f * std::sin(seconds)));
  auto swing = [&](int part, Vec3 pivot, float degrees) {
    // Moving the pivot to the origin, turning and moving back leaves the pivot in place. Only the
    // named part turns, so a caller lists every part of the limb; parts 6 and 7 get both arm
    // swings, and a reach of 20 degrees turns them by 30 in all.
    Mat4 r = Mat4::Translation(pivot) * Mat4::Rotation(Quat::AxisAngle({0, 0, 1}, degrees * kPi / 180)) *
             Mat4::Translation(-pivot);
    pose[part] = r * pose[part];
  };
  float reach = 25 * std::sin(seconds * 1.7f);
  for (int part : {5, 6, 7}) swing(part, {0.18f, 1.45f, 0}, reach);
  for (int part : {6, 7}) swing(part, {0.40f, 1.62f, 0}, reach * 0.5f);
  for (int part : {9, 10, 11}) swing(part, {-0.1f, 0.85f, 0}, -10 + 8 * std::sin(seconds * 1.1f));
  // Placement comes last because the swing pivots are in the body's own space. It ends up in the
  // bone matrices, so the climber's scene item needs no objectToWorld.
  for (Mat4& m : pose) m = place * m;
  SkinMatrices(pose, climber_.mesh.bindposes, bones_);

  scene_.Clear();
  scene_.lighting = {};
  scene_.Add({.mesh = &sky_, .material = &skyMaterial_});
  scene_.Add({.mesh = &hills_, .material = &skyMaterial_});
  scene_.Add({.mesh = &rock_, .material = &rockMaterial_, .objectToWorld = Mat4::Translation({0, -1, 0})});
  scene_.Add({.mesh = &climber_.mesh, .material = &bodyMaterial_, .bones = bones_});
  static const Vec3 stones[] = {{-1.2f, 3.1f, -0.7f}, {1.4f, 7.3f, -0.8f}, {-0.6f, 8.4f, -0.75f}};
  // The stones share one mesh; using each one's x as its angle, in radians, makes them lie
  // differently.
  for (const Vec3& p : stones)
    scene_.Add({.mesh = &stone_, .material = &stoneMaterial_, .objectToWorld = Mat4::TRS(p, Quat::AxisAngle({1, 1, 0}, p.x), {1, 0.7f, 0.9f})});

  std::vector<ImageEffect> effects;
  // If any condition fails the list stays empty and the scene is drawn without the vignette.
  if (effect_ && graphics_.SupportsImageEffects() && vignette_.shader)
    effects.push_back([this](Graphics& g, TextureId source, RenderTarget destination) {
      g.Blit(source, destination, &vignette_);
    });
  RenderWithEffects(graphics_, view, scene_, target, effects);

  // The screen-space pass: after the camera's effects, over everything, nothing cleared.
  ui_.Clear();
  // The clear has to come first: BuildUi empties bars_, and the previous frame's items still point
  // at those meshes.
  BuildUi(size->width, size->height, seconds);
  graphics_.Render(CameraView::ScreenSpace(size->width, size->height), ui_, target);
}

}  // namespace crux::engine::gfx
