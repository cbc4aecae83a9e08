/*
 * Lays out the climb's display in one pass: it completes the canvas it is given or makes one,
 * fills it with widgets from the stick upwards, and adds a separate world-space canvas for the
 * aiming arrow. Siblings made later draw over earlier ones, so the order of the blocks is part of
 * the layout. The widgets that change during a climb are kept as pointers in the returned
 * ClimbHud, and FillRig copies the climber's share of them into its rig. Pictures are asked for by
 * key through one Builder, and a key must name the sizes its painter is given.
 */
#include "climb_screens/ClimbHud.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "climb_screens/StickReach.h"
#include "climber/ClimberRig.h"
#include "climber/Joystick.h"
#include "climber/OneStick.h"
#include "climber/PlayerController.h"
#include "effects/MatchCanvas.h"
#include "locale/DescriptionLoader.h"
#include "platform/Engine.h"
#include "platform/GamepadStickTarget.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "look/HudWidgets.h"
#include "look/HudArt.h"
#include "look/KeptPictures.h"
#include "look/SceneTextures.h"

namespace crux {
namespace {

using ui::Color;
using ui::RectSpec;
using ui::Vec2;
using hudui::BottomStrip;
using hudui::Builder;
using hudui::CreamStyle;
using hudui::DarkStyle;
using hudui::kCaption;
using hudui::kValue;
using hudui::TopCentre;

// The indicator colours the climber paints; the HUD starts healed.
constexpr Color kHealedGrip{0.365f, 0.463f, 0.831f, 0.812f};
constexpr Color kHealedFoot{0.247f, 0.208f, 0.173f, 1};

// Sizes are canvas units, measured against the 1080 by 1920 reference that a scaler made below
// receives.
constexpr float kMargin = 28;
constexpr float kButton = 150;
// The width leaves (1080 - 640) / 2 = 220 units on each side. A corner button takes 28 + 150 = 178
// of them, so 42 stay free between button and panel.
constexpr Vec2 kTopPanel{640, 156};
constexpr float kGap = 20;
constexpr float kHealthHeight = 60;
constexpr float kPullHintHeight = 210;
// As wide as a corner button, so the limb column lines up under it.
constexpr Vec2 kHandCard{150, 196};
constexpr Vec2 kFootCard{150, 120};
constexpr float kStickBase = 360;
constexpr float kKnob = 160;
constexpr float kStickRestHeight = 310;  // the base's centre above the bottom of the screen

// Raise when a picture below is painted with other arguments than its key names (its colours).
constexpr std::int64_t kIconsVersion = 1;
// The painters' shared version and the local one both enter the key, so raising either asks for a
// new picture.
PictureKey Icon(std::string_view name, std::initializer_list<float> sizes) {
  return IconKey(name, {hudart::kPaintVersion, kIconsVersion}, sizes);
}

// One corner serves as both anchors and the pivot, so `position` is the inset from that corner:
// {1, 1} with {-28, -28} puts the button's top right corner 28 units inside the screen.
ui::Button& IconButton(Builder& b, GameObject& root, const char* name, Vec2 anchor, Vec2 position,
                       const PictureKey& glyphKey, const std::function<gfx::Image()>& glyph, const char* code) {
  GameObject& face = b.Card(root, name,
                            {.anchorMin = anchor,
                             .anchorMax = anchor,
                             .pivot = anchor,
                             .anchoredPosition = position,
                             .sizeDelta = {kButton, kButton}},
                            DarkStyle(36), true);
  // The button lives on the card, so its shadow is pressed along with it.
  GameObject& card = face.transform().parent()->gameObject();
  auto& button = card.AddComponent<ui::Button>();
  // The press tint goes to the face's image although the button sits one level up, on the card.
  button.targetGraphic = face.GetComponent<ui::Image>();
  button.colors.pressedColor = {0.70f, 0.74f, 0.82f, 1};
  GameObject& icon = ui::AddElement(face, "Glyph", TopCentre({0, -12}, {86, 86}));
  // The callers' keys and painters say 86 too. A new glyph size has to change there, here and in
  // the rectangle above together.
  Builder::Draw(icon, b.Kept(glyphKey, 86, 86, glyph, 1.0f), {1, 1, 1, 0.96f});
  Builder::Label(face, "Caption", BottomStrip(12, 20, 34), 28, kCaption, ui::TextAnchor::MiddleCenter, code);
  return button;
}

// The two images of a side that the climber changes during play. The tracks, cards and captions
// around them stay as built and are not kept.
struct Limb {
  ui::Image* grip = nullptr;
  ui::Image* foot = nullptr;
};

// A side's hand card (grip ring round a hand) over its boot card. The left side mirrors the
// right side's pictures, so each hand and boot faces outwards.
Limb LimbColumn(Builder& b, GameObject& root, bool left, const ui::Sprite& ring, const ui::Sprite& hand,
                const ui::Sprite& boot) {
  // Used as anchor and pivot alike: 0 hangs the column from the screen's left edge, 1 from its
  // right edge.
  const float x = left ? 0.0f : 1.0f;
  // -(28 + 150 + 20) = -198, one gap below the corner button.
  const float top = -(kMargin + kButton + kGap);
  GameObject& column = ui::AddElement(root, left ? "LeftLimbs" : "RightLimbs",
                                      {.anchorMin = {x, 1},
                                       .anchorMax = {x, 1},
                                       .pivot = {x, 1},
                                       .anchoredPosition = {left ? kMargin : -kMargin, top},
                                       .sizeDelta = {kHandCard.x, kHandCard.y + kGap + kFootCard.y}});
  // The left rectangle starts at u = 1 and runs back by 1, so the picture is read from right to
  // left. One picture thus serves both sides.
  const ui::Rect flip = left ? ui::Rect{1, 0, -1, 1} : ui::Rect{0, 0, 1, 1};
  Limb limb;

  GameObject& handCard = b.Card(column, left ? "LHandCard" : "RHandCard", TopCentre({0, 0}, kHandCard), DarkStyle(34));
  const RectSpec ringSpec = TopCentre({0, -10}, {130, 130});
  // The same ring is drawn twice in the same rectangle: this dim one stays whole, and the coloured
  // one above it shows the part that is filled.
  Builder::Draw(ui::AddElement(handCard, "GripTrack", ringSpec), ring, {0, 0, 0, 0.45f});
  GameObject& meter = ui::AddElement(handCard, left ? "LHandMeter" : "RHandMeter", ringSpec);
  limb.grip = &Builder::Draw(meter, ring, kHealedGrip);
  limb.grip->type = ui::Image::Type::Filled;
  limb.grip->fillMethod = ui::Image::FillMethod::Radial360;
  limb.grip->fillOrigin = 2;
  // The left ring runs the opposite way from the right one, so the two meters mirror each other as
  // the pictures do.
  limb.grip->fillClockwise = !left;
  limb.grip->SetFillAmount(0);
  // A copy, because the caller's sprite is used again for the other side and, unflipped, for the
  // crack hint.
  ui::Sprite handPicture = hand;
  handPicture.uv = flip;
  RectSpec handSpec = ringSpec;
  // Keeps the hand in the middle of the ring: the ring's centre lies 10 + 130 / 2 = 75 below the
  // card's top, and so does the hand's, 35 + 80 / 2. Change one size and this offset must follow.
  handSpec.anchoredPosition = {0, -35};
  handSpec.sizeDelta = {80, 80};
  Builder::Draw(ui::AddElement(handCard, "Hand", handSpec), handPicture, {1, 1, 1, 0.95f});
  Builder::Label(handCard, "GripCaption", BottomStrip(12, 18, 36), 28, kCaption, ui::TextAnchor::MiddleCenter,
                 "hudGrip");

  // Hung from the column's bottom edge. The column is 196 + 20 + 120 = 336 high, which leaves
  // exactly one gap under the hand card.
  GameObject& footCard = b.Card(
      column, left ? "LFootCard" : "RFootCard",
      {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .sizeDelta = kFootCard}, CreamStyle(30));
  ui::Sprite bootPicture = boot;
  bootPicture.uv = flip;
  GameObject& icon = ui::AddElement(footCard, left ? "LFootIcon" : "RFootIcon", {.sizeDelta = {104, 104}});
  limb.foot = &Builder::Draw(icon, bootPicture, kHealedFoot);
  return limb;
}

}  // namespace

// Copies pointers and touches no other field of the rig. The buttons, hint cards, touch area and
// stick base are left out, since they are wired or used elsewhere. Call it on the struct
// BuildClimbHud returned: a default one would overwrite the rig's fields with null.
void ClimbHud::FillRig(ClimberRig& rig) const {
  rig.meter = meter;
  rig.timer = timer;
  rig.healthBar = healthBar;
  rig.lhandMeter = lhandMeter;
  rig.rhandMeter = rhandMeter;
  rig.lfootIcon = lfootIcon;
  rig.rfootIcon = rfootIcon;
  rig.joystick = joystick;
  rig.stick = stick;
  rig.jumpCanvas = jumpCanvas;
  rig.jumpArrow = jumpArrow;
}

// Nothing is moved or reordered after it is made, so a new widget belongs in the block whose
// drawing depth it needs. The pointers in the result refer to objects of the scene, which owns
// them.
ClimbHud BuildClimbHud(Scene& scene, const ClimbHudDef& def) {
  ClimbHud hud;
  GameObject& root = def.canvas ? *def.canvas : scene.CreateObject("ClimbHud");
  hud.root = &root;
  hud.canvas = root.GetComponent<ui::Canvas>();
  // Canvas, scaler and screen fit are looked up one by one, so a canvas passed in keeps the ones
  // it has with their settings. The sorting order of the definition therefore counts just for a
  // canvas component added here.
  if (!hud.canvas) {
    hud.canvas = &root.AddComponent<ui::Canvas>();
    hud.canvas->sortingOrder = def.sortingOrder;
  }
  hud.scaler = root.GetComponent<ui::CanvasScaler>();
  if (!hud.scaler) {
    hud.scaler = &root.AddComponent<ui::CanvasScaler>();
    hud.scaler->referenceResolution = {1080, 1920};
  }
  hud.match = root.GetComponent<MatchCanvas>();
  if (!hud.match) {
    hud.match = &root.AddComponent<MatchCanvas>();
    hud.match->canvasScaler = hud.scaler;
  }
  auto& owner = root.AddComponent<SceneTextures>();
  Builder b(scene, owner);

  // The stick first: everything else draws over its touch area.
  GameObject& area =
      ui::AddElement(root, "TouchArea", {.anchorMin = {0, 0}, .anchorMax = {1, 0.4f}, .sizeDelta = {0, 0}});
  hud.touchArea = &ui::RectOf(area);
  // Alpha 0 shows nothing, but the image is needed: with the last argument true it catches the
  // touches over the lower 40 percent of the screen.
  Builder::Draw(area, {}, {1, 1, 1, 0}, true);
  hud.stick = &area.AddComponent<OneStick>();
  // The base is 360 across and centred 310 above the bottom, so it spans from 130 to 490.
  const RectSpec rest{.anchorMin = {0.5f, 0},
                      .anchorMax = {0.5f, 0},
                      .anchoredPosition = {0, kStickRestHeight},
                      .sizeDelta = {kStickBase, kStickBase}};
  GameObject& base = ui::AddElement(area, "StickBase", rest);
  hud.stickBase = &ui::RectOf(base);
  Builder::Draw(base, b.Kept(Icon("stickBase", {kStickBase}), int(kStickBase), int(kStickBase), [] {
    return hudart::Disc(int(kStickBase), {0.05f, 0.06f, 0.09f, 0.22f}, {0.05f, 0.06f, 0.09f, 0.42f}, 7,
                        {1, 1, 1, 0.70f}, false);
  }),
                {1, 1, 1, 1});
  // The knob's travel: a faint inner ring at the stick's full reach.
  GameObject& reach = ui::AddElement(base, "Reach", {.sizeDelta = {200 + kKnob * 0.5f, 200 + kKnob * 0.5f}});
  // 280 units across: twice the joystick's starting range of 100, plus half of the 160 wide knob.
  Builder::Draw(reach, b.Kept(Icon("stickReach", {200 + kKnob * 0.5f}), int(200 + kKnob * 0.5f), int(200 + kKnob * 0.5f),
                       [] { return hudart::Ring(int(200 + kKnob * 0.5f), 4); }), {1, 1, 1, 0.30f});
  // Copying the base's rectangle and changing just the size keeps the knob centred on the base at
  // rest. They are siblings, so the base stays put while the knob is dragged.
  RectSpec knobSpec = rest;
  knobSpec.sizeDelta = {kKnob, kKnob};
  GameObject& knob = ui::AddElement(area, "Knob", knobSpec);
  // The picture is the knob plus 20 units on each side, 200 in all, and sits 8 lower than the
  // knob.
  Builder::Draw(ui::AddElement(knob, "Shadow", {.anchoredPosition = {0, -8}, .sizeDelta = {kKnob + 40, kKnob + 40}}),
                b.Kept(Icon("knobShadow", {kKnob}), int(kKnob) + 40, int(kKnob) + 40,
                       [] { return hudart::Shadow(int(kKnob), int(kKnob), kKnob * 0.5f, 20, 0.5f); }, 1.0f), {1, 1, 1, 1});
  Builder::Draw(ui::AddElement(knob, "Face", RectSpec::Stretch()), b.Kept(Icon("knob", {kKnob}), int(kKnob), int(kKnob), [] {
    return hudart::Disc(int(kKnob), {1, 1, 1, 0.95f}, {0.78f, 0.82f, 0.90f, 0.92f}, 4, {0.22f, 0.26f, 0.36f, 0.75f});
  }, 1.0f),
                {1, 1, 1, 1});
  hud.joystick = &knob.AddComponent<Joystick>();
  hud.joystick->MovementRange = 100;
  hud.joystick->parentCanvas = &ui::RectOf(root);
  // The stick component is on the touch area and the joystick on the knob. This link joins them.
  hud.stick->joy = hud.joystick;
  // A gamepad's left stick plays this stick through the same press, drags and release.
  auto& pad = area.AddComponent<GamepadStickTarget>();
  pad.knob = &ui::RectOf(knob);
  // Read back from the joystick, so the range must be set before this line for both inputs to
  // start with the same reach.
  pad.movementRange = static_cast<float>(hud.joystick->MovementRange);
  // The travel fits the thumb on the screen the game has now, and again after every resize.
  auto& fit = knob.AddComponent<StickReach>();
  fit.joystick = hud.joystick;
  fit.knob = &ui::RectOf(knob);
  fit.base = hud.stickBase;
  fit.ring = &ui::RectOf(reach);
  fit.gamepad = &pad;
  fit.restHeight = kStickRestHeight;
  fit.knobSize = kKnob;
  // Run once by hand so the stick fits before the first frame. It has to follow the assignments
  // above, which give it the parts and sizes it works with.
  fit.Fit();

  // Height and time.
  GameObject& top = b.Card(root, "TopBar", TopCentre({0, -kMargin}, kTopPanel), DarkStyle(40));
  // `from` and `to` are fractions of the panel's width: 0 to 0.5 is the left 320 of 640 units. The
  // value label comes back through the reference straight into the HUD's field. It gets no text
  // code, because its text is a figure and not a phrase.
  auto column = [&](const char* name, float from, float to, const char* code, ui::Text*& value, const char* text) {
    GameObject& half = ui::AddElement(top, name, {.anchorMin = {from, 0}, .anchorMax = {to, 1}, .sizeDelta = {0, 0}});
    Builder::Label(half, "Caption",
                   {.anchorMin = {0, 1},
                    .anchorMax = {1, 1},
                    .pivot = {0.5f, 1},
                    .anchoredPosition = {0, -16},
                    .sizeDelta = {-40, 38}},
                   30, kCaption, ui::TextAnchor::MiddleCenter, code);
    value = &Builder::Label(half, "Value", BottomStrip(16, 40, 84), 72, kValue, ui::TextAnchor::MiddleCenter);
    value->text = text;
  };
  column("Height", 0, 0.5f, "hudHeight", hud.meter, "0.00m");
  column("Time", 0.5f, 1, "hudTime", hud.timer, "00:00.00");
  Builder::Draw(ui::AddElement(top, "Divider", {.sizeDelta = {3, kTopPanel.y - 44}}), {}, {1, 1, 1, 0.18f});

  // Health: a glossy fill in a dark frame, its caption over it.
  GameObject& frame =
      b.Card(root, "Health", TopCentre({0, -(kMargin + kTopPanel.y + kGap)}, {kTopPanel.x, kHealthHeight}),
             DarkStyle(kHealthHeight * 0.5f));
  // 640 - 16 by 60 - 16 gives 624 by 44, so 8 units of the frame show on each side. Track and fill
  // share this size and cover each other exactly.
  const Vec2 inner{kTopPanel.x - 16, kHealthHeight - 16};
  GameObject& track = ui::AddElement(frame, "Track", {.sizeDelta = inner});
  Builder::Draw(track, b.Kept(Icon("healthTrack", {inner.x, inner.y}), int(inner.x), int(inner.y), [=] {
    return hudart::GlossyBar(int(inner.x), int(inner.y), {0.10f, 0.05f, 0.05f, 0.9f}, {0.22f, 0.10f, 0.09f, 0.9f});
  }, 1.0f),
                {1, 1, 1, 1});
  GameObject& fill = ui::AddElement(frame, "HealthBar", {.sizeDelta = inner});
  hud.healthBar = &Builder::Draw(fill, b.Kept(Icon("healthFill", {inner.x, inner.y}), int(inner.x), int(inner.y), [=] {
    return hudart::GlossyBar(int(inner.x), int(inner.y), {0.98f, 0.42f, 0.36f, 1}, {0.72f, 0.08f, 0.12f, 1});
  }, 1.0f),
                                 {1, 1, 1, 1});
  hud.healthBar->type = ui::Image::Type::Filled;
  hud.healthBar->fillMethod = ui::Image::FillMethod::Horizontal;
  Builder::ShadowedCaption(frame, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-56, -12}}, 30,
                           ui::TextAnchor::MiddleLeft, "hudHealth");

  hud.pauseButton = &IconButton(
      b, root, "PauseButton", {0, 1}, {kMargin, -kMargin}, Icon("pause", {86}), [] { return hudart::PauseGlyph(86); },
      "hudPause");
  hud.giveUpButton = &IconButton(
      b, root, "GiveUpButton", {1, 1}, {-kMargin, -kMargin}, Icon("flag", {86}), [] { return hudart::FlagGlyph(86); },
      "hudGiveUp");

  // Made once and shared by both columns. The ring's key holds its thickness of 16 as well as its
  // size, since both shape the picture.
  const ui::Sprite ring = b.Kept(Icon("ring", {130, 16}), 130, 130, [] { return hudart::Ring(130, 16); }, 1.0f);
  const ui::Sprite hand = b.Kept(Icon("hand", {80}), 80, 80, [] { return hudart::Hand(80); }, 1.0f);
  const ui::Sprite boot = b.Kept(Icon("boot", {104}), 104, 104, [] { return hudart::Boot(104); }, 1.0f);
  const Limb left = LimbColumn(b, root, true, ring, hand, boot);
  const Limb right = LimbColumn(b, root, false, ring, hand, boot);
  hud.lhandMeter = left.grip;
  hud.lfootIcon = left.foot;
  hud.rhandMeter = right.grip;
  hud.rfootIcon = right.foot;

  // The hint cards sit in the open chimney over the climber's head, between the grip cards: a
  // cream card with a picture on its left and a few wrapped words, hidden until called for.
  const float hintWidth = 1080 - 2 * (kMargin + kHandCard.x + kGap);
  // 28 + 156 + 20 + 60 + 20 = 284, one gap below the health bar. The width above is 1080 - 2 * (28
  // + 150 + 20) = 684, the space between the limb columns with a gap on each side.
  const float hintTop = kMargin + kTopPanel.y + kGap + kHealthHeight + kGap;
  // The text is moved right by `indent` and narrowed by twice that plus 48, so its left edge lands
  // at 2 * indent + 24 and its right margin stays 24. For an indent of 44 the words start at 112,
  // clear of an arrow that ends at 58 + 36 = 94.
  auto hintWords = [](GameObject& face, const char* name, float indent, int size, const char* code) {
    ui::Text& text = Builder::Label(face, name,
                                    {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .anchoredPosition = {indent, 0},
                                     .sizeDelta = {-2 * indent - 48, -28}},
                                    size, {0.18f, 0.14f, 0.10f, 1}, ui::TextAnchor::MiddleLeft, code);
    text.wrap = true;
    hudui::Plain(text);
  };

  // The tutorial's word on a pull the wrong way.
  {
    GameObject& face = b.Card(root, "PullHint", TopCentre({0, -hintTop}, {hintWidth, kPullHintHeight}), CreamStyle(36));
    GameObject& arrow = ui::AddElement(face, "Arrow",
                                       {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .anchoredPosition = {58, 0},
                                        .sizeDelta = {72, 60}, .rotation = 180});
    // Painted at 96 by 80 and shown at 72 by 60, so the proportions hold. White leaves the painted
    // colours as they are; the amber is for the bare rectangle drawn without graphics.
    Builder::Draw(arrow, b.Kept(Icon("arrowHead", {96, 80}), 96, 80, [] { return hudart::ArrowHead(96, 80); }, 0.75f),
                  b.hasGraphics() ? Color{1, 1, 1, 1} : Color{1, 0.75f, 0.2f, 1});
    hintWords(face, "PullHintText", 44, 40, "tutorialPullDown");
    // The card is the parent of the face. Hiding the face alone would leave the card's shadow on
    // the screen.
    hud.pullHint = &face.transform().parent()->gameObject();
    hud.pullHint->SetActive(false);
  }

  // What a crack means, below the tutorial's card so the two never cover each other.
  {
    // 284 + 210 + 20 = 514 below the top.
    const float below = hintTop + kPullHintHeight + kGap;
    GameObject& face = b.Card(root, "CrackHint", TopCentre({0, -below}, {hintWidth, 230}), CreamStyle(36));
    const RectSpec iconSpec{
        .anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .anchoredPosition = {62, 0}, .sizeDelta = {84, 84}};
    GameObject& footIcon = ui::AddElement(face, "Foot", iconSpec);
    Builder::Draw(footIcon, boot, kCrackedRed);
    GameObject& handIcon = ui::AddElement(face, "Hand", iconSpec);
    // Foot and hand lie on the same spot, and both are active inside the hidden card. Whoever
    // opens the card has to leave just one of them showing.
    Builder::Draw(handIcon, hand, kCrackedRed);
    hintWords(face, "CrackHintText", 48, 36, "crackHintFoot");
    hud.crackFootIcon = &footIcon;
    hud.crackHandIcon = &handIcon;
    hud.crackHint = &face.transform().parent()->gameObject();
    hud.crackHint->SetActive(false);
  }

  // The aiming overlay: a world-space layer the climber moves onto itself while aiming. The
  // arrow's pivot is its base, so it grows out of the climber along its rotation.
  GameObject& overlay = scene.CreateObject(
      ObjectDef{.name = "JumpCanvas", .layer = def.arrowLayer, .active = false, .position = {0, 0, -6}});
  overlay.AddComponent<ui::Canvas>(ui::RenderMode::WorldSpace);
  hud.jumpCanvas = &ui::RectOf(overlay);
  hud.jumpCanvas->sizeDelta = {480, 480};
  // At the default scale of 0.01 the 480 unit canvas measures 4.8 metres in the world.
  hud.jumpCanvas->SetLocalScale({def.arrowWorldScale, def.arrowWorldScale});
  GameObject& arrow = ui::AddElement(overlay, "JumpArrow", {.pivot = {0.5f, 0}, .sizeDelta = {25, 15}});
  hud.jumpArrow = &ui::RectOf(arrow);
  Builder::Draw(arrow, b.Kept(Icon("arrowShaft", {32, 256}), 32, 256, [] { return hudart::ArrowShaft(32, 256); }), {1, 1, 1, 1});
  // Anchored to the shaft's top edge, so it rides along when the shaft is lengthened. The pivot at
  // 0.2 sinks the lowest fifth of the head, about 12 of 62 units, into the shaft and hides the
  // joint.
  GameObject& head = ui::AddElement(
      arrow, "Head", {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 0.2f}, .sizeDelta = {74, 62}});
  Builder::Draw(head, b.Kept(Icon("arrowHead", {96, 80}), 96, 80, [] { return hudart::ArrowHead(96, 80); }), {1, 1, 1, 1});
  // Without graphics the white given above would make shaft and head one plain white shape, so
  // they get two different yellows.
  if (!GetGraphics(scene.engine())) {
    arrow.GetComponent<ui::Image>()->color = {1, 0.75f, 0.2f, 1};
    head.GetComponent<ui::Image>()->color = {1, 0.85f, 0.3f, 1};
  }
  return hud;
}

}  // namespace crux
