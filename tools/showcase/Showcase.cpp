#include "showcase/Showcase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "climb_screens/ClimbHud.h"
#include "common/Math.h"
#include "common/NumberText.h"
#include "effects/MatchScreen.h"
#include "effects/ScreenFilters.h"
#include "engine/audio/AudioSystem.h"
#include "rock/Procedural.h"
#include "locale/DescriptionLoader.h"
#include "locale/Locale.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Renderer.h"
#include "platform/Rendering.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "look/HudWidgets.h"
#include "look/SceneTextures.h"

namespace crux {

using namespace crux::gfx;

namespace {

constexpr float kSceneWidth = 5.9f;  // world units across the screen, whatever its aspect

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
    float top = baseY + 1.2f + std::sin(x * 0.9f) * 0.7f + std::sin(x * 2.3f + 1) * 0.3f + std::sin(x * 5.1f) * 0.1f;
    m.vertices.push_back({x, baseY - 20, z});
    m.vertices.push_back({x, top, z});
    m.colors.push_back(color);
    m.colors.push_back(haze);
  }
  std::vector<std::uint32_t> tris;
  for (std::uint32_t i = 0; i < n; ++i) {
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
  const Color dark{0.06f, 0.04f, 0.05f, strength}, clear{0.06f, 0.04f, 0.05f, 0};
  m.vertices.push_back({0, 0, 0});
  m.colors.push_back(dark);
  for (float ring : {0.5f, 1.0f})
    for (std::uint32_t i = 0; i < n; ++i) {
      float a = -2 * kPi * static_cast<float>(i) / static_cast<float>(n);  // clockwise from the camera
      m.vertices.push_back({std::cos(a) * rx * ring, std::sin(a) * ry * ring, 0});
      m.colors.push_back(ring < 1 ? dark : clear);
    }
  std::vector<std::uint32_t> tris;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t a = 1 + i, b = 1 + (i + 1) % n, c = a + n, d = b + n;
    tris.insert(tris.end(), {0, a, b, a, c, d, a, d, b});
  }
  m.SetTriangles(std::move(tris));
  return m;
}

// What the climber does to the HUD in a climb, played out: height and time counting in the
// game's number formats, health, the two grip rings running down and filling up; the pause
// button and "Back" stop the clock and start it again.
class ShowcaseHud : public Behaviour<ShowcaseHud> {
 public:
  Ref<ui::Text> meter, timer;
  Ref<ui::Image> health, leftGrip, rightGrip;

  void TogglePause() {
    paused_ = !paused_;
    time().SetTimeScale(paused_ ? 0.0f : 1.0f);
    log::Info(paused_ ? "showcase: paused" : "showcase: resumed");
  }

  void VisitRefs(RefVisitor& v) override { v(meter, timer, health, leftGrip, rightGrip); }

 protected:
  void Update() override {
    if (Input::GetActionDown("Back")) TogglePause();
    const float t = time().time();
    if (meter) meter->text = FormatHeight(3.0f + t * 0.37f);
    if (timer) timer->text = FormatRunTime(t);
    if (health) health->SetFillAmount(0.72f);
    // A hand's grip runs down while it holds and refills while it reaches.
    if (leftGrip) leftGrip->SetFillAmount(0.55f + 0.4f * std::cos(t * 0.8f));
    if (rightGrip) rightGrip->SetFillAmount(0.5f + 0.45f * std::sin(t * 1.7f + 1.2f));
  }

 private:
  bool paused_ = false;
};

// The game's own HUD, driven by ShowcaseHud, and over it a card with the heading in the player's
// language and a line in each of the eight, above the stick.
void BuildHud(Scene& scene, const ShowcaseTexts& texts, ShowcaseHud& driver) {
  const ClimbHud hud = BuildClimbHud(scene);
  driver.meter = hud.meter;
  driver.timer = hud.timer;
  driver.health = hud.healthBar;
  driver.leftGrip = hud.lhandMeter;
  driver.rightGrip = hud.rhandMeter;
  if (hud.pauseButton) hud.pauseButton->onClick.AddListener(driver, &ShowcaseHud::TogglePause);

  auto& owner = scene.CreateObject("LanguageArt").AddComponent<SceneTextures>();
  hudui::Builder b(scene, owner);
  GameObject& panel = b.Card(*hud.root, "LanguagePanel",
                             {.anchorMin = {0.5f, 0},
                              .anchorMax = {0.5f, 0},
                              .pivot = {0.5f, 0},
                              .anchoredPosition = {0, 540},
                              .sizeDelta = {1000, 300}},
                             hudui::DarkStyle(40));
  hudui::Builder::Label(panel, "Header", hudui::TopCentre({0, -16}, {920, 60}), 48, hudui::kCaption,
                        ui::TextAnchor::MiddleCenter, "tutorialHeader");
  std::string column[2];
  for (std::size_t n = 0; n < texts.lines.size(); ++n) column[n % 2] += (n >= 2 ? "\n" : "") + texts.lines[n];
  for (int c = 0; c < 2; ++c) {
    const float x = c == 0 ? 0.25f : 0.75f;
    ui::Text& lines = hudui::Builder::Label(
        panel, c == 0 ? "Left" : "Right",
        {.anchorMin = {x, 0}, .anchorMax = {x, 0}, .pivot = {0.5f, 0}, .anchoredPosition = {0, 20}, .sizeDelta = {460, 200}},
        40, hudui::kValue, ui::TextAnchor::MiddleCenter);
    lines.text = column[c];
  }
}

// Follows the climber up the rock; the screen fit is MatchScreen's.
class ShowcaseCamera : public Behaviour<ShowcaseCamera> {
 public:
  Ref<Transform> follow;
  void VisitRefs(RefVisitor& v) override { v(follow); }

 protected:
  void Update() override {
    if (follow) transform().SetPosition({0, follow->position().y + 1.2f, -20});
  }
};

// What the ragdoll's physics does in the game: moves the body parts. Here a reach and a push,
// and a lean the way the stick pulls.
class ShowcaseClimber : public Behaviour<ShowcaseClimber> {
 public:
  std::vector<Ref<Transform>> parts;
  std::vector<procedural::PartPose> rest;  // each part's rest pose, relative to the climber
  void VisitRefs(RefVisitor& v) override { v(parts); }

 protected:
  void Update() override {
    const float t = time().time();
    std::vector<procedural::PartPose> pose(rest);
    auto swing = [&](int part, Vec3 pivot, float degrees) {
      const Quat turn = Quat::AngleAxis(degrees, {0, 0, 1});
      pose[part] = {pivot + turn * (pose[part].position - pivot), turn * pose[part].rotation};
    };
    const float reach = 25 * std::sin(t * 1.7f);
    for (int part : {5, 6, 7}) swing(part, {0.19f, 1.44f, 0}, reach);
    for (int part : {6, 7}) swing(part, {0.40f, 1.62f, 0}, reach * 0.5f);
    for (int part : {9, 10, 11}) swing(part, {-0.1f, 0.9f, 0}, -10 + 8 * std::sin(t * 1.1f));
    const float lean = -18 * std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    const Quat body = Quat::AngleAxis(7 * std::sin(t) + lean, {0, 0, 1});
    for (std::size_t i = 0; i < parts.size() && i < pose.size(); ++i) {
      if (!parts[i]) continue;
      parts[i]->SetLocalPosition(body * pose[i].position);
      parts[i]->SetLocalRotation(body * pose[i].rotation);
    }
  }
};

}  // namespace

ShowcaseTexts LocalizedShowcaseTexts() {
  ShowcaseTexts t;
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
  meshObject("Sky", Gradient(-40, -2, 40, 9, 40, {0.99f, 0.86f, 0.66f, 1}, {0.30f, 0.52f, 0.82f, 1}), backdrop);
  meshObject("Hills", Hills(80, 2.2f, 30, {0.45f, 0.53f, 0.68f, 1}), backdrop);

  // 36 x 70 quads: about 5000 triangles, cells near square on the face.
  auto& assets = scene.CreateObject("Assets").AddComponent<SceneTextures>();
  auto rock = std::make_shared<Material>(shader("lit"));
  if (graphics) {
    Image grain = procedural::BuildRockTexture(256, 5);
    assets.textures.push_back(graphics->CreateTexture(
        {.width = grain.width, .height = grain.height, .filter = TextureFilter::Mipmapped, .wrap = TextureWrap::Repeat},
        grain.rgba));
    rock->set_mainTexture(assets.textures.back());
  }
  meshObject(
      "Rock",
      procedural::BuildRockFace({.width = 4.8f, .height = 12, .columns = 36, .rows = 70, .relief = 0.4f, .seed = 7}),
      rock, {0, -1, 0});

  auto stoneMaterial = std::make_shared<Material>(shader("lit"));
  stoneMaterial->set_color({0.75f, 0.72f, 0.70f, 1});
  Mesh stone = procedural::BuildCapsule(0.14f, 0.02f, 10, 8, {0.55f, 0.52f, 0.50f, 1});
  for (Vec3 p : {Vec3{-1.2f, 3.1f, -0.7f}, Vec3{1.4f, 7.3f, -0.8f}, Vec3{-0.6f, 8.4f, -0.75f}})
    meshObject("Stone", stone, stoneMaterial, p, Quat::AngleAxis(p.x * 57, {1, 1, 0}), {1, 0.7f, 0.9f});

  // The climber: a skinned body over fifteen part objects, as the ragdoll's bodies will be.
  GameObject& climber = scene.CreateObject(ObjectDef{.name = "Climber", .position = {0.15f, 5.0f, -1.25f}});
  procedural::ClimberBody body = procedural::BuildClimberBody();
  auto& animation = climber.AddComponent<ShowcaseClimber>();
  auto& skin = climber.AddComponent<SkinnedMeshRenderer>();
  for (int p = 0; p < kBodyPartCount; ++p) {
    GameObject& part = scene.CreateObject(ObjectDef{
        .name = std::string(BodyPartName(static_cast<BodyPart>(p))), .layer = 8, .parent = &climber.transform()});
    skin.bones.emplace_back(part.transform());
    animation.parts.emplace_back(part.transform());
  }
  animation.rest = body.restParts;
  // The climber's shadow on the rock, thrown down and right by the light from the upper left.
  // Drawn over the rock like a decal, after it and before the climber, without depth.
  auto shadow = std::make_shared<Material>(shader("unlit"));
  shadow->blend = BlendMode::Alpha;
  shadow->depthTest = shadow->depthWrite = false;
  shadow->cull = CullMode::None;
  shadow->renderQueue = queue::kOpaque + 1;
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
  camera.farClipPlane = 100;
  camera.backgroundColor = {0.30f, 0.52f, 0.82f, 1};
  // An old lens, gently: the bulge barely shows, the warmth and the dark corners do.
  auto& lens = cameraObject.AddComponent<Filter_Vintage>();
  lens.SCShader = shader("filter_vintage");
  lens.Distortion = 0.35f;
  auto& fit = cameraObject.AddComponent<MatchScreen>();
  fit.cam = camera;
  fit.sceneWidth = kSceneWidth;
  cameraObject.AddComponent<ShowcaseCamera>().follow = climber.transform();

  // Dust and pebbles kicked off the rock by the pushing foot, again every few seconds.
  const Vec3 foot = Vec3{0.15f, 5.0f, -1.25f} + body.restPose[14].TransformPoint({}) + Vec3{0.05f, -0.05f, -0.25f};
  GameObject& pebbles = scene.CreateObject(
      ObjectDef{.name = "FootPebbles", .position = foot, .rotation = Quat::AngleAxis(100, {1, 0, 0})});
  auto& stones = pebbles.AddComponent<ParticleSystem>();
  stones.main = {.duration = 3.2f,
                 .startLifetime = {1.4f, 2.0f},
                 .startSpeed = {0.5f, 1.4f},
                 .startSize = {0.08f, 0.16f},
                 .startColor = {Color{0.62f, 0.56f, 0.5f, 1}, Color{0.88f, 0.82f, 0.74f, 1}},
                 .gravityModifier = 0.3f,
                 .simulationSpace = ParticleSimulationSpace::World};
  stones.emission = {.rateOverTime = 0, .bursts = {{.time = 0.35f, .count = 18}}};
  stones.shape = {.shapeType = ParticleShape::Cone, .radius = 0.08f, .angle = 55};
  stones.rendering.sprite = ParticleSprite::Pebble;
  GameObject& dustObject =
      scene.CreateObject(ObjectDef{.name = "FootDust", .position = foot, .rotation = Quat::AngleAxis(100, {1, 0, 0})});
  auto& dust = dustObject.AddComponent<ParticleSystem>();
  dust.main = {.duration = 3.2f,
               .startLifetime = {1.6f, 2.6f},
               .startSpeed = {0.15f, 0.6f},
               .startSize = {0.3f, 0.6f},
               .startColor = {Color{0.9f, 0.82f, 0.7f, 0.75f}, Color{0.97f, 0.93f, 0.85f, 0.55f}},
               .gravityModifier = -0.01f,
               .simulationSpace = ParticleSimulationSpace::World};
  dust.emission = {.rateOverTime = 0, .bursts = {{.time = 0.1f, .count = 12}}};
  dust.shape = {.shapeType = ParticleShape::Cone, .radius = 0.12f, .angle = 70};
  dust.sizeOverLifetime = {.enabled = true, .start = 0.6f, .end = 1.7f};
  dust.colorOverLifetime = {.enabled = true, .start = {1, 1, 1, 1}, .end = {1, 1, 1, 0}};

  // The nature loop of the rock, through the nature mixer that the volume slider drives.
  GameObject& natureObject = scene.CreateObject("Nature");
  auto& nature = natureObject.AddComponent<AudioSource>();
  nature.clip = AudioClip::Load(files::ContentPath() + "/sounds/nature_loop.wav");
  nature.loop = true;
  nature.volume = 0.6f;
  if (auto* audio = scene.engine().GetSystem<engine::audio::AudioSystem>())
    nature.outputAudioMixerGroup = audio->FindGroup("nature");

  GameObject& hudObject = scene.CreateObject("HudDriver");
  auto& hud = hudObject.AddComponent<ShowcaseHud>();
  BuildHud(scene, texts, hud);
}

}  // namespace crux
