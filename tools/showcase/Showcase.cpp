#include "showcase/Showcase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "effects/ScreenFilters.h"
#include "engine/audio/AudioSystem.h"
#include "rock/Procedural.h"
#include "locale/DescriptionLoader.h"
#include "locale/Locale.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GamepadStickTarget.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Renderer.h"
#include "platform/Rendering.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UI.h"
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
      float a = -2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);  // clockwise from the camera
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

// Pictures for the interface, drawn here: white shapes whose alpha is their coverage, tinted by
// the images that show them. `distance` is signed, in pixels, negative inside; rows go from the
// top.
gfx::Image Shape(int w, int h, const std::function<float(float x, float y)>& distance) {
  gfx::Image image{.width = w, .height = h, .rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float coverage =
          std::clamp(0.5f - distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
    }
  return image;
}

float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
  const float qx = std::abs(x - cx) - (halfW - radius), qy = std::abs(y - cy) - (halfH - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct HudPictures {
  ui::Sprite bar, panel, disc, ring, boot;
};

HudPictures MakeHudPictures(Graphics* graphics, std::vector<TextureId>& owned) {
  HudPictures p;
  if (!graphics) return p;
  auto sprite = [&](const gfx::Image& image) {
    owned.push_back(graphics->CreateTexture({.width = image.width, .height = image.height}, image.rgba));
    return ui::Sprite{.texture = owned.back(),
                      .pixelSize = {static_cast<float>(image.width), static_cast<float>(image.height)}};
  };
  p.bar = sprite(Shape(256, 32, [](float x, float y) { return RoundedBox(x, y, 128, 16, 127, 15, 15); }));
  p.panel = sprite(Shape(256, 256, [](float x, float y) { return RoundedBox(x, y, 128, 128, 127, 127, 28); }));
  p.disc = sprite(Shape(128, 128, [](float x, float y) { return std::hypot(x - 64, y - 64) - 63; }));
  p.ring = sprite(Shape(128, 128, [](float x, float y) { return std::abs(std::hypot(x - 64, y - 64) - 54) - 9; }));
  // A climbing shoe seen from the side: the cuff, the foot and its rounded toe, a sole under it.
  p.boot = sprite(Shape(64, 64, [](float x, float y) {
    const float cuff = RoundedBox(x, y, 22, 26, 11, 16, 7);
    const float foot = RoundedBox(x, y, 32, 40, 24, 9, 9);
    const float toe = std::hypot(x - 48, y - 40) - 10;
    const float sole = RoundedBox(x, y, 33, 51, 26, 3.5f, 3.5f);
    return std::min({cuff, foot, toe, sole});
  }));
  return p;
}

// The on-screen stick of the showcase: the knob follows a finger (or a gamepad's pointer) within
// its range and springs back on release; the climber leans with it.
class ShowcaseStick : public Behaviour<ShowcaseStick>, public ui::PointerHandler {
 public:
  Ref<ui::RectTransform> knob;
  float movementRange = 56;  // canvas units

  ui::Vec2 aim() const { return aim_; }

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  float DragThreshold() const override { return 0; }
  void OnPointerDown(const ui::PointerEvent& e) override { MoveTo(e.position); }
  void OnDrag(const ui::PointerEvent& e) override { MoveTo(e.position); }
  void OnPointerUp(const ui::PointerEvent&) override {
    aim_ = {};
    if (knob) knob->SetAnchoredPosition({});
  }
  void VisitRefs(RefVisitor& v) override { v(knob); }

 private:
  void MoveTo(ui::Vec2 screen) {
    ui::RectTransform* area = knob ? knob->parentRect() : nullptr;
    if (!area) return;
    // From the middle of the area, where the knob rests, whatever the area's pivot.
    ui::Vec2 offset = area->ScreenToLocal(screen) - area->localRect().center();
    const float length = ui::Length(offset);
    if (length > movementRange) offset = offset * (movementRange / length);
    knob->SetAnchoredPosition(offset);
    aim_ = offset * (1.0f / movementRange);
  }
  ui::Vec2 aim_{};
};

// The HUD as the climb would drive it: height and time counting, health, two grip meters running
// down and filling up, the feet lit while they stand, and a pause (button or "Back") that stops
// the clock and opens the pause panel with the nature volume.
class ShowcaseHud : public Behaviour<ShowcaseHud> {
 public:
  std::vector<Ref<ui::Text>> heightTexts, timeTexts;  // the value and its shadow
  Ref<ui::Image> health, leftGrip, rightGrip, leftFoot, rightFoot;
  Ref<GameObject> pausePanel;
  Ref<AudioSource> nature;

  void TogglePause() {
    paused_ = !paused_;
    time().SetTimeScale(paused_ ? 0.0f : 1.0f);
    if (pausePanel) pausePanel->SetActive(paused_);
    log::Info(paused_ ? "showcase: paused" : "showcase: resumed");
  }
  void SetNatureVolume(float volume) {
    if (nature) nature->volume = volume;
    log::Info("showcase: nature volume " + std::to_string(static_cast<int>(std::lround(volume * 100))) + "%");
  }

  void VisitRefs(RefVisitor& v) override {
    v(heightTexts, timeTexts);
    v(health, leftGrip, rightGrip, leftFoot, rightFoot);
    v(pausePanel, nature);
  }

 protected:
  void Update() override {
    if (Input::GetActionDown("Back")) TogglePause();
    const float t = time().time();
    char metres[32], clock[32];
    std::snprintf(metres, sizeof metres, "%.2fm", static_cast<double>(3.0f + t * 0.37f));
    const int hundredths = static_cast<int>(t * 100);
    std::snprintf(clock, sizeof clock, "%02d:%02d.%02d", hundredths / 6000 % 100, hundredths / 100 % 60,
                  hundredths % 100);
    for (auto& text : heightTexts)
      if (text) text->text = metres;
    for (auto& text : timeTexts)
      if (text) text->text = clock;
    if (health) health->SetFillAmount(0.72f);
    // A hand's grip runs down while it holds and refills while it reaches.
    if (leftGrip) leftGrip->SetFillAmount(0.55f + 0.4f * std::cos(t * 0.8f));
    if (rightGrip) rightGrip->SetFillAmount(0.5f + 0.45f * std::sin(t * 1.7f + 1.2f));
    // The legs swing as ShowcaseClimber moves them: the left one leaves the rock on the upswing.
    const ui::Color standing{0.55f, 0.9f, 0.45f, 1}, off{0.55f, 0.58f, 0.62f, 0.7f};
    if (leftFoot) leftFoot->color = std::sin(t * 1.1f) < 0.4f ? standing : off;
    if (rightFoot) rightFoot->color = standing;
  }

 private:
  bool paused_ = false;
};

// Layout helpers, in the canvas's units (designed at 540 x 960).
ui::RectSpec At(ui::Vec2 anchor, ui::Vec2 position, ui::Vec2 size, ui::Vec2 pivot = {0.5f, 0.5f}) {
  return {.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .anchoredPosition = position, .sizeDelta = size};
}

ui::Image& Picture(GameObject& o, const ui::Sprite& sprite, ui::Color color, bool catches = false) {
  auto& image = o.AddComponent<ui::Image>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = catches;
  return image;
}

struct TextLook {
  int size = 20;
  ui::Color color{1, 1, 1, 1};
  ui::TextAnchor alignment = ui::TextAnchor::MiddleLeft;
  bool bestFit = false;
  int minSize = 10;
  bool shadow = true;
};

// A label with a soft drop shadow under it, showing a description code (through the loader,
// so it follows the language) or fixed text. Returns the label and its shadow.
std::vector<Ref<ui::Text>> Label(GameObject& parent, const char* name, const ui::RectSpec& rect,
                                 const std::string& code, const std::string& fixed, const TextLook& look) {
  std::vector<Ref<ui::Text>> made;
  auto one = [&](const char* objectName, ui::Vec2 nudge, ui::Color color) {
    ui::RectSpec place = rect;
    place.anchoredPosition = place.anchoredPosition + nudge;
    GameObject& o = ui::AddElement(parent, objectName, place);
    auto& text = o.AddComponent<ui::Text>();
    text.text = fixed;
    text.fontSize = look.size;
    text.color = color;
    text.alignment = look.alignment;
    text.raycastTarget = false;
    text.resizeTextForBestFit = look.bestFit;
    text.resizeTextMinSize = look.minSize;
    text.resizeTextMaxSize = look.size;
    text.wrap = false;
    if (!code.empty()) o.AddComponent<DescriptionLoader>().descriptionCode = code;
    made.emplace_back(text);
  };
  if (look.shadow) one((std::string(name) + "Shadow").c_str(), {1.5f, -1.5f}, {0, 0, 0, 0.55f * look.color.a});
  one(name, {}, look.color);
  return made;
}

void BuildHud(Scene& scene, const ShowcaseTexts& texts, const HudPictures& pictures, ShowcaseHud& hud,
              ShowcaseStick*& stickOut) {
  GameObject& root = scene.CreateObject("HUD");
  root.AddComponent<ui::Canvas>();
  auto& scaler = root.AddComponent<ui::CanvasScaler>();
  scaler.referenceResolution = {540, 960};
  scaler.SetMatchWidthOrHeight(0.5f);

  const ui::Color soft{0.82f, 0.87f, 0.93f, 1}, gold{1.0f, 0.84f, 0.3f, 1}, white{1, 1, 1, 1};
  const ui::Color glass{0.05f, 0.07f, 0.11f, 0.55f};
  const ui::Vec2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1}, bottom{0.5f, 0};

  // The top strip: height on the left, time on the right, pause between.
  GameObject& strip = ui::AddElement(root, "TopStrip", At(top, {0, 0}, {540, 150}, {0.5f, 1}));
  strip.GetComponent<ui::RectTransform>()->SetAnchors({0, 1}, {1, 1});
  strip.GetComponent<ui::RectTransform>()->sizeDelta = {0, 150};
  auto& stripImage = Picture(strip, {}, glass);
  stripImage.color = {0.04f, 0.06f, 0.10f, 0.5f};
  Label(root, "HeightCaption", At(topLeft, {22, -14}, {200, 24}, {0, 1}), "hudHeight", "", {.size = 17, .color = soft});
  hud.heightTexts =
      Label(root, "Height", At(topLeft, {20, -36}, {240, 46}, {0, 1}), "", "3.00m", {.size = 38, .color = gold});
  Label(root, "TimeCaption", At(topRight, {-22, -14}, {200, 24}, {1, 1}), "hudTime", "",
        {.size = 17, .color = soft, .alignment = ui::TextAnchor::MiddleRight});
  hud.timeTexts = Label(root, "Time", At(topRight, {-20, -36}, {240, 46}, {1, 1}), "", "00:00.00",
                        {.size = 38, .color = white, .alignment = ui::TextAnchor::MiddleRight});

  // Health: a bar under the height.
  Label(root, "HealthCaption", At(topLeft, {22, -90}, {150, 18}, {0, 1}), "hudHealth", "", {.size = 13, .color = soft});
  GameObject& healthBack = ui::AddElement(root, "HealthBar", At(topLeft, {20, -110}, {190, 16}, {0, 1}));
  Picture(healthBack, pictures.bar, {0, 0, 0, 0.5f});
  GameObject& healthFill = ui::AddElement(healthBack, "Fill", ui::RectSpec::Stretch());
  auto& healthImage = Picture(healthFill, pictures.bar, {0.9f, 0.22f, 0.2f, 1});
  healthImage.type = ui::Image::Type::Filled;
  healthImage.fillMethod = ui::Image::FillMethod::Horizontal;
  hud.health = healthImage;

  // Grip: one ring per hand under the time, running round as the grip lasts.
  Label(root, "GripCaption", At(topRight, {-22, -90}, {150, 18}, {1, 1}), "hudGrip", "",
        {.size = 13, .color = soft, .alignment = ui::TextAnchor::MiddleRight});
  auto gripMeter = [&](const char* name, float x, const char* hand) -> ui::Image& {
    GameObject& back = ui::AddElement(root, name, At(topRight, {x, -108}, {34, 34}, {1, 1}));
    Picture(back, pictures.ring, {0, 0, 0, 0.45f});
    GameObject& fill = ui::AddElement(back, "Fill", ui::RectSpec::Stretch());
    auto& image = Picture(fill, pictures.ring, {0.4f, 0.85f, 0.5f, 1});
    image.type = ui::Image::Type::Filled;
    image.fillMethod = ui::Image::FillMethod::Radial360;
    image.fillOrigin = 2;  // from the top
    Label(back, "Hand", ui::RectSpec::Stretch(), "", hand,
          {.size = 13, .color = white, .alignment = ui::TextAnchor::MiddleCenter, .shadow = false});
    return image;
  };
  hud.leftGrip = gripMeter("LeftGrip", -62, "L");
  hud.rightGrip = gripMeter("RightGrip", -20, "R");

  // Pause: a round button at the top centre with two bars on it.
  GameObject& pause = ui::AddElement(root, "Pause", At(top, {0, -20}, {56, 56}, {0.5f, 1}));
  auto& pauseImage = Picture(pause, pictures.disc, {0.1f, 0.13f, 0.2f, 0.8f}, true);
  auto& pauseButton = pause.AddComponent<ui::Button>();
  pauseButton.targetGraphic = pauseImage;
  pauseButton.colors.highlightedColor = {1.15f, 1.15f, 1.2f, 1};
  pauseButton.colors.pressedColor = {0.6f, 0.6f, 0.65f, 1};
  pauseButton.onClick.AddListener(hud, &ShowcaseHud::TogglePause);
  for (float x : {-7.0f, 7.0f}) Picture(ui::AddElement(pause, "Bar", At({0.5f, 0.5f}, {x, 0}, {7, 22})), {}, white);
  Label(root, "PauseCaption", At(top, {0, -78}, {120, 18}, {0.5f, 1}), "hudPause", "",
        {.size = 12, .color = soft, .alignment = ui::TextAnchor::MiddleCenter});

  // The panel at the bottom: the heading in the player's language, a line in each of the eight.
  GameObject& panel = ui::AddElement(root, "LanguagePanel", At(bottom, {0, 14}, {512, 200}, {0.5f, 0}));
  Picture(panel, pictures.panel, {0.06f, 0.08f, 0.13f, 0.72f});
  Label(panel, "Header", At({0.5f, 1}, {0, -10}, {480, 34}, {0.5f, 1}), "tutorialHeader", "",
        {.size = 26, .color = gold, .alignment = ui::TextAnchor::MiddleCenter, .bestFit = true, .minSize = 14});
  std::string column[2];
  for (std::size_t n = 0; n < texts.lines.size(); ++n) column[n % 2] += (n >= 2 ? "\n" : "") + texts.lines[n];
  for (int c = 0; c < 2; ++c)
    Label(panel, c == 0 ? "Left" : "Right", At({c == 0 ? 0.25f : 0.75f, 0}, {0, 12}, {236, 140}, {0.5f, 0}), "",
          column[c],
          {.size = 24,
           .color = white,
           .alignment = ui::TextAnchor::MiddleCenter,
           .bestFit = true,
           .minSize = 9,
           .shadow = false});

  // The stick, above the panel on the left, where the thumb rests; a gamepad steers it too.
  GameObject& area = ui::AddElement(root, "StickArea", At({0, 0}, {40, 236}, {150, 150}, {0, 0}));
  Picture(area, pictures.disc, {1, 1, 1, 0.0f}, true);  // an invisible pad for the thumb
  GameObject& socket = ui::AddElement(area, "Socket", At({0.5f, 0.5f}, {}, {128, 128}));
  Picture(socket, pictures.ring, {1, 1, 1, 0.35f});
  GameObject& knob = ui::AddElement(area, "Knob", At({0.5f, 0.5f}, {}, {62, 62}));
  Picture(knob, pictures.disc, {1, 1, 1, 0.75f});
  auto& stick = area.AddComponent<ShowcaseStick>();
  stick.knob = ui::RectOf(knob);
  auto& pad = area.AddComponent<GamepadStickTarget>();
  pad.knob = ui::RectOf(knob);
  pad.movementRange = stick.movementRange;
  stickOut = &stick;

  // The feet, on the right above the panel: lit while standing.
  auto foot = [&](const char* name, float x, const char* side) -> ui::Image& {
    GameObject& o = ui::AddElement(root, name, At({1, 0}, {x, 250}, {58, 58}, {1, 0}));
    Picture(o, pictures.disc, {0.04f, 0.06f, 0.1f, 0.55f});
    GameObject& shoe = ui::AddElement(o, "Shoe", At({0.5f, 0.5f}, {0, 3}, {40, 40}));
    Label(o, "Side", At({0.5f, 0}, {0, 4}, {40, 14}, {0.5f, 0}), "", side,
          {.size = 11, .color = {1, 1, 1, 0.8f}, .alignment = ui::TextAnchor::MiddleCenter, .shadow = false});
    return Picture(shoe, pictures.boot, {0.55f, 0.9f, 0.45f, 1});
  };
  hud.leftFoot = foot("LeftFoot", -90, "L");
  hud.rightFoot = foot("RightFoot", -24, "R");

  // The pause panel, over everything, closed until paused.
  GameObject& shade = ui::AddElement(root, "PausePanel", ui::RectSpec::Stretch());
  Picture(shade, {}, {0.02f, 0.03f, 0.06f, 0.6f}, true);  // keeps presses from the game below
  GameObject& card = ui::AddElement(shade, "Card", At({0.5f, 0.5f}, {0, 40}, {380, 300}));
  Picture(card, pictures.panel, {0.1f, 0.13f, 0.2f, 0.95f});
  Label(card, "Header", At({0.5f, 1}, {0, -22}, {340, 44}, {0.5f, 1}), "pauseHeader", "",
        {.size = 34, .color = gold, .alignment = ui::TextAnchor::MiddleCenter});
  Label(card, "NatureCaption", At({0.5f, 1}, {0, -88}, {300, 24}, {0.5f, 1}), "settingsNature", "",
        {.size = 18, .color = soft, .alignment = ui::TextAnchor::MiddleCenter});
  GameObject& track = ui::AddElement(card, "NatureSlider", At({0.5f, 1}, {0, -130}, {280, 18}, {0.5f, 1}));
  Picture(track, pictures.bar, {0, 0, 0, 0.5f}, true);
  GameObject& fillArea = ui::AddElement(track, "Fill", ui::RectSpec::Stretch());
  auto& fillImage = Picture(fillArea, pictures.bar, {0.4f, 0.8f, 0.95f, 1});
  fillImage.type = ui::Image::Type::Filled;
  GameObject& handleArea = ui::AddElement(track, "HandleArea", ui::RectSpec::Stretch());
  GameObject& handle = ui::AddElement(handleArea, "Handle", At({0, 0.5f}, {}, {30, 30}));
  Picture(handle, pictures.disc, white, true);
  auto& slider = track.AddComponent<ui::Slider>();
  slider.fillRect = ui::RectOf(fillArea);
  slider.handleRect = ui::RectOf(handle);
  slider.targetGraphic = handle.GetComponent<ui::Image>();
  slider.SetValueWithoutNotify(0.6f);
  slider.onValueChanged.AddListener<ShowcaseHud>(
      hud, std::function<void(ShowcaseHud&, float)>([](ShowcaseHud& h, float v) { h.SetNatureVolume(v); }));
  GameObject& resume = ui::AddElement(card, "Resume", At({0.5f, 0}, {0, 30}, {220, 60}, {0.5f, 0}));
  auto& resumeImage = Picture(resume, pictures.panel, {0.95f, 0.72f, 0.2f, 1}, true);
  auto& resumeButton = resume.AddComponent<ui::Button>();
  resumeButton.targetGraphic = resumeImage;
  resumeButton.onClick.AddListener(hud, &ShowcaseHud::TogglePause);
  Label(resume, "Caption", ui::RectSpec::Stretch(), "pauseResume", "",
        {.size = 24, .color = {0.12f, 0.1f, 0.08f, 1}, .alignment = ui::TextAnchor::MiddleCenter, .shadow = false});
  shade.SetActive(false);
  hud.pausePanel = shade;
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
    if (size && size->width > 0) camera->orthographicSize = kSceneWidth * size->height / size->width * 0.5f;
    if (follow) transform().SetPosition({0, follow->position().y + 1.2f, -20});
  }
};

// What the ragdoll's physics does in the game: moves the body parts. Here a reach and a push.
class ShowcaseClimber : public Behaviour<ShowcaseClimber> {
 public:
  std::vector<Ref<Transform>> parts;
  std::vector<Mat4> rest;    // each part's rest pose, relative to the climber
  Ref<ShowcaseStick> stick;  // the climber leans the way it is pulled
  void VisitRefs(RefVisitor& v) override { v(parts, stick); }

 protected:
  void Update() override {
    float t = time().time();
    std::vector<Mat4> pose(rest);
    auto swing = [&](int part, Vec3 pivot, float degrees) {
      pose[part] = Mat4::Translation(pivot) * Mat4::Rotation(Quat::AngleAxis(degrees, {0, 0, 1})) *
                   Mat4::Translation(-pivot) * pose[part];
    };
    float reach = 25 * std::sin(t * 1.7f);
    for (int part : {5, 6, 7}) swing(part, {0.19f, 1.44f, 0}, reach);
    for (int part : {6, 7}) swing(part, {0.40f, 1.62f, 0}, reach * 0.5f);
    for (int part : {9, 10, 11}) swing(part, {-0.1f, 0.9f, 0}, -10 + 8 * std::sin(t * 1.1f));
    const float lean = stick ? -18 * stick->aim().x : 0.0f;
    Mat4 body = Mat4::Rotation(Quat::AngleAxis(7 * std::sin(t) + lean, {0, 0, 1}));
    for (std::size_t i = 0; i < parts.size() && i < pose.size(); ++i) {
      if (!parts[i]) continue;
      Mat4 m = body * pose[i];
      parts[i]->SetLocalPosition(m.TransformPoint({}));
      parts[i]->SetLocalRotation(RotationOf(m));
    }
  }

 private:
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
    return Normalized(q);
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
  animation.rest = body.restPose;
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
  hud.nature = nature;
  HudPictures pictures = MakeHudPictures(graphics, assets.textures);
  ShowcaseStick* stick = nullptr;
  BuildHud(scene, texts, pictures, hud, stick);
  animation.stick = stick;
}

}  // namespace crux
