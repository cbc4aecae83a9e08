/*
 * Builds the main menu in code: a rock with a climber hung beside it, and over them a canvas of
 * panels wired to one MainMenu component. BuildMainMenuScene runs the steps in an order the later
 * ones need: the menu exists before anything binds to it, the looks are loaded before the ragdoll
 * and the portraits, and the shared sprites are made before the widgets that copy them. Widgets
 * meet the game through pointers stored in MainMenu and the two card items, and through handlers
 * bound to buttons. Without a Graphics the same objects are built, with flat colours for pictures.
 * The clips come later, through a callback.
 */
#include "menu/MenuScene.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/Ads.h"
#include "climber/Loader.h"
#include "climber/ParticleEmitter.h"
#include "climber/RagdollDef.h"
#include "locale/DescriptionLoader.h"
#include "menu/BodyCollisionMM.h"
#include "menu/MainMenu.h"
#include "menu/MenuArt.h"
#include "menu/PeopleItem.h"
#include "menu/MenuRules.h"
#include "menu/PortraitStudio.h"
#include "menu/RockStudio.h"
#include "menu/RockItem.h"
#include "menu/RosterPictures.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "progress/XML.h"
#include "climb/ClimbScene.h"
#include "climb/ClimbSounds.h"
#include "climb/LateSounds.h"
#include "climb/ClimberBody.h"
#include "look/ClimberLook.h"
#include "look/ClimberLookMesh.h"
#include "look/ClimberLookShade.h"
#include "look/HudArt.h"
#include "look/HudWidgets.h"
#include "look/KeptPictures.h"
#include "locale/TextResource.h"
#include "rock/RockFile.h"
#include "rock/RockScene.h"
#include "look/SceneTextures.h"

namespace crux {
namespace {

using ui::Color;
using ui::RectSpec;
using ui::Vec2;

// The menu's ground: where the ragdoll lands and its reactions end.
constexpr float kGroundTop = -4.05f;
// The camera a little to the right of the rock's middle, so the climber beside the right pillar
// stands clear of the buttons' column in a tall window and a wide one.
constexpr float kCameraX = 0.55f;
constexpr float kCameraY = -0.4f;
// Where the ragdoll's soles hang at the start: beside the first rock's right pillar, free of its
// stone, at the height of the title: in the chimney it hung behind the title and fell behind the
// buttons.
constexpr Vec3 kRagdollAt{2.9f, 0.2f, 0};

// The text colours go by what lies behind them: kInk and kMuted are dark, for the cream cards,
// while kPaper, kGold and kSoft are light, for dark panels, badges and coloured buttons.
constexpr Color kInk{0.16f, 0.12f, 0.09f, 1};
constexpr Color kPaper{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.84f, 0.30f, 1};
constexpr Color kSoft{0.80f, 0.84f, 0.92f, 1};
constexpr Color kMuted{0.42f, 0.36f, 0.30f, 1};

const hudart::PanelStyle kDark{.radius = 36};
const hudart::PanelStyle kCream{.radius = 40,
                                .top = {0.99f, 0.96f, 0.89f, 0.98f},
                                .bottom = {0.89f, 0.83f, 0.72f, 0.98f},
                                .border = 4,
                                .borderColor = {0.30f, 0.22f, 0.15f, 0.55f},
                                .sheen = 0.25f};

// Raise when a picture below is painted with other arguments than its key names (its colours).
constexpr std::int64_t kIconsVersion = 1;
// The key holds the painter's version, this file's version and the sizes, so a change to one of
// them gives another key and the older kept picture is no longer matched.
PictureKey HudIcon(std::string_view name, std::initializer_list<float> sizes) {
  return IconKey(name, {hudart::kPaintVersion, kIconsVersion}, sizes);
}
// For pictures painted by menuart, as HudIcon is for those painted by hudart. Keyed with the wrong
// one, a kept picture would not follow a change in its own painter.
PictureKey MenuIcon(std::string_view name, std::initializer_list<float> sizes) {
  return IconKey(name, {menuart::kIconPaintVersion, kIconsVersion}, sizes);
}

// Fixes the border and sheen that the six button styles below share, so these change in one place
// and a style names just its two colours.
hudart::PanelStyle ButtonStyle(Color top, Color bottom, float radius = 34) {
  return {.radius = radius, .top = top, .bottom = bottom, .border = 4, .borderColor = {1, 1, 1, 0.35f}, .sheen = 0.3f};
}
const hudart::PanelStyle kOrange = ButtonStyle({1.0f, 0.66f, 0.22f, 1}, {0.88f, 0.42f, 0.10f, 1});
const hudart::PanelStyle kGreen = ButtonStyle({0.45f, 0.82f, 0.36f, 1}, {0.22f, 0.58f, 0.20f, 1});
const hudart::PanelStyle kBlue = ButtonStyle({0.36f, 0.58f, 0.92f, 1}, {0.20f, 0.36f, 0.72f, 1});
const hudart::PanelStyle kPurple = ButtonStyle({0.72f, 0.45f, 0.92f, 1}, {0.48f, 0.24f, 0.72f, 1});
const hudart::PanelStyle kRed = ButtonStyle({0.92f, 0.40f, 0.34f, 1}, {0.70f, 0.20f, 0.18f, 1});
const hudart::PanelStyle kSlate = ButtonStyle({0.36f, 0.40f, 0.48f, 1}, {0.22f, 0.25f, 0.31f, 1});

// Anchor and pivot are the same point, so the position is the offset from that point of the parent
// to the same point of the element. With anchor {1, 1} and position {-40, -40} the element's top
// right corner stands 40 units in from the parent's: offsets from a top or right edge are
// negative.
RectSpec At(Vec2 anchor, Vec2 position, Vec2 size) {
  return {.anchorMin = anchor, .anchorMax = anchor, .pivot = anchor, .anchoredPosition = position, .sizeDelta = size};
}
RectSpec Centre(Vec2 position, Vec2 size) { return At({0.5f, 0.5f}, position, size); }
// Here y runs from the parent's top edge to the element's top edge: Top(-40, {800, 110}) covers
// the band from 40 to 150 units below the edge.
RectSpec Top(float y, Vec2 size) { return At({0.5f, 1}, {0, y}, size); }

// Carries what the build functions share: access to drawing, the widget kit and the common
// sprites. It is a local of BuildMainMenuScene and ends with it, while the SceneTextures it refers
// to is a component in the scene and stays.
class Builder {
 public:
  Builder(Scene& scene, SceneTextures& owner)
      : graphics_(GetGraphics(scene.engine())), owner_(owner), kit_(scene, owner) {}

  // False where the engine has no Graphics. BuildSlider and BuildRoster then tint their plain
  // shapes, and BuildMainMenuScene makes no RosterPictures.
  bool drawing() const { return graphics_ != nullptr; }

  // For pictures that no key here describes, such as a rock's outline. The callback may refer to
  // the caller's locals, as in BuildRockPictures, so it must not be put off until after this call
  // returns.
  ui::Sprite Picture(const std::function<gfx::Image()>& draw) { return MakePicture(graphics_, owner_, draw); }
  ui::Sprite Kept(const PictureKey& key, int width, int height, const std::function<gfx::Image()>& draw) {
    return kit_.Kept(key, width, height, draw);
  }

  // Presses are let through unless `catches` is set. An empty sprite serves for flat fills and,
  // with zero alpha, for unseen areas that take presses.
  static ui::Image& Draw(GameObject& o, ui::Sprite sprite, Color color, bool catches = false) {
    return hudui::Builder::Draw(o, sprite, color, catches);
  }

  // The widget kit's sliced face, without a card's shadow: a roster's ten cards are one picture.
  GameObject& Panel(GameObject& parent, const std::string& name, const RectSpec& rect, const hudart::PanelStyle& style,
                    bool catches = true) {
    // The face is made for rect.sizeDelta, so the rect needs equal anchors, as At, Centre and Top
    // give it. For a stretched rect that value is the difference from the parent's size, not a
    // size of its own.
    GameObject& o = ui::AddElement(parent, name, rect);
    kit_.Face(o, rect.sizeDelta, style, catches);
    return o;
  }

  // Without a `code` the label starts with no text of its own: the caller writes it, as with the
  // title and the bones' price, or the menu does so later, as with the coin counter.
  static ui::Text& Label(GameObject& parent, const std::string& name, const RectSpec& rect, int maxSize, Color color,
                         ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter, const char* code = nullptr,
                         bool upper = true) {
    return AddLabel(parent, name, rect,
                    {.maxSize = maxSize, .minSize = 14, .color = color, .alignment = alignment, .code = code, .upper = upper});
  }

  // A button of one panel with a caption; the handler is bound by the caller.
  ui::Button& Button(GameObject& parent, const std::string& name, const RectSpec& rect, const hudart::PanelStyle& style,
                     const char* code, int fontSize = 48) {
    // The panel must come first: it puts on the object the Image that is then taken as the
    // button's target graphic and darkened while pressed. A null `code` leaves the caption out,
    // for buttons that lay out several labels or a sign themselves.
    GameObject& o = Panel(parent, name, rect, style, true);
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = o.GetComponent<ui::Image>();
    button.colors.pressedColor = {0.78f, 0.78f, 0.78f, 1};
    if (code)
      Label(o, "Caption", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -16}}, fontSize, kPaper,
            ui::TextAnchor::MiddleCenter, code);
    return button;
  }

  // A bar: a dark track and a fill over it that the game sets.
  ui::Image& Bar(GameObject& parent, const std::string& name, const RectSpec& rect, Color fill) {
    GameObject& track = ui::AddElement(parent, name + "Track", rect);
    // Painted at the first bar and then shared. The sprite is white shading to grey, so track and
    // fill use the same picture and differ just in their tint.
    Draw(track, bar_ ? bar_ : bar_ = Kept(HudIcon("bar", {256, 32}), 256, 32, [] {
                                 return hudart::GlossyBar(256, 32, {1, 1, 1, 1}, {0.7f, 0.7f, 0.7f, 1});
                               }),
         {0.15f, 0.12f, 0.10f, 0.35f});
    // The fill is a child of its track. BuildCanvasContent counts on this when it reaches the
    // loading bar's track through the parent of the image returned here.
    GameObject& o = ui::AddElement(track, name, RectSpec::Stretch());
    ui::Image& image = Draw(o, bar_, fill);
    // A filled image is cut to a fraction of its width, so the game sets one amount and the rect
    // keeps its size.
    image.type = ui::Image::Type::Filled;
    image.fillMethod = ui::Image::FillMethod::Horizontal;
    return image;
  }

  // A screen-wide shade that keeps presses from what lies under a panel.
  static GameObject& Modal(GameObject& root, const std::string& name) {
    GameObject& o = ui::AddElement(root, name, RectSpec::Stretch());
    Draw(o, {}, {0.02f, 0.03f, 0.06f, 0.62f}, true);
    // Built hidden; the menu holds the returned object and opens it when asked.
    o.SetActive(false);
    return o;
  }

  // Set in BuildMainMenuScene before the first widget is built. Widgets receive these by value, so
  // a sprite filled in later would not reach those already made.
  ui::Sprite coin;
  ui::Sprite hand;
  ui::Sprite boot;
  ui::Sprite cupPicture;
  ui::Sprite arrow;
  ui::Sprite video;

 private:
  gfx::Graphics* graphics_;
  SceneTextures& owner_;
  hudui::Builder kit_;
  ui::Sprite bar_;
};

// Adds a listener and replaces none, so two calls on one button keep both handlers; the people
// roster's back button needs that. T is deduced from both arguments, so the method must belong to
// the target's own class and not to a base of it.
template <class T>
void Bind(ui::Button& button, T& target, void (T::*method)()) {
  button.onClick.AddListener(target, method);
}

// A question: header, text and two answers.
struct Question {
  GameObject* root;
  ui::Button* yes;
  ui::Button* no;
};
// Leaves both answers unbound and the question hidden. The pointers returned are to objects in the
// scene, for the caller to bind and to store in the menu.
Question BuildQuestion(Builder& b, GameObject& canvas, const std::string& name, const char* header, const char* text,
                       const char* yes, const char* no) {
  GameObject& modal = Builder::Modal(canvas, name);
  GameObject& card = b.Panel(modal, "Card", Centre({0, 0}, {900, 640}), kCream);
  Builder::Label(card, "Header", Top(-40, {800, 110}), 72, kInk, ui::TextAnchor::MiddleCenter, header);
  ui::Text& body = Builder::Label(card, "Text", Top(-170, {800, 220}), 44, kMuted, ui::TextAnchor::MiddleCenter, text,
                                  false);
  // A question is longer than one line of 800 units at this size, so it may run on over the 220
  // units of height.
  body.wrap = true;
  ui::Button& y = b.Button(card, "YesButton", At({0.5f, 0}, {-200, 50}, {360, 140}), kGreen, yes);
  ui::Button& n = b.Button(card, "NoButton", At({0.5f, 0}, {200, 50}, {360, 140}), kSlate, no);
  // With the keys the question starts on the refusal, so a confirm pressed once too often does not
  // accept.
  n.focusFirst = true;
  return {&modal, &y, &n};
}

ui::Slider& BuildSlider(Builder& b, GameObject& parent, const std::string& name, float y) {
  GameObject& o = ui::AddElement(parent, name, Top(y, {720, 70}));
  // Clear but catching presses, so the whole 720 by 70 row takes a touch and not just the thin
  // track.
  Builder::Draw(o, {}, {0, 0, 0, 0}, true);
  auto& slider = o.AddComponent<ui::Slider>();
  // 70 units shorter than the row, 35 at each end, which is half the knob's width. The knob
  // centred on either end of the track then still lies within the row.
  GameObject& track = ui::AddElement(o, "Track", {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .sizeDelta = {-70, 22}});
  Builder::Draw(track, {}, {0.25f, 0.2f, 0.16f, 0.35f});
  GameObject& fill = ui::AddElement(track, "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  Builder::Draw(fill, {}, {0.95f, 0.55f, 0.15f, 1});
  GameObject& handle = ui::AddElement(track, "Handle", {.sizeDelta = {70, 70}});
  ui::Image& knob = Builder::Draw(
      handle, b.Kept(HudIcon("sliderKnob", {96}), 96, 96, [] { return hudart::Disc(96, {1, 1, 1, 1}, {0.86f, 0.82f, 0.76f, 1}, 4, {0.3f, 0.22f, 0.15f, 0.6f}); }),
      {1, 1, 1, 1}, true);
  // Without its picture the knob has no shading, so a cream tint stands in for the white one.
  if (!b.drawing()) knob.color = {0.95f, 0.92f, 0.86f, 1};
  slider.fillRect = &ui::RectOf(fill);
  slider.handleRect = &ui::RectOf(handle);
  slider.targetGraphic = &knob;
  return slider;
}

// The handlers for the sliders and the dropdown drop the value they receive and call menu methods
// that take no argument. The menu reaches the widgets through natureSlider, sfxSlider and
// langDrop, so these must be set along with the listeners.
void BuildSettings(Builder& b, GameObject& canvas, MainMenu& menu) {
  GameObject& modal = Builder::Modal(canvas, "SettingsPanel");
  menu.settingsPanel = &modal;
  GameObject& card = b.Panel(modal, "Card", Centre({0, 0}, {900, 1040}), kCream);
  Builder::Label(card, "Header", Top(-40, {800, 110}), 72, kInk, ui::TextAnchor::MiddleCenter, "settingsHeader");
  Builder::Label(card, "NatureCaption", Top(-180, {720, 60}), 40, kMuted, ui::TextAnchor::MiddleLeft, "settingsNature");
  ui::Slider& nature = BuildSlider(b, card, "NatureSlider", -250);
  Builder::Label(card, "EffectsCaption", Top(-360, {720, 60}), 40, kMuted, ui::TextAnchor::MiddleLeft, "settingsEffects");
  ui::Slider& effects = BuildSlider(b, card, "SFXSlider", -430);
  nature.onValueChanged.AddListener<MainMenu>(menu, [](MainMenu& m, float) { m.VolumeNature(); });
  effects.onValueChanged.AddListener<MainMenu>(menu, [](MainMenu& m, float) { m.VolumeSFX(); });
  menu.natureSlider = &nature;
  menu.sfxSlider = &effects;
  // The keys start at the top of the form, not at whatever lies nearest the screen's middle.
  nature.focusFirst = true;

  Builder::Label(card, "LanguageCaption", Top(-540, {720, 60}), 40, kMuted, ui::TextAnchor::MiddleLeft,
                 "settingsLanguage");
  GameObject& drop = b.Panel(card, "LangDrop", Top(-610, {720, 110}), kBlue, true);
  auto& dropdown = drop.AddComponent<ui::Dropdown>();
  dropdown.targetGraphic = drop.GetComponent<ui::Image>();
  // Each language by its own name, in the dropdown's order.
  dropdown.options = {"English", "Русский", "Deutsch", "Français", "Italiano", "Español", "Português", "中文"};
  dropdown.itemHeight = 86;
  dropdown.itemFontSize = 40;
  dropdown.listColor = {0.99f, 0.96f, 0.89f, 1};
  dropdown.itemTextColor = kInk;
  // It has no text code because its words are the chosen option's, which the dropdown puts there
  // through captionText.
  dropdown.captionText = &Builder::Label(drop, "Caption", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-60, -20}},
                                         48, kPaper, ui::TextAnchor::MiddleCenter);
  dropdown.onValueChanged.AddListener<MainMenu>(menu, [](MainMenu& m, int) { m.ChangeLang(); });
  menu.langDrop = &dropdown;

  Bind(b.Button(card, "BackButton", At({0.5f, 0}, {0, 50}, {480, 140}), kOrange, "commonBack"), menu,
       &MainMenu::CloseSettings);
}

void BuildRecords(Builder& b, GameObject& canvas, MainMenu& menu) {
  GameObject& modal = Builder::Modal(canvas, "RecordsPanel");
  menu.recordsPanel = &modal;
  GameObject& card = b.Panel(modal, "Card", Centre({0, 0}, {980, 1400}), kCream);
  Builder::Label(card, "Header", Top(-40, {880, 110}), 72, kInk, ui::TextAnchor::MiddleCenter, "recordsHeader");
  const float columns[] = {-300, 80, 270, 410};
  // The column captions sit over the values: best height, best time, score.
  const char* captions[] = {"rocksBestHeight", "rocksBestTime", "recordsScore"};
  for (int c = 0; c < 3; ++c) {
    RectSpec rect = Top(-160, {180, 76});
    // Card and rows share one vertical middle line, so the same x offset places a caption on the
    // card and the values under it in the rows.
    rect.anchoredPosition.x = columns[c + 1];
    // Two lines where a language's words are long, rather than one line in small type.
    Builder::Label(card, std::string("Column") + std::to_string(c), rect, 28, kMuted, ui::TextAnchor::MiddleCenter,
                   captions[c])
        .wrap = true;
  }
  for (int i = 0; i < 7; ++i) {
    // Rows 120 high come every 135 units, which leaves 15 between them. The seventh runs from
    // -1060 to -1180, and the back button's top is at -1230, so there is room for 50 units more.
    const float y = -250 - 135.0f * float(i);
    GameObject& row = b.Panel(card, "Row" + std::to_string(i), Top(y, {900, 120}), kDark, false);
    const std::string code = "rockName" + std::to_string(i);
    Builder::Label(row, "Name", At({0, 0.5f}, {30, 0}, {340, 90}), 40, kPaper, ui::TextAnchor::MiddleLeft, code.c_str());
    ui::Text& height = Builder::Label(row, "BestHeight", Centre({columns[1], 0}, {180, 80}), 38, kGold);
    ui::Text& time = Builder::Label(row, "BestTime", Centre({columns[2], 0}, {200, 80}), 38, kSoft);
    ui::Text& score = Builder::Label(row, "Score", Centre({columns[3], 0}, {120, 80}), 40, kPaper);
    // The list is flat, three entries to a rock in the order height, time, score. Rock i starts at
    // 3 * i, so the time of rock 4 is entry 13; whoever fills the list must keep this order.
    menu.recordsRows.push_back(&height);
    menu.recordsRows.push_back(&time);
    menu.recordsRows.push_back(&score);
  }
  Bind(b.Button(card, "BackButton", At({0.5f, 0}, {0, 40}, {480, 130}), kOrange, "commonBack"), menu,
       &MainMenu::CloseRecords);
}

// A roster panel: header, the scroll view with its row, the arrows and the back button.
struct Roster {
  GameObject* panel;
  // The arrows' objects, for the menu to show and hide. leftButton and rightButton below are the
  // buttons on these same two objects, for binding the handlers.
  GameObject* left;
  GameObject* right;
  ui::ScrollRect* scroll;
  GameObject* content;
  ui::Button* leftButton;
  ui::Button* rightButton;
  ui::Button* back;
};
// A card and the gap after it take 720 + 40 = 760 units. The roster's window, its paddings and its
// arrows are all worked out from these two values.
constexpr Vec2 kCard{720, 1180};
constexpr float kCardGap = 40;

// Builds what both rosters have in common and returns the pointers the caller stores and binds.
// The row starts empty: the pattern card is added by the caller under the panel, outside the row,
// so it takes up no place there.
Roster BuildRoster(Builder& b, GameObject& canvas, const std::string& name, const char* header) {
  Roster r{};
  GameObject& panel = ui::AddElement(canvas, name, RectSpec::Stretch());
  r.panel = &panel;
  Builder::Label(panel, "Header", Top(-300, {960, 110}), 76, kPaper, ui::TextAnchor::MiddleCenter, header);
  // The window is 760 wide, one card and one gap, so a row at rest shows one whole card with 20
  // units free at either side.
  GameObject& view = ui::AddElement(panel, "Scroll", Centre({0, -90}, {kCard.x + kCardGap, kCard.y + 20}));
  // Without clipping, the neighbouring cards would show on both sides, behind the arrows and out
  // to the screen's edge.
  ui::RectOf(view).clipsChildren = true;
  // The card panels let presses through, so this clear image is what a drag lands on, over a card
  // as well as between two.
  Builder::Draw(view, {}, {0, 0, 0, 0}, true);
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  r.scroll = &scroll;
  // Held at the window's left edge with its pivot there, so a wider row extends to the right and
  // the first card keeps its place at the start.
  GameObject& content = ui::AddElement(view, "Content",
                                       {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {100, 0}});
  auto& row = content.AddComponent<ui::HorizontalLayout>();
  // Counted out for n cards: 20 + 720n + 40(n - 1) + 20 + 760 = 760(n + 1) units of row. Less the
  // window's 760 that leaves 760n to scroll, so a step of 1/n moves the row by exactly one card.
  row.paddingLeft = kCardGap / 2;
  // One empty card's room after the last card: the arrows step the row by a card's share of the
  // cards (a tenth, a seventh), which lands on each card only when the row scrolls that many
  // cards' widths; without it every press fell a little short and the last card never came whole.
  row.paddingRight = kCardGap / 2 + kCard.x + kCardGap;
  // The window is 20 units higher than a card, so 10 above leaves 10 below.
  row.paddingTop = 10;
  row.spacing = kCardGap;
  scroll.content = &ui::RectOf(content);
  scroll.viewport = &ui::RectOf(view);
  r.content = &content;

  auto arrowButton = [&](const char* n, float x, bool flip) -> ui::Button& {
    GameObject& o = ui::AddElement(panel, n, Centre({x, -90}, {120, 220}));
    ui::Sprite s = b.arrow;
    // A uv rect that starts at 1 with a width of -1 reads the picture from right to left, so one
    // chevron serves both sides. `s` is a copy, and the shared sprite stays as it was.
    if (flip) s.uv = {1, 0, -1, 1};
    ui::Image& image = Builder::Draw(o, s, {1, 1, 1, 0.95f}, true);
    if (!b.drawing()) image.color = {1, 1, 1, 0.6f};
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = &image;
    return button;
  };
  // The arrows' middles are 420 units from the centre. Being 120 wide they begin at 360, just
  // where the card ends, and cover none of it.
  r.leftButton = &arrowButton("LeftArrow", -(kCard.x / 2 + 60), true);
  r.rightButton = &arrowButton("RightArrow", kCard.x / 2 + 60, false);
  r.left = &r.leftButton->gameObject();
  r.right = &r.rightButton->gameObject();
  r.back = &b.Button(panel, "BackButton", At({0.5f, 0}, {0, 40}, {480, 130}), kSlate, "commonBack");
  panel.SetActive(false);
  return r;
}

// The card's corner stack: the coin and a price.
ui::Text& Price(Builder& b, GameObject& parent, const RectSpec& rect, Color color) {
  // The coin is a square as high as the rect, and the amount starts 10 units to its right. For a
  // rect of 200 by 64 the coin is 64 wide, the text begins at 74, has 126 left and is at most 51
  // in size. The label has no code: the number is written through the reference returned.
  GameObject& o = ui::AddElement(parent, "Price", rect);
  Builder::Draw(ui::AddElement(o, "Coin", At({0, 0.5f}, {0, 0}, {rect.sizeDelta.y, rect.sizeDelta.y})), b.coin,
                {1, 1, 1, 1});
  return Builder::Label(o, "Amount", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0, 0.5f},
                                      .anchoredPosition = {rect.sizeDelta.y + 10, 0}, .sizeDelta = {-rect.sizeDelta.y - 10, 0}},
                        int(rect.sizeDelta.y * 0.8f), color, ui::TextAnchor::MiddleLeft);
}

// A button that plays a video: the video sign at its left, the caption beside it.
ui::Button& VideoButton(Builder& b, GameObject& parent, const std::string& name, const RectSpec& rect, const char* code,
                        int fontSize) {
  // No caption from Button here: centred on the whole width, it would run under the sign. Sign and
  // inset follow the height: at 130 the sign is 80.6, the inset 28.6, and the caption starts at
  // 121.2 and ends 28.6 before the right edge.
  ui::Button& button = b.Button(parent, name, rect, kPurple, nullptr);
  const float sign = rect.sizeDelta.y * 0.62f, inset = rect.sizeDelta.y * 0.22f;
  Builder::Draw(ui::AddElement(button.gameObject(), "VideoSign", At({0, 0.5f}, {inset, 0}, {sign, sign})), b.video,
                {1, 1, 1, 1});
  const float left = inset + sign + 12;
  Builder::Label(button.gameObject(), "Caption",
                 {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0, 0.5f}, .anchoredPosition = {left, 0},
                  .sizeDelta = {-left - inset, -16}},
                 fontSize, kPaper, ui::TextAnchor::MiddleCenter, code);
  return button;
}

// Makes one climber's card and fills the pointers of its PeopleItem, through which the card's
// texts, bars and buttons are set. It comes back inactive, with no name, portrait or numbers yet;
// a widget added here needs its pointer in the item too if it is to change with the climber.
GameObject& PeopleTemplate(Builder& b, GameObject& parent) {
  GameObject& card = b.Panel(parent, "PeopleItem", At({0, 1}, {0, 0}, kCard), kCream, false);
  auto& item = card.AddComponent<PeopleItem>();
  item.peopleName = &Builder::Label(card, "Name", Top(-30, {640, 90}), 64, kInk);
  GameObject& frame = b.Panel(card, "Portrait", Top(-115, {320, 320}), kDark, false);
  item.icon = &Builder::Draw(ui::AddElement(frame, "Icon", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-24, -24}}),
                             {}, {1, 1, 1, 1});
  GameObject& badge = ui::AddElement(frame, "Locked", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-24, -24}});
  Builder::Draw(badge, {}, {0.05f, 0.05f, 0.08f, 0.55f});
  Builder::Label(badge, "Caption", Centre({0, 40}, {340, 70}), 52, kPaper, ui::TextAnchor::MiddleCenter, "peopleLocked");
  // The price is a child of the badge, so hiding the badge of an unlocked climber hides the price
  // as well.
  item.unlockCost = &Price(b, badge, Centre({-20, -50}, {200, 64}), kGold);
  item.lockedBadge = &badge;

  // Health, then the three ratings, each a caption over its bar.
  const float barsTop = -448;
  Builder::Label(card, "HealthCaption", Top(barsTop, {620, 44}), 34, kMuted, ui::TextAnchor::MiddleLeft, "hudHealth");
  item.healthBar = &b.Bar(card, "HealthBar", Top(barsTop - 44, {620, 36}), {0.90f, 0.25f, 0.22f, 1});
  const char* ratings[] = {"peopleRatingHealth", "peopleRatingGrip", "peopleRatingBones"};
  Ref<ui::Image>* bars[] = {&item.healthRating, &item.handsRating, &item.bonesRating};
  for (int i = 0; i < 3; ++i) {
    // The rows begin at -544, -594 and -644. The last bar ends at -680, 20 units above the bones'
    // icons; a fourth row would run into them.
    const float y = barsTop - 96 - 50.0f * float(i);
    Builder::Label(card, std::string("RatingCaption") + std::to_string(i), At({0.5f, 1}, {-160, y}, {300, 44}), 30,
                   kMuted, ui::TextAnchor::MiddleLeft, ratings[i]);
    *bars[i] = &b.Bar(card, std::string("Rating") + std::to_string(i), At({0.5f, 1}, {150, y - 8}, {320, 28}),
                      {0.95f, 0.70f, 0.20f, 1});
  }

  // The four bones: an icon each, and a heal button under it while that bone is cracked.
  struct BoneSlot {
    const char* code;
    // Both pointers lead into the PeopleItem, so one loop can fill the fields of four bones.
    Ref<GameObject>* button;
    Ref<ui::Image>* icon;
    bool foot;
    bool left;
  } bones[] = {{"LH", &item.lhBoneButton, &item.lhIcon, false, true},
               {"RH", &item.rhBoneButton, &item.rhIcon, false, false},
               {"LF", &item.lfBoneButton, &item.lfIcon, true, true},
               {"RF", &item.rfBoneButton, &item.rfIcon, true, false}};
  for (int i = 0; i < 4; ++i) {
    // The middles fall at -240, -80, 80 and 240. Heal buttons 150 wide then stand 10 apart.
    const float x = -240 + 160.0f * float(i);
    ui::Sprite s = bones[i].foot ? b.boot : b.hand;
    // Hand and boot are painted once; the left limbs show the same picture mirrored, as the left
    // arrow does.
    if (bones[i].left) s.uv = {1, 0, -1, 1};
    *bones[i].icon = &Builder::Draw(ui::AddElement(card, std::string("Bone") + bones[i].code, At({0.5f, 1}, {x, -700}, {90, 90})),
                                    s, {0.35f, 0.30f, 0.26f, 1});
    // The price is fixed, so it is written once: the player sees what a bone costs before pressing.
    ui::Button& heal = b.Button(card, std::string("HealBone") + bones[i].code, At({0.5f, 1}, {x, -792}, {150, 80}), kRed,
                                nullptr);
    Builder::Label(heal.gameObject(), "Caption", Top(-4, {140, 36}), 26, kPaper, ui::TextAnchor::MiddleCenter,
                   "peopleHealBone");
    Price(b, heal.gameObject(), At({0.5f, 0}, {-24, 6}, {80, 34}), kPaper).text = std::to_string(kBoneHealCost);
    const std::string code = bones[i].code;
    // The bone's code is captured by value because the press comes long after this function and
    // its locals are gone.
    heal.onClick.AddListener<PeopleItem>(item, [code](PeopleItem& p) { p.HealBone(code); });
    // Hidden at first, so a card that has not been filled yet offers no healing.
    heal.gameObject().SetActive(false);
    *bones[i].button = &heal.gameObject();
  }

  // Regenerating: the countdown and the price of healing at once, in the row under the bones'
  // buttons and over the way on, so a climber hurt all over shows every button whole.
  GameObject& timer = ui::AddElement(card, "HealTimer", At({0, 1}, {50, -882}, {300, 110}));
  Builder::Label(timer, "Caption", Top(0, {300, 44}), 30, kMuted, ui::TextAnchor::MiddleLeft, "peopleHealIn");
  item.healTimer = &Builder::Label(timer, "Time", Top(-46, {300, 60}), 48, kInk, ui::TextAnchor::MiddleLeft);
  timer.SetActive(false);
  item.healTimerObject = &timer;
  // Same row as the countdown. The bones' buttons end at -872, this row runs from -882 to -992,
  // and the button at the card's foot begins at -1010, so a taller row would touch one of them.
  ui::Button& healNow = b.Button(card, "HealButton", At({1, 1}, {-40, -882}, {320, 110}), kRed, nullptr);
  Builder::Label(healNow.gameObject(), "Caption", Top(-6, {290, 50}), 34, kPaper, ui::TextAnchor::MiddleCenter,
                 "peopleHealNow");
  item.healCost = &Price(b, healNow.gameObject(), At({0.5f, 0}, {-50, 8}, {160, 44}), kPaper);
  Bind(healNow, item, &PeopleItem::HealPeople);
  healNow.gameObject().SetActive(false);
  item.healButton = &healNow.gameObject();

  // Select, unlock and video have the same rect, so the item has to show one of them at a time;
  // with two active, one would cover the other.
  ui::Button& select = b.Button(card, "SelectButton", At({0.5f, 0}, {0, 40}, {560, 130}), kOrange, "peopleSelect", 56);
  Bind(select, item, &PeopleItem::SelectPeople);
  item.selectButton = &select.gameObject();
  ui::Button& unlock = b.Button(card, "UnlockButton", At({0.5f, 0}, {0, 40}, {560, 130}), kGreen, "peopleUnlock", 56);
  Bind(unlock, item, &PeopleItem::UnlockPeople);
  item.unlockButton = &unlock.gameObject();
  ui::Button& video = VideoButton(b, card, "VideoButton", At({0.5f, 0}, {0, 40}, {560, 130}), "peopleUnlockVideo", 50);
  Bind(video, item, &PeopleItem::UnlockPeopleByAds);
  item.videoButton = &video.gameObject();
  // The roster opened with the keys starts on the shown card's way on, not on the arrow that
  // lies nearer the screen's middle; only the shown card's one button of the three is reachable.
  select.focusFirst = unlock.focusFirst = video.focusFirst = true;
  card.SetActive(false);
  return card;
}

// The rocks' counterpart of PeopleTemplate, for the same card size and with the same way on at the
// foot. It has no video button, and three lines of figures stand where the climber has bars and
// bones.
GameObject& RockTemplate(Builder& b, GameObject& parent) {
  GameObject& card = b.Panel(parent, "RockItem", At({0, 1}, {0, 0}, kCard), kCream, false);
  auto& item = card.AddComponent<RockItem>();
  item.rockName = &Builder::Label(card, "Name", Top(-30, {660, 90}), 64, kInk);
  GameObject& frame = b.Panel(card, "Picture", Top(-130, {640, 520}), kDark, false);
  item.icon = &Builder::Draw(ui::AddElement(frame, "Icon", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-24, -24}}),
                             {}, {1, 1, 1, 1});
  GameObject& badge = ui::AddElement(frame, "Locked", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-24, -24}});
  Builder::Draw(badge, {}, {0.05f, 0.05f, 0.08f, 0.55f});
  Builder::Label(badge, "Caption", Centre({0, 40}, {400, 80}), 60, kPaper, ui::TextAnchor::MiddleCenter, "rocksLocked");
  item.unlockCost = &Price(b, badge, Centre({-20, -50}, {220, 70}), kGold);
  item.lockedBadge = &badge;
  // The cup hangs on the frame and not on the badge, so showing or hiding the badge leaves it
  // alone. Its picture is white, and the tint given here is only a start.
  item.cup = &Builder::Draw(ui::AddElement(frame, "Cup", At({1, 1}, {-16, -16}, {120, 120})), b.cupPicture, {1, 1, 1, 1});

  const char* captions[] = {"rocksHeight", "rocksBestHeight", "rocksBestTime"};
  Ref<ui::Text>* values[] = {&item.rockHeight, &item.recordHeight, &item.recordTime};
  for (int i = 0; i < 3; ++i) {
    // The picture's frame ends at -650. The lines start at -690, -780 and -870, and the last ends
    // at -940, which leaves 70 units before the buttons.
    const float y = -690 - 90.0f * float(i);
    Builder::Label(card, std::string("Caption") + std::to_string(i), At({0.5f, 1}, {-140, y}, {360, 70}), 38, kMuted,
                   ui::TextAnchor::MiddleLeft, captions[i]);
    *values[i] = &Builder::Label(card, std::string("Value") + std::to_string(i), At({0.5f, 1}, {170, y}, {260, 70}), 46,
                                 kInk, ui::TextAnchor::MiddleRight);
  }
  ui::Button& select = b.Button(card, "SelectButton", At({0.5f, 0}, {0, 40}, {560, 130}), kOrange, "rocksSelect", 56);
  Bind(select, item, &RockItem::SelectRock);
  item.selectButton = &select.gameObject();
  ui::Button& unlock = b.Button(card, "UnlockButton", At({0.5f, 0}, {0, 40}, {560, 130}), kGreen, "rocksUnlock", 56);
  Bind(unlock, item, &RockItem::UnlockRock);
  item.unlockButton = &unlock.gameObject();
  select.focusFirst = unlock.focusFirst = true;  // as on the climbers' cards
  card.SetActive(false);
  return card;
}

// Moves and fades one target over the same time, so the clip ends when both are done. A tween has
// four numbers: the position uses the first two, the alpha just the first, and the rest stay zero.
ui::AnimationClip Slide(Ref<ui::RectTransform> target, Vec2 from, Vec2 to, float duration, float fromAlpha,
                        float toAlpha) {
  ui::AnimationClip clip;
  clip.tweens.push_back({.target = target,
                         .property = ui::Tween::Property::Position,
                         .duration = duration,
                         .from = {from.x, from.y, 0, 0},
                         .to = {to.x, to.y, 0, 0},
                         .ease = ui::Ease::InOut});
  clip.tweens.push_back({.target = target,
                         .property = ui::Tween::Property::Alpha,
                         .duration = duration,
                         .from = {fromAlpha, 0, 0, 0},
                         .to = {toAlpha, 0, 0, 0}});
  return clip;
}

// Open slides the main buttons in, Close out to the left, Loading fades the loading screen in.
void BuildMenuAnimations(GameObject& canvas, GameObject& buttons, GameObject& loading, MainMenu& menu) {
  auto& anim = canvas.AddComponent<ui::Animator>();
  Ref<ui::RectTransform> column = &ui::RectOf(buttons);
  // Read from the column itself, so moving the column in BuildCanvasContent moves the animation's
  // ends with it. The column must have its place before this runs.
  const Vec2 home = column->anchoredPosition();
  // The column is 700 wide in the middle, so 1200 to the left its right edge lies at -850, well
  // past the edge of a canvas 1080 wide (-540).
  const Vec2 away{home.x - 1200, home.y};
  // Comes up from 160 units below its place while it fades in.
  anim.AddState("Open", Slide(column, {home.x, home.y - 160}, home, 0.45f, 0, 1));
  anim.AddState("Closed", Slide(column, home, away, 0.3f, 1, 0));
  ui::AnimationClip fade;
  fade.tweens.push_back({.target = &ui::RectOf(loading),
                         .property = ui::Tween::Property::Alpha,
                         .duration = 0.4f,
                         .from = {0, 0, 0, 0},
                         .to = {1, 0, 0, 0}});
  anim.AddState("Loading", fade);
  anim.AddTransition({.from = "Open", .trigger = "Close", .to = "Closed"});
  anim.AddTransition({.from = "Closed", .trigger = "Open", .to = "Open"});
  // Names no source state: unlike the two above, this transition is not tied to the buttons being
  // in or out.
  anim.AddTransition({.trigger = "Loading", .to = "Loading"});
  menu.anim = &anim;
}

// The coin button pulses while the free coins wait to be collected.
void BuildCoinAnimation(GameObject& coinButton, MainMenu& menu) {
  auto& anim = coinButton.AddComponent<ui::Animator>();
  Ref<ui::RectTransform> target = &ui::RectOf(coinButton);
  ui::AnimationClip idle;
  // Nothing moves here, but the tween is needed: Pulse can be left at a scale of up to 1.1, and
  // this brings the button back to its own size.
  idle.tweens.push_back({.target = target, .property = ui::Tween::Property::Scale, .from = {1, 1}, .to = {1, 1}});
  ui::AnimationClip pulse;
  pulse.loop = true;
  pulse.tweens.push_back({.target = target, .property = ui::Tween::Property::Scale, .duration = 0.5f,
                          .from = {1, 1}, .to = {1.1f, 1.1f}, .ease = ui::Ease::InOut});
  // Starts at 0.5 s, when the first half ends, and from the same 1.1. The pair closes a loop of
  // one second that begins and ends at scale 1, so it repeats without a jump.
  pulse.tweens.push_back({.target = target, .property = ui::Tween::Property::Scale, .start = 0.5f, .duration = 0.5f,
                          .from = {1.1f, 1.1f}, .to = {1, 1}, .ease = ui::Ease::InOut});
  anim.AddState("Idle", idle);
  anim.AddState("Pulse", pulse);
  anim.AddTransition({.from = "Idle", .trigger = "HaveCoins", .to = "Pulse"});
  anim.AddTransition({.from = "Pulse", .trigger = "GetCoins", .to = "Idle"});
  // GetCoins is taken in Idle too, where it leads back to Idle, so the trigger has a transition
  // from both states.
  anim.AddTransition({.from = "Idle", .trigger = "GetCoins", .to = "Idle"});
  menu.coinAnim = &anim;
}

// Builds everything on the canvas and stores it in the menu. Later elements lie over earlier ones,
// so the order counts: balance and buttons first, then the rosters, then the panels with a shade,
// and the loading screen over them all.
void BuildCanvasContent(Builder& b, GameObject& canvas, MainMenu& menu) {
  // Balance, top left.
  GameObject& balance = b.Panel(canvas, "Balance", At({0, 1}, {40, -40}, {420, 130}), kDark, false);
  Builder::Draw(ui::AddElement(balance, "Coin", At({0, 0.5f}, {24, 0}, {92, 92})), b.coin, {1, 1, 1, 1});
  menu.coinCounter = &Builder::Label(balance, "Coins", At({0, 0.5f}, {136, 0}, {260, 100}), 72, kGold,
                                     ui::TextAnchor::MiddleLeft);

  // Free coins, top right: the countdown, or the button once they are due.
  GameObject& timer = b.Panel(canvas, "CoinTimer", At({1, 1}, {-40, -40}, {520, 130}), kDark, false);
  Builder::Label(timer, "Caption", Top(-12, {470, 44}), 32, kSoft, ui::TextAnchor::MiddleCenter, "freeCoinsNext");
  menu.coinTimer = &Builder::Label(timer, "Time", Top(-56, {470, 64}), 56, kPaper);
  menu.coinTimerObject = &timer;
  // Has the countdown's exact rect, so one of the two has to be hidden while the other shows. It
  // starts hidden, with the countdown in view.
  ui::Button& collect = b.Button(canvas, "CoinButton", At({1, 1}, {-40, -40}, {520, 130}), kGreen, nullptr);
  Builder::Label(collect.gameObject(), "Caption", Top(-10, {470, 50}), 38, kPaper, ui::TextAnchor::MiddleCenter,
                 "freeCoinsReady");
  Builder::Label(collect.gameObject(), "Collect", Top(-60, {470, 60}), 52, kPaper, ui::TextAnchor::MiddleCenter,
                 "freeCoinsCollect");
  Bind(collect, menu, &MainMenu::GetCoins);
  collect.gameObject().SetActive(false);
  menu.coinButton = &collect.gameObject();
  BuildCoinAnimation(collect.gameObject(), menu);
  // 190 from the top is 20 units under the timer, which covers 40 to 170.
  ui::Button& award = VideoButton(b, canvas, "AwardButton", At({1, 1}, {-40, -190}, {520, 110}), "awardButton", 44);
  Bind(award, menu, &MainMenu::GetAward);
  award.gameObject().SetActive(false);
  menu.awardButton = &award.gameObject();

  // The main buttons.
  GameObject& column = ui::AddElement(canvas, "MenuButtons", Centre({0, -260}, {700, 900}));
  menu.menuButtons = &column;
  // The title's shadow: the same word in a dark tint, 4 units lower (6 - 10), made first so that
  // the gold one lies over it. The name is written straight in, without a code, as it is the same
  // in each language.
  Builder::Label(column, "Shade", Top(6 - 10, {700, 220}), 190, {0.1f, 0.07f, 0.05f, 0.55f}).text = "CRUX";
  Builder::Label(column, "Title", Top(0, {700, 220}), 190, kGold).text = "CRUX";
  Bind(b.Button(column, "PlayButton", Top(-250, {640, 170}), kOrange, "menuPlay", 80), menu, &MainMenu::OpenPeople);
  struct Entry {
    const char* name;
    const char* code;
    void (MainMenu::*handler)();
    const hudart::PanelStyle* style;
  } entries[] = {{"SettingsButton", "menuSettings", &MainMenu::OpenSettings, &kBlue},
                 {"RecordsButton", "menuRecords", &MainMenu::OpenRecords, &kBlue},
                 {"MoreGamesButton", "menuMoreGames", &MainMenu::MoreGames, &kBlue},
                 {"ExitButton", "menuExit", &MainMenu::Exit, &kSlate}};
  // The play button ends at -420, so these begin 40 below it. At 115 high and 135 apart they leave
  // 20 between them.
  for (int i = 0; i < 4; ++i)
    Bind(b.Button(column, entries[i].name, Top(-460 - 135.0f * float(i), {560, 115}), *entries[i].style,
                  entries[i].code, 50),
         menu, entries[i].handler);

  // The rosters.
  Roster people = BuildRoster(b, canvas, "PeoplePanel", "peopleHeader");
  menu.peoplePanel = people.panel;
  menu.peopleLeft = people.left;
  menu.peopleRight = people.right;
  menu.peopleScroll = people.scroll;
  menu.peopleContent = &people.content->transform();
  // The pattern card hangs on the panel and not in the scrolling content, so the row's width
  // depends on the real cards alone.
  menu.peopleItem = &PeopleTemplate(b, *people.panel);
  Bind(*people.leftButton, menu, &MainMenu::SwipePeopleLeft);
  Bind(*people.rightButton, menu, &MainMenu::SwipePeopleRight);
  // This button gets two handlers, ClosePeople here and OpenMenu below, and both run on one press.
  // The rocks' back button has CloseRocks alone.
  Bind(*people.back, menu, &MainMenu::ClosePeople);
  Bind(*people.back, menu, &MainMenu::OpenMenu);

  Roster rocks = BuildRoster(b, canvas, "RocksPanel", "rocksHeader");
  menu.rocksPanel = rocks.panel;
  menu.rocksLeft = rocks.left;
  menu.rocksRight = rocks.right;
  menu.rocksScroll = rocks.scroll;
  menu.rocksContent = &rocks.content->transform();
  menu.rocksItem = &RockTemplate(b, *rocks.panel);
  Bind(*rocks.leftButton, menu, &MainMenu::SwipeRocksLeft);
  Bind(*rocks.rightButton, menu, &MainMenu::SwipeRocksRight);
  Bind(*rocks.back, menu, &MainMenu::CloseRocks);

  BuildSettings(b, canvas, menu);
  BuildRecords(b, canvas, menu);
  Question award2 = BuildQuestion(b, canvas, "AwardAsk", "awardAskHeader", "awardAskText", "awardAskYes", "awardAskNo");
  Bind(*award2.yes, menu, &MainMenu::GetAwardYes);
  Bind(*award2.no, menu, &MainMenu::GetAwardNo);
  menu.awardAsk = award2.root;
  Question exit = BuildQuestion(b, canvas, "ExitAsk", "exitAskHeader", "exitAskText", "exitAskYes", "exitAskNo");
  Bind(*exit.yes, menu, &MainMenu::ExitAskYes);
  Bind(*exit.no, menu, &MainMenu::ExitAskNo);
  menu.exitAsk = exit.root;

  GameObject& loading = ui::AddElement(canvas, "LoadingPanel", RectSpec::Stretch());
  // Nearly opaque and catching presses, so nothing under it can be pressed while the next scene
  // loads.
  Builder::Draw(loading, {}, {0.05f, 0.06f, 0.09f, 0.94f}, true);
  Builder::Label(loading, "Caption", Centre({0, 0}, {900, 140}), 84, kPaper, ui::TextAnchor::MiddleCenter, "loadingText",
                 false);
  ui::Image& bar = b.Bar(loading, "LoadingBar", Centre({0, -150}, {720, 40}), {0.95f, 0.62f, 0.18f, 1});
  bar.SetFillAmount(0);
  // The track shows on the dark screen, so the part still to come can be seen.
  if (Transform* track = bar.transform().parent())
    if (auto* image = track->gameObject().GetComponent<ui::Image>()) image->color = {1, 1, 1, 0.22f};
  menu.loadingBar = &bar;
  loading.SetActive(false);
  menu.loadingPanel = &loading;
  // Comes last because it needs both the column and the loading panel, and reads the column's
  // place.
  BuildMenuAnimations(canvas, column, loading, menu);
}

// For sources that sound when the menu asks. The ambience does not come through here, since it is
// left to start by itself.
AudioSource& Source(GameObject& o, AudioMixerGroup group) {
  auto& s = o.AddComponent<AudioSource>();
  s.playOnAwake = false;
  s.outputAudioMixerGroup = group;
  return s;
}

// The climb's sounds the menu plays, and no others.
ClimbSounds LoadMenuSounds() {
  // HandOutSounds asks for exactly these nine names, so a clip added there must be listed here too
  // or it will not have been loaded.
  static constexpr std::string_view kMenuSounds[] = {"click",      "swipe",     "getcoinSound",  "havecoinSound",
                                                     "bonescracks", "hitvoices", "droppedstones", "bodyfalls",
                                                     "nature"};
  return LoadClimbSoundArrays(kMenuSounds);
}

// The menu's sources, silent until its clips arrive (HandOutSounds).
void BuildSounds(Scene& scene, MainMenu& menu) {
  // Without an audio system the sources are still made, with an empty group, so the menu's
  // pointers to them are set; just the two mixers stay as they were.
  AudioOutput* audio = scene.engine().GetSystem<AudioOutput>();
  const AudioMixerGroup effects = audio ? audio->FindGroup("effects") : AudioMixerGroup{};
  const AudioMixerGroup nature = audio ? audio->FindGroup("nature") : AudioMixerGroup{};
  if (audio) {
    menu.sfxMixer = AudioMixer(*audio, "effects");
    menu.natureMixer = AudioMixer(*audio, "nature");
  }
  GameObject& o = scene.CreateObject("MenuSound");
  menu.sound = &Source(o, effects);
  menu.hitsound = &Source(o, effects);
  // HandOutSounds looks this object up by its name, so the name must be the same in both places.
  auto& ambience = scene.CreateObject("Nature").AddComponent<AudioSource>();
  ambience.loop = true;
  ambience.outputAudioMixerGroup = nature;
}

// Runs once the clips are decoded, some frames after the menu is built, so until then the menu has
// to do with empty clips. Some fields have other names than the clips: stonedrops takes
// "droppedstones" and bodydrops takes "bodyfalls".
void HandOutSounds(Scene& scene, MainMenu& menu, const ClimbSounds& sounds) {
  menu.click = sounds.Clip("click");
  menu.swipe = sounds.Clip("swipe");
  menu.getcoinSound = sounds.Clip("getcoinSound");
  menu.havecoinSound = sounds.Clip("havecoinSound");
  menu.bonescracks = sounds.Clips("bonescracks");
  menu.hitvoices = sounds.Clips("hitvoices");
  menu.stonedrops = sounds.Clips("droppedstones");
  menu.bodydrops = sounds.Clips("bodyfalls");
  // Fills the ambience just when it has no clip yet, so one that is already playing is not started
  // over.
  if (GameObject* o = scene.Find("Nature"))
    if (auto* ambience = o->GetComponent<AudioSource>(); ambience && ambience->clip.Empty()) {
      ambience->clip = sounds.Clip("nature");
      // It started, silent, when it woke; the menu sets its level through the mixer.
      if (ambience->playOnAwake && ambience->enabled()) ambience->Play();
    }
}

// Raise when the portraits change in a way the looks, the ragdoll and the build do not show.
constexpr std::int64_t kPortraitVersion = 1;
// Goes into the key, the loading and the studio's films alike, so a kept portrait has the size it
// is asked for with.
constexpr int kPortraitSize = 256;

// What the menu's climbers are made of: the ragdoll, the ten looks, the portraits kept by an
// earlier start, and the skins of the looks something here wears: the ragdoll behind the menu,
// and the portraits' spare one for each portrait still to be filmed.
struct Climbers {
  // Empty when the ragdoll does not load. BuildRagdoll and BuildPortraitStudio test it before they
  // touch the skins, which are then empty too.
  std::optional<RagdollDef> ragdoll;
  std::vector<ClimberLook> looks;
  std::vector<std::string> portraitPaths;  // where each look's portrait is kept; none headless
  // One place for each look, empty where no kept portrait was found. BuildPortraitStudio moves the
  // pictures out, so they cannot be used from here afterwards.
  std::vector<std::optional<gfx::Image>> keptPortraits;
  ClimberSkins skins;  // an empty mesh for a look nobody wears
};
// Looks for the kept portraits before it builds skins, because a portrait already kept spares the
// skin it would have been filmed with. `peopleID` must be the same climber that is later given to
// BuildRagdoll.
Climbers LoadClimbers(Scene& scene, int peopleID) {
  Climbers c;
  std::optional<std::vector<ClimberLook>> looks = LoadClimberLooks();
  c.looks = looks ? *looks : FallbackClimberLooks();
  gfx::Graphics* graphics = GetGraphics(scene.engine());
  c.keptPortraits.resize(c.looks.size());
  if (graphics) {
    PictureKey key;
    key.Add(kPortraitVersion).Add(std::int64_t{kPortraitSize});
    // The full texts of the looks and the ragdoll are part of the key, so an edit to either gives
    // new paths and the portraits are filmed again.
    key.Add(ReadTextResource("climbers/looks").value_or("")).Add(ReadTextResource("ragdoll").value_or(""));
    for (std::size_t id = 0; id < c.looks.size(); ++id) {
      // A copy of the common key takes the look's number, so the numbers do not pile up from one
      // look to the next.
      c.portraitPaths.push_back(KeptPicturePath("portrait", PictureKey(key).Add(static_cast<std::int64_t>(id))));
      c.keptPortraits[id] = LoadKeptPicture(c.portraitPaths.back(), kPortraitSize, kPortraitSize);
    }
  }
  c.ragdoll = LoadRagdollDef();
  if (!c.ragdoll) {
    log::Error("MainMenu: content/ragdoll.json does not load; the menu has no climber");
    return c;
  }
  const gfx::ShaderId lit = graphics ? graphics->FindShader("lit") : gfx::ShaderId{};
  // Sized for all the looks at once, so a skin's place is the climber's id even though some places
  // stay empty.
  c.skins.skinMeshs.resize(c.looks.size());
  c.skins.skinMats.resize(c.looks.size());
  for (std::size_t id = 0; id < c.looks.size(); ++id) {
    const bool filmed = graphics && !c.keptPortraits[id];
    // With ten looks, climber 3 chosen and all portraits kept, one skin is built; on a first start
    // with graphics it is all ten. Without graphics nothing is filmed, and again the chosen one is
    // enough.
    if (static_cast<int>(id) != peopleID && !filmed) continue;
    // Built from a span of one look, so the result has a single mesh and material at its front,
    // which go to the place of this id.
    const ClimberSkins one = BuildClimberSkins(*c.ragdoll, std::span(c.looks).subspan(id, 1), lit);
    c.skins.skinMeshs[id] = one.skinMeshs.front();
    c.skins.skinMats[id] = one.skinMats.front();
  }
  return c;
}

void BuildRagdoll(Scene& scene, MainMenu& menu, int peopleID, const Climbers& climbers) {
  if (!climbers.ragdoll) return;
  const RagdollDef* ragdoll = &*climbers.ragdoll;
  const ClimberBody body = BuildClimberBody(scene, *ragdoll, {.position = kRagdollAt, .holdPelvis = false, .name = "MenuClimber"});
  // The pelvis alone is held, so the other parts hang and swing from it. The menu gets this body,
  // and with it the means to let the climber fall.
  if (body.pelvisRB) body.pelvisRB->SetIsKinematic(true);
  menu.pelvisRB = body.pelvisRB;
  menu.force = body.force;
  if (GameObject* spine = body.Part(BodyPart::Spine)) menu.spine = &spine->transform();
  // The collision component goes on the single parts, as those are what strikes the ground or a
  // stone, and each is given the menu to report to.
  for (GameObject* part : body.parts)
    if (part) part->AddComponent<BodyCollisionMM>().mm = &menu;
  if (body.skin) {
    // Takes the skin at `peopleID`, which LoadClimbers has built for this very id; for another id
    // the mesh could be empty.
    DressClimber(*body.skin, climbers.skins, peopleID);
    // Off the pillar's edge there is sky behind the climber, no wall to take its shade: the shade
    // would hang in the air beside it like a second, ghostly climber.
    if (auto* shade = body.skin->gameObject().GetComponent<ClimberShade>()) shade->SetEnabled(false);
  }
  const RockDust dust = BuildRockDust(scene);
  menu.dustEmitter = dust.dust;
  menu.stoneEmitter = dust.stones;
  // Pebbles start above the climber and trickle down past it.
  if (dust.stones) dust.stones->MoveTo({kRagdollAt.x, kRagdollAt.y + 3.5f, -0.3f});
}

// Far off to the side, on a layer only the studio's camera sees: a spare climber held still, and
// the camera on its head and shoulders.
constexpr int kStudioLayer = 21;
constexpr Vec3 kStudioAt{200, 0, 0};

// Kept portraits where they match the looks and the ragdoll; the studio films the others on the
// first frame and keeps them.
void BuildPortraitStudio(Scene& scene, MainMenu& menu, SceneTextures& textures, Climbers& climbers,
                         RosterPictures* pictures) {
  gfx::Graphics* graphics = GetGraphics(scene.engine());
  // Without graphics there is nothing to film with, and without RosterPictures no place for kept
  // portraits, so no studio is made.
  if (!graphics || !pictures) return;
  auto& studio = scene.CreateObject("PortraitStudio").AddComponent<PortraitStudio>();
  studio.mm = &menu;
  studio.owner = &textures;
  studio.looks = climbers.looks;
  studio.size = kPortraitSize;
  // Bounded by both lists, so the menu's peopleIcons must have been sized before this call; with
  // that list empty no portrait would be taken over or filmed.
  for (std::size_t id = 0; id < menu.peopleIcons.size() && id < climbers.keptPortraits.size(); ++id) {
    std::optional<gfx::Image>& kept = climbers.keptPortraits[id];
    if (kept)
      pictures->Add(RosterPictures::Roster::People, static_cast<int>(id), std::move(*kept));
    else if (id < climbers.portraitPaths.size())
      studio.shots.push_back({.id = static_cast<int>(id), .path = climbers.portraitPaths[id]});
  }
  // When all portraits were kept, the spare climber and its camera are not needed and the work
  // ends here.
  if (!climbers.ragdoll || studio.shots.empty()) return;
  const RagdollDef* ragdoll = &*climbers.ragdoll;
  const ClimberBody body = BuildClimberBody(scene, *ragdoll, {.position = kStudioAt, .holdPelvis = false, .name = "PortraitClimber"});
  if (!body.skin || !body.root) return;
  // All bodies are held, not just the pelvis as in BuildRagdoll: the portrait needs the pose the
  // climber was built in, and loose parts would sag before the film is taken.
  for (Rigidbody* rb : body.bodies)
    if (rb) rb->SetIsKinematic(true);
  body.root->SetLayer(kStudioLayer);
  const GameObject* head = body.Part(BodyPart::Head);
  // Should the head be missing, a point 1.6 above the climber's place is used, so the camera still
  // has something to aim at.
  const Vec3 face = head ? head->transform().position() : kStudioAt + Vec3{0, 1.6f, 0};
  GameObject& o = scene.CreateObject(ObjectDef{.name = "PortraitCamera",
                                               .layer = kStudioLayer,
                                               .position = {face.x, face.y - 0.1f, face.z + kCameraZ}});
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 0.24f;
  // A mask with the one bit of the studio's layer, so the rock and the menu's own climber stay out
  // of the portraits.
  camera.cullingMask = 1u << kStudioLayer;
  camera.backgroundColor = {0.62f, 0.78f, 0.95f, 1};
  // Films only when asked: never into the screen.
  camera.SetEnabled(false);
  studio.skin = body.skin;
  studio.camera = &camera;
  studio.skins = climbers.skins;
}

// A kept picture where one matches the rock file; else the painted one, and where something
// renders, the studio films the real one over it on the first frame and keeps it.
void BuildRockPictures(Scene& scene, MainMenu& menu, SceneTextures& textures, Builder& b, RosterPictures* pictures) {
  gfx::Graphics* graphics = GetGraphics(scene.engine());
  RockStudio* studio = graphics ? &scene.CreateObject("RockStudio").AddComponent<RockStudio>() : nullptr;
  if (studio) {
    studio->mm = &menu;
    studio->owner = &textures;
    menu.rockStudio = studio;
  }
  for (int i = 0; i < kRockFileCount; ++i) {
    // Read as raw bytes, up to 4 MiB, because the kept picture's path is worked out from the
    // file's content: a changed rock has another path and does not match its former picture.
    const std::optional<std::vector<std::uint8_t>> bytes = files::ReadAll(RockPath(i), 4u << 20);
    const std::string kept = bytes ? RockPicturePath(*bytes) : std::string{};
    // Takes the path of each rock file that could be read, kept or not, while `shots` below lists
    // just those still to be filmed.
    if (studio && bytes) studio->current.push_back(kept);
    std::optional<gfx::Image> picture;
    if (graphics && bytes && files::Exists(kept)) picture = LoadRockPicture(kept);
    if (picture && pictures) {
      pictures->Add(RosterPictures::Roster::Rocks, i, std::move(*picture));
      // An empty sprite holds this rock's place, because its picture went to RosterPictures;
      // without it the icons of later rocks would move up by one.
      menu.rocksIcons.emplace_back();
      continue;
    }
    // Reached just by rocks without a kept picture, so the others are spared the parsing. A rock
    // that does not load gets an empty sprite and no film.
    const RockLoad rock = LoadRock(i);
    menu.rocksIcons.push_back(
        rock ? b.Picture([&rock] { return menuart::RockPicture(kRockPictureWidth, kRockPictureHeight, *rock.rock); })
             : ui::Sprite{});
    if (studio && rock) studio->shots.push_back({.rockID = i, .path = kept});
  }
}

}  // namespace

// Fills an empty scene and returns the menu, which belongs to the scene. The sections below follow
// their needs: the rock before the camera that sees it, the chosen climber's id before the skins,
// the pictures before the canvas.
MainMenu& BuildMainMenuScene(Scene& scene) {
  // The first rock from its foot, without its cup, moved down so its ground is the menu's.
  BuildRockSceneFromFile(scene, 0, {.cup = false, .canvas = true, .cameraY = 0, .startY = kGroundTop});
  if (GameObject* camera = scene.Find("Main Camera")) {
    // x is shifted from where the rock scene put the camera, y is replaced, and z is kept.
    const Vec3 p = camera->transform().position();
    camera->transform().SetPosition({p.x + kCameraX, kCameraY, p.z});
  }
  // The ground is the menu's landing, not rock to strike.
  if (GameObject* rocks = scene.Find("Rocks"))
    for (Transform* piece : rocks->transform().children())
      if (piece->gameObject().name().ends_with("_ground")) piece->gameObject().SetLayer(kGroundLayer);

  // Looked up again because the menu needs a host even if the rock scene brought no camera; then a
  // bare object with the same name and tag takes its place.
  GameObject* camera = scene.Find("Main Camera");
  GameObject& host = camera ? *camera : scene.CreateObject(ObjectDef{.name = "Main Camera", .tag = "MainCamera"});
  MainMenu& menu = host.AddComponent<MainMenu>();

  // Has the same tag as the search below. Should this new carrier be the one found, its peopleID
  // is simply the value a Loader starts with.
  GameObject& carrier = scene.CreateObject(ObjectDef{.name = "Loader", .tag = kLoaderTag, .active = false});
  menu.loader = &carrier.AddComponent<Loader>();
  carrier.AddComponent<Ads>();
  menu.xml = &scene.CreateObject("XML").AddComponent<XML>();

  // Dressed as the climber chosen last, when a carrier survived from an earlier visit.
  int peopleID = 0;
  if (GameObject* survivor = scene.engine().FindWithTag(kLoaderTag))
    if (Loader* l = survivor->GetComponent<Loader>()) peopleID = l->peopleID;
  Climbers climbers = LoadClimbers(scene, peopleID);
  BuildRagdoll(scene, menu, peopleID, climbers);

  // A component in the scene, so the textures last as long as the menu does and not just as long
  // as the local Builder.
  auto& textures = scene.CreateObject("MenuArt").AddComponent<SceneTextures>();
  Builder b(scene, textures);
  b.coin = b.Kept(MenuIcon("coin", {128}), 128, 128, [] { return menuart::Coin(128); });
  b.hand = b.Kept(HudIcon("hand", {128}), 128, 128, [] { return hudart::Hand(128); });
  b.boot = b.Kept(HudIcon("boot", {128}), 128, 128, [] { return hudart::Boot(128); });
  b.cupPicture = b.Kept(MenuIcon("cup", {160}), 160, 160, [] { return menuart::Cup(160); });
  b.arrow = b.Kept(MenuIcon("arrow", {120, 220}), 120, 220, [] { return menuart::Arrow(120, 220); });
  b.video = b.Kept(MenuIcon("video", {128}), 128, 128, [] { return menuart::VideoSign(128); });
  // Needed before BuildPortraitStudio, which goes by the length of this list.
  menu.peopleIcons.assign(climbers.looks.size(), ui::Sprite{});
  // Stays null without graphics. Both functions that receive it test it before use.
  RosterPictures* pictures = nullptr;
  if (b.drawing()) {
    pictures = &scene.CreateObject("RosterPictures").AddComponent<RosterPictures>();
    pictures->mm = &menu;
    pictures->owner = &textures;
    menu.rosterPictures = pictures;
  }
  BuildPortraitStudio(scene, menu, textures, climbers, pictures);
  BuildRockPictures(scene, menu, textures, b, pictures);

  GameObject* canvas = scene.Find("Canvas");
  // The rock scene was asked for a canvas; this makes one if it is not there, with the 1080 by
  // 1920 units that the positions in this file are laid out for.
  if (!canvas) {
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::CanvasScaler>().referenceResolution = {1080, 1920};
  }
  BuildCanvasContent(b, *canvas, menu);
  BuildSounds(scene, menu);
  // Decoding the clips would share the cores with the first frames; it waits for the first one
  // the player can use (the second).
  auto& late = scene.CreateObject("LateSounds").AddComponent<LateSounds>();
  late.afterFrames = kMenuFramesFirst;
  // Loading needs neither the scene nor the menu, so it can run beside the frames; what touches
  // them is left to handOut.
  late.load = LoadMenuSounds;
  // Holds the menu through a Ref because the player may have left before the clips are decoded.
  // The Ref then gives null, the clips are dropped, and the captured scene is not touched.
  late.handOut = [&scene, owner = Ref<MainMenu>(menu)](const ClimbSounds& decoded) {
    if (MainMenu* m = owner.Get()) HandOutSounds(scene, *m, decoded);
  };
  return menu;
}

}  // namespace crux
