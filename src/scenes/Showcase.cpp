/*
 * Builds a display scene that moves without physics or input: sky, hills, a rock face with stones,
 * a skinned climber, a camera and a HUD. BuildShowcase makes the objects once, and three
 * behaviours then animate them from the clock. ShowcaseClimber poses the body parts that serve as
 * the skin's bones, ShowcaseCamera keeps the climber in view, and ShowcaseHud lists its bars and
 * labels anew for each overlay pass. The texts are gathered beforehand by LocalizedShowcaseTexts,
 * which switches the global language while it runs.
 */
#include "scenes/Showcase.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/gfx/Procedural.h"
#include "locale/Locale.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/Rendering.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "scenes/SceneTextures.h"

namespace crux {

using namespace crux::gfx;

namespace {

constexpr float kSceneWidth = 5.9f;  // world units across the screen, whatever its aspect

// The corners go round from the lower left, so the first two take the bottom colour and the last
// two the top. The triangles wind clockwise as seen from the camera on the -z side.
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
  Color haze{color.r * 1.15f, color.g * 1.12f, color.b * 1.08f, 1};
  for (int i = 0; i <= n; ++i) {
    float x = -width * 0.5f + width * static_cast<float>(i) / n;
    // The three sines add up to at most 1.1, so the crest stays between 0.1 and 2.3 above baseY.
    float top = baseY + 1.2f + std::sin(x * 0.9f) * 0.7f + std::sin(x * 2.3f + 1) * 0.3f + std::sin(x * 5.1f) * 0.1f;
    // The strip reaches 20 units down, to keep its lower edge out of the picture.
    m.vertices.push_back({x, baseY - 20, z});
    m.vertices.push_back({x, top, z});
    m.colors.push_back(color);
    m.colors.push_back(haze);
  }
  std::vector<std::uint32_t> tris;
  for (std::uint32_t i = 0; i < n; ++i) {
    // Vertices come in pairs, bottom then top, so quad 3 uses vertices 6 to 9. The loop above adds
    // one pair more than there are quads.
    std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    tris.insert(tris.end(), {b0, t0, t1, b0, t1, b1});
  }
  m.SetTriangles(std::move(tris));
  return m;
}

// A soft dark oval, even in the middle and fading out over its outer half: a shadow cast on
// the rock.
Mesh Blob(float rx, float ry, float strength) {
  Mesh m;
  const std::uint32_t n = 32;
  // Both colours share the same red, green and blue, so only the alpha changes across the fade.
  const Color dark{0.06f, 0.04f, 0.05f, strength}, clear{0.06f, 0.04f, 0.05f, 0};
  m.vertices.push_back({0, 0, 0});
  m.colors.push_back(dark);
  for (float ring : {0.5f, 1.0f})
    for (std::uint32_t i = 0; i < n; ++i) {
      float a = -2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);  // clockwise from the camera
      m.vertices.push_back({std::cos(a) * rx * ring, std::sin(a) * ry * ring, 0});
      m.colors.push_back(ring < 1 ? dark : clear);
    }
  std::vector<std::uint32_t> tris;
  for (std::uint32_t i = 0; i < n; ++i) {
    // Vertex 0 is the centre, 1 to 32 the inner ring and 33 to 64 the outer. The modulo closes the
    // ring: for i = 31, a is 32, b is 1, c is 64 and d is 33. Each step adds one triangle of the
    // even middle and two of the fading rim.
    std::uint32_t a = 1 + i, b = 1 + (i + 1) % n, c = a + n, d = b + n;
    tris.insert(tris.end(), {0, a, b, a, c, d, a, d, b});
  }
  m.SetTriangles(std::move(tris));
  return m;
}

// Without a depth test the HUD is not hidden by anything in the scene, whatever its distance.
MaterialRef UiMaterial(ShaderId shader) {
  auto m = std::make_shared<Material>(shader);
  m->MakeTransparent();
  m->cull = CullMode::None;
  m->depthTest = false;
  return m;
}

// Keeps the orthographic camera showing kSceneWidth units across, and follows the climber.
class ShowcaseCamera : public Behaviour<ShowcaseCamera> {
 public:
  Ref<Transform> follow;
  void VisitRefs(RefVisitor& v) override { v(follow); }

 protected:
  void Update() override {
    auto* camera = GetComponent<Camera>();
    auto size = camera ? camera->TargetSize() : std::nullopt;
    // orthographicSize is half the visible height, so it follows from the width: a 540 x 960
    // target gives about 5.24. A missing size or zero width leaves the last value standing.
    if (size && size->width > 0) camera->orthographicSize = kSceneWidth * size->height / size->width * 0.5f;
    // Follows the height only; x stays at 0, so the rock face stays centred.
    if (follow) transform().SetPosition({0, follow->position().y + 1.2f, -20});
  }
};

// What the ragdoll's physics does in the game: moves the body parts. Here a reach and a push.
class ShowcaseClimber : public Behaviour<ShowcaseClimber> {
 public:
  // Runs in the same order as rest, and the indices in Update count on the order of kPartNames in
  // BuildShowcase.
  std::vector<Ref<Transform>> parts;
  std::vector<Mat4> rest;  // each part's rest pose, relative to the climber
  void VisitRefs(RefVisitor& v) override { v(parts); }

 protected:
  void Update() override {
    float t = time().time();
    // Starts from the rest pose each frame, so the swings are absolute angles and no error adds
    // up.
    std::vector<Mat4> pose(rest);
    // Turns one part about a point: the pivot is moved to the origin, the turn is made, and the
    // pivot is moved back. Multiplying from the left applies this in the climber's space, after
    // the part's own pose.
    auto swing = [&](int part, Vec3 pivot, float degrees) {
      pose[part] = Mat4::Translation(pivot) * Mat4::Rotation(Quat::AngleAxis(degrees, {0, 0, 1})) *
                   Mat4::Translation(-pivot) * pose[part];
    };
    // Up to 25 degrees either way. Parts 5 to 7 are the right arm, and 9 to 11 the left leg, which
    // swings between -18 and -2 degrees.
    float reach = 25 * std::sin(t * 1.7f);
    for (int part : {5, 6, 7}) swing(part, {0.19f, 1.44f, 0}, reach);
    for (int part : {6, 7}) swing(part, {0.40f, 1.62f, 0}, reach * 0.5f);
    for (int part : {9, 10, 11}) swing(part, {-0.1f, 0.9f, 0}, -10 + 8 * std::sin(t * 1.1f));
    // Applied last and to each part, so the whole figure sways together by up to 7 degrees about
    // the climber's origin. The climber object itself does not move.
    Mat4 body = Mat4::Rotation(Quat::AngleAxis(7 * std::sin(t), {0, 0, 1}));
    for (std::size_t i = 0; i < parts.size() && i < pose.size(); ++i) {
      if (!parts[i]) continue;
      Mat4 m = body * pose[i];
      // The transformed origin is the matrix's translation, which is the part's position.
      parts[i]->SetLocalPosition(m.TransformPoint({}));
      parts[i]->SetLocalRotation(RotationOf(m));
    }
  }

 private:
  // Divides by a value taken from the trace or from the largest diagonal entry, so that the
  // divisor never comes near zero. The identity has trace 3, which gives s = 4 and w = 1. A half
  // turn about z has the diagonal -1, -1, 1 and trace -1; it takes the last branch, where s is 4
  // and z is 1.
  static Quat RotationOf(const Mat4& m) {
    // Rotation matrix to quaternion (the matrix has no scale).
    float trace = m.At(0, 0) + m.At(1, 1) + m.At(2, 2);
    Quat q;
    if (trace > 0) {
      float s = std::sqrt(trace + 1) * 2;
      q = {(m.At(2, 1) - m.At(1, 2)) / s, (m.At(0, 2) - m.At(2, 0)) / s, (m.At(1, 0) - m.At(0, 1)) / s, 0.25f * s};
    } else if (m.At(0, 0) > m.At(1, 1) && m.At(0, 0) > m.At(2, 2)) {
      float s = std::sqrt(1 + m.At(0, 0) - m.At(1, 1) - m.At(2, 2)) * 2;
      q = {0.25f * s, (m.At(0, 1) + m.At(1, 0)) / s, (m.At(0, 2) + m.At(2, 0)) / s, (m.At(2, 1) - m.At(1, 2)) / s};
    } else if (m.At(1, 1) > m.At(2, 2)) {
      float s = std::sqrt(1 + m.At(1, 1) - m.At(0, 0) - m.At(2, 2)) * 2;
      q = {(m.At(0, 1) + m.At(1, 0)) / s, 0.25f * s, (m.At(1, 2) + m.At(2, 1)) / s, (m.At(0, 2) - m.At(2, 0)) / s};
    } else {
      float s = std::sqrt(1 + m.At(2, 2) - m.At(0, 0) - m.At(1, 1)) * 2;
      q = {(m.At(0, 2) + m.At(2, 0)) / s, (m.At(1, 2) + m.At(2, 1)) / s, 0.25f * s, (m.At(1, 0) - m.At(0, 1)) / s};
    }
    // Takes out the rounding left in the matrix products, so that the result has length 1.
    return Normalized(q);
  }
};

// The HUD: height and time, health and grip bars, a panel with a line in every language.
class ShowcaseHud : public Behaviour<ShowcaseHud>, public Overlay {
 public:
  ShowcaseTexts texts;

 protected:
  // Paired with OnDisable, so the overlay is listed only while this component is enabled.
  void OnEnable() override { AddOverlay(engine(), *this); }
  void OnDisable() override { RemoveOverlay(engine(), *this); }

 public:
  // Lays out the whole HUD in pixels, with y counted from the bottom of the screen. Bars and
  // labels are kept between calls and matched by the order in which they are asked for, so a new
  // one simply takes the next slot.
  void AddOverlayDraws(DrawList& list, TextureSize screen) override {
    Graphics* graphics = GetGraphics(engine());
    TextSystem* text = GetText(engine());
    if (!graphics || !text) return;
    // At a height of 1920 this is 2, so a margin of 20 becomes 40 pixels.
    float s = static_cast<float>(screen.height) / 960.0f;  // laid out for 960 pixels of height
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    float t = time().time();

    // Bars: one white quad, placed and tinted per bar.
    if (!quad_) quad_ = std::make_shared<Mesh>(Gradient(0, 0, 1, 1, 0, {1, 1, 1, 1}, {1, 1, 1, 1}));
    std::size_t b = 0;
    auto bar = [&](float x0, float y0, float x1, float y1, Color c) {
      // A slot is made the first time it is needed and used again afterwards. The draw list gets
      // plain pointers, so the material must live on in a member; it sits behind a shared pointer
      // and stays put when bars_ grows.
      if (bars_.size() <= b) bars_.push_back({UiMaterial(graphics->FindShader("unlit")), {}});
      Bar& bar = bars_[b++];
      bar.material->set_color(c);
      // Scales the unit quad to the bar's size first, then moves its lower left corner to (x0,
      // y0).
      bar.place = Mat4::Translation({x0, y0, 0}) * Mat4::Scale({x1 - x0, y1 - y0, 1});
      list.Add({.mesh = quad_.get(), .material = bar.material.get(), .objectToWorld = bar.place});
    };
    float health = 0.72f, grip = 0.5f + 0.5f * std::cos(t * 0.8f);
    bar(0, h - 118 * s, w, h, {0.05f, 0.07f, 0.11f, 0.55f});
    bar(20 * s, h - 104 * s, 220 * s, h - 88 * s, {0.1f, 0.1f, 0.1f, 0.7f});
    // The fill lies 2 units inside its 200-unit track, which leaves 196 for a full bar; 0.72 fills
    // about 141 of them.
    bar(22 * s, h - 102 * s, 22 * s + 196 * s * health, h - 90 * s, {0.86f, 0.2f, 0.18f, 1});
    bar(w - 220 * s, h - 104 * s, w - 20 * s, h - 88 * s, {0.1f, 0.1f, 0.1f, 0.7f});
    bar(w - 218 * s, h - 102 * s, w - 218 * s + 196 * s * grip, h - 90 * s, {0.35f, 0.8f, 0.45f, 1});
    bar(0, 0, w, 250 * s, {0.05f, 0.07f, 0.11f, 0.6f});

    char metres[32], clock[32];
    std::snprintf(metres, sizeof metres, "%.2fm", static_cast<double>(3.0f + t * 0.37f));
    // Hundredths of a second, split into minutes, seconds and the rest: 75.5 s is 7550 and reads
    // 01:15.50. The minutes start again at 0 after 99.
    int hundredths = static_cast<int>(t * 100);
    std::snprintf(clock, sizeof clock, "%02d:%02d.%02d", hundredths / 6000 % 100, hundredths / 100 % 60,
                  hundredths % 100);
    Color white{1, 1, 1, 1}, gold{1.0f, 0.84f, 0.3f, 1}, soft{0.8f, 0.85f, 0.92f, 1};
    auto px = [&](float v) { return static_cast<int>(v * s); };
    std::size_t i = 0;
    auto label = [&](const std::string& str, TextRect rect, TextStyle style) {
      // Labels are held by shared pointer because the draw list points at the mesh inside each
      // one; growing labels_ must not move a label already listed.
      if (labels_.size() <= i) labels_.push_back(std::make_shared<Label>());
      Label& l = *labels_[i++];
      l.label.Set(str, style, rect);
      if (!l.material) l.material = UiMaterial(graphics->FindShader("unlit"));
      // Set on each call, as Update hands back the texture that holds the label's current text.
      l.material->set_mainTexture(l.label.Update(*text));
      // The higher sorting order puts the text over the bars, which are listed without one.
      list.Add({.mesh = &l.label.mesh(), .material = l.material.get(), .sortingOrder = 10});
    };
    label(texts.height, {20 * s, h - 40 * s, 200 * s, 30 * s}, {.fontSize = px(22), .color = soft});
    label(metres, {20 * s, h - 84 * s, 240 * s, 46 * s}, {.fontSize = px(42), .color = gold});
    label(texts.time, {w - 220 * s, h - 40 * s, 200 * s, 30 * s},
          {.fontSize = px(22), .anchor = TextAnchor::UpperRight, .color = soft});
    label(clock, {w - 260 * s, h - 84 * s, 240 * s, 46 * s},
          {.fontSize = px(42), .anchor = TextAnchor::UpperRight, .color = white});
    label(texts.health, {20 * s, h - 116 * s, 200 * s, 14 * s}, {.fontSize = px(13), .color = soft});
    label(texts.grip, {w - 220 * s, h - 116 * s, 200 * s, 14 * s},
          {.fontSize = px(13), .anchor = TextAnchor::UpperRight, .color = soft});
    label(texts.header, {20 * s, 205 * s, w - 40 * s, 36 * s},
          {.bestFit = true, .minSize = px(14), .maxSize = px(30), .anchor = TextAnchor::MiddleCenter, .color = gold});
    // Two columns of languages, each shrunk to fit its half of the panel.
    std::string column[2];
    // Even lines go left and odd ones right. The line break comes before each line from the third
    // on, so neither column begins with an empty row.
    for (std::size_t n = 0; n < texts.lines.size(); ++n) column[n % 2] += (n >= 2 ? "\n" : "") + texts.lines[n];
    for (int c = 0; c < 2; ++c)
      label(column[c], {c == 0 ? 20 * s : w * 0.5f + 10 * s, 15 * s, w * 0.5f - 30 * s, 185 * s},
            {.bestFit = true,
             .minSize = px(9),
             .maxSize = px(28),
             .anchor = TextAnchor::MiddleCenter,
             .color = white,
             .wrap = false});
  }

 private:
  struct Label {
    TextLabel label;
    MaterialRef material;
  };
  struct Bar {
    MaterialRef material;
    Mat4 place;
  };
  std::vector<std::shared_ptr<Label>> labels_;
  std::vector<Bar> bars_;
  MeshRef quad_;
};

}  // namespace

// The HUD words are read first, in the language in force. The win header is then read once in each
// of the eight languages.
ShowcaseTexts LocalizedShowcaseTexts() {
  ShowcaseTexts t;
  t.height = Locale::GetDescription("hudHeight");
  t.time = Locale::GetDescription("hudTime");
  t.health = Locale::GetDescription("hudHealth");
  t.grip = Locale::GetDescription("hudGrip");
  t.header = Locale::GetDescription("tutorialHeader");
  // SetLocale changes the language for the whole program, so the one in force is noted here and
  // put back after the loop.
  Lang current = Locale::currentLanguage;
  for (Lang lang : {Lang::EN, Lang::RU, Lang::DE, Lang::FR, Lang::IT, Lang::ES, Lang::PT, Lang::CN}) {
    Locale::SetLocale(lang);
    t.lines.push_back(Locale::GetDescription("winHeader"));
  }
  Locale::SetLocale(current);
  return t;
}

void BuildShowcase(Scene& scene, const ShowcaseTexts& texts) {
  Graphics* graphics = GetGraphics(scene.engine());
  // Gives an empty shader id without graphics, so the objects can be built all the same.
  auto shader = [&](const char* name) { return graphics ? graphics->FindShader(name) : ShaderId{}; };
  auto meshObject = [&](const char* name, Mesh mesh, MaterialRef material, Vec3 at = {}, Quat rotation = {},
                        Vec3 scale = {1, 1, 1}) -> GameObject& {
    GameObject& o = scene.CreateObject(ObjectDef{.name = name, .position = at, .rotation = rotation, .scale = scale});
    o.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(std::move(mesh));
    o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    return o;
  };

  auto backdrop = std::make_shared<Material>(shader("unlit"));
  backdrop->cull = CullMode::None;
  backdrop->depthWrite = false;
  backdrop->renderQueue = queue::kOpaque - 100;  // behind everything, drawn first
  meshObject("Sky", Gradient(-40, 1, 40, 13, 40, {0.99f, 0.86f, 0.66f, 1}, {0.30f, 0.52f, 0.82f, 1}), backdrop);
  meshObject("Hills", Hills(80, 2.2f, 30, {0.45f, 0.53f, 0.68f, 1}), backdrop);

  // 36 x 70 quads: about 5000 triangles, cells near square on the face.
  auto& assets = scene.CreateObject("Assets").AddComponent<SceneTextures>();
  auto rock = std::make_shared<Material>(shader("lit"));
  if (graphics) {
    Image grain = engine::gfx::BuildRockTexture(256, 5);
    assets.textures.push_back(graphics->CreateTexture(
        {.width = grain.width, .height = grain.height, .filter = TextureFilter::Mipmapped, .wrap = TextureWrap::Repeat},
        grain.rgba));
    rock->set_mainTexture(assets.textures.back());
  }
  meshObject(
      "Rock",
      engine::gfx::BuildRockFace({.width = 4.8f, .height = 12, .columns = 36, .rows = 70, .relief = 0.4f, .seed = 7}),
      rock, {0, -1, 0});

  auto stoneMaterial = std::make_shared<Material>(shader("lit"));
  stoneMaterial->set_color({0.75f, 0.72f, 0.70f, 1});
  Mesh stone = engine::gfx::BuildCapsule(0.14f, 0.02f, 10, 8, {0.55f, 0.52f, 0.50f, 1});
  // Each stone gets its own copy of the mesh, since meshObject moves what it is given. The turn is
  // the stone's x times 57 degrees, about -68, 80 and -34, so the copies do not look alike.
  for (Vec3 p : {Vec3{-1.2f, 3.1f, -0.7f}, Vec3{1.4f, 7.3f, -0.8f}, Vec3{-0.6f, 8.4f, -0.75f}})
    meshObject("Stone", stone, stoneMaterial, p, Quat::AngleAxis(p.x * 57, {1, 1, 0}), {1, 0.7f, 0.9f});

  // The climber: a skinned body over fifteen part objects, as the ragdoll's bodies will be.
  GameObject& climber = scene.CreateObject(ObjectDef{.name = "Climber", .position = {0.15f, 5.0f, -1.25f}});
  engine::gfx::ClimberBody body = engine::gfx::BuildClimberBody();
  // The order must match the body's rest poses and skin, as a part's position in this list is its
  // bone index.
  static const char* kPartNames[engine::gfx::kBodyParts] = {"Pelvis",    "Spine",    "LUpperArm", "LForeArm", "LHand",
                                                            "RUpperArm", "RForeArm", "RHand",     "Head",     "LThing",
                                                            "LCalf",     "LFoot",    "RThing",    "RCalf",    "RFoot"};
  auto& animation = climber.AddComponent<ShowcaseClimber>();
  auto& skin = climber.AddComponent<SkinnedMeshRenderer>();
  // Bones and animated parts are filled in the same pass, so index p means the same body part in
  // both.
  for (int p = 0; p < engine::gfx::kBodyParts; ++p) {
    GameObject& part = scene.CreateObject(ObjectDef{.name = kPartNames[p], .layer = 8, .parent = &climber.transform()});
    skin.bones.emplace_back(part.transform());
    animation.parts.emplace_back(part.transform());
  }
  animation.rest = body.restPose;
  // The climber's shadow on the rock, thrown down and right by the light from the upper left.
  // Drawn over the rock like a decal, after it and before the climber, without depth.
  auto shadow = std::make_shared<Material>(shader("unlit"));
  shadow->blend = BlendMode::Alpha;
  // The shadow neither tests nor writes depth, so only its queue places it: after the rock at
  // kOpaque and before the climber at kOpaque + 2. With the climber drawn earlier, the shadow
  // would darken the body too.
  shadow->depthTest = shadow->depthWrite = false;
  shadow->cull = CullMode::None;
  shadow->renderQueue = queue::kOpaque + 1;
  // A child of the climber object and not of a part, so it goes where the climber goes but does
  // not sway with the limbs.
  GameObject& shade =
      scene.CreateObject(ObjectDef{.name = "Shadow", .parent = &climber.transform(), .position = {0.3f, 0.8f, 0.14f}});
  shade.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(Blob(0.7f, 1.15f, 0.55f));
  shade.AddComponent<MeshRenderer>().SetMaterial(shadow);
  skin.sharedMesh = std::make_shared<Mesh>(std::move(body.mesh));
  skin.material = std::make_shared<Material>(shader("lit"));
  skin.material->SetFloat("_RimStrength", 0.9f);
  skin.material->renderQueue = queue::kOpaque + 2;  // over its shadow

  GameObject& cameraObject = scene.CreateObject(ObjectDef{.name = "Main Camera", .tag = "MainCamera"});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.orthographic = true;
  // The camera stands at z -20 and the sky at 40, so the far plane has to reach more than 60
  // units.
  camera.farClipPlane = 100;
  camera.backgroundColor = {0.30f, 0.52f, 0.82f, 1};
  if (graphics && graphics->SupportsImageEffects()) {
    auto vignette = std::make_shared<Material>(shader("vignette"));
    vignette->SetFloat("_Strength", 0.8f);
    camera.postEffects.push_back(vignette);
  }
  // No position is given to the camera object here; ShowcaseCamera sets it on each update from the
  // climber's transform.
  cameraObject.AddComponent<ShowcaseCamera>().follow = climber.transform();
  cameraObject.AddComponent<ShowcaseHud>().texts = texts;
}

}  // namespace crux
