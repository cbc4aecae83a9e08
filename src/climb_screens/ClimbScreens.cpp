/*
 * Builds what lies over the climb: the tutorial, pause, settings, give-up, end and loading panels,
 * the flash, their sounds and animations, and the camera that films the picture to share.
 * BuildClimbScreens creates the UI component first, because each later step stores its widgets in
 * it and binds its buttons to its methods. The panels start hidden, and siblings made later draw
 * on top, which is why loading and the flash come last. ConnectClimber is a second step that hands
 * the player to the components needing one.
 */
#include "climb_screens/ClimbScreens.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "look/HudWidgets.h"
#include "climb_screens/CrackHint.h"
#include "climb_screens/PullHint.h"
#include "climber/Joystick.h"
#include "climb_screens/RunProfile.h"
#include "climb_screens/UI.h"
#include "climb_screens/UIEvents.h"
#include "climber/PlayerController.h"
#include "locale/DescriptionLoader.h"
#include "locale/Locale.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "climb_screens/ClimbHud.h"
#include "climb/ClimbSounds.h"
#include "look/HudArt.h"
#include "look/KeptPictures.h"
#include "look/SceneTextures.h"

namespace crux {
namespace {

using hudui::AdStyle;
using hudui::Builder;
using hudui::DarkStyle;
using hudui::GoStyle;
using hudui::kCaption;
using hudui::kValue;
using hudui::Plain;
using hudui::QuietStyle;
using hudui::Style;
using hudui::TopCentre;
using hudui::WarnStyle;
using ui::Color;
using ui::RectSpec;
using ui::TextAnchor;
using ui::Vec2;

// Partly transparent, so the halted climb stays visible behind a panel.
constexpr Color kDim{0.02f, 0.03f, 0.05f, 0.62f};
constexpr Color kGold{1, 0.82f, 0.30f, 1};
// Buttons with a second line of hint text do not use this height; they are given 170.
constexpr float kButtonHeight = 128;
// Half the share camera's view, metres: the climber with a few holds around.
constexpr float kShareViewHalf = 3.2f;
// How far beside the share camera its caption is filmed, metres.
constexpr float kCaptionAside = 10000;

// A centred rectangle `y` below the top of its parent.
RectSpec Row(float y, Vec2 size) { return TopCentre({0, -y}, size); }

// Raise when a picture below is painted with other arguments than its key names (its colours).
constexpr std::int64_t kIconsVersion = 1;
// Separate from the HUD's helper, with a version of its own: raising this one leaves the HUD's
// keys as they were.
PictureKey Icon(std::string_view name, std::initializer_list<float> sizes) {
  return IconKey(name, {hudart::kPaintVersion, kIconsVersion}, sizes);
}

}  // namespace

// Replaces all five clips at once, so it can be called again when better ones arrive, for instance
// after starting with empty clips. The swipe, bing and finish sounds are not covered: those belong
// to UIEvents and are set in BuildClimbScreens.
void GiveScreenSounds(UI& screen, const ClimbSounds& sounds) {
  screen.click = sounds.Clip("click");
  screen.winClip = sounds.Clip("winClip");
  screen.loseClip = sounds.Clip("loseClip");
  screen.dieClip = sounds.Clip("dieClip");
  screen.makePhoto = sounds.Clip("makePhoto");
}

namespace {

// Lives for the length of one build. It keeps a reference to the screens' root, under which Panel
// hangs its layers, and passes the plain widget work on to its Builder.
class ScreensBuilder {
 public:
  ScreensBuilder(Scene& scene, GameObject& root, SceneTextures& owner) : root_(root), b_(scene, owner) {}

  Builder& widgets() { return b_; }

  // A full-screen layer that dims the climb and keeps every touch from the stick, with a card
  // in the middle; hidden until opened. Returns the card's face.
  GameObject& Panel(const char* name, Vec2 card, const char* header, GameObject*& panel) {
    // Two objects come out of this call: the whole layer through `panel`, which is what gets shown
    // and hidden, and the card's face as the result, which is where the contents go.
    panel = &ui::AddElement(root_, name, RectSpec::Stretch());
    Builder::Draw(*panel, {}, kDim, true);
    GameObject& face = b_.Card(*panel, "Card", {.sizeDelta = card}, DarkStyle(48));
    // Null leaves the header out, for a panel whose headline depends on how the run ended.
    if (header)
      Builder::Label(face, "Header", Row(44, {card.x - 100, 100}), 72, kValue, TextAnchor::MiddleCenter, header);
    // Hidden before it has any contents. Children are added to the inactive layer afterwards and
    // appear with it.
    panel->SetActive(false);
    return face;
  }

  ui::Button& TextButton(GameObject& parent, const char* name, const RectSpec& rect, const char* code,
                         const hudart::PanelStyle& style, const char* hint = nullptr) {
    return b_.TextButton(parent, name, rect, code, style, hint);
  }

  // A captioned volume slider: track, fill and a round handle.
  ui::Slider& VolumeSlider(GameObject& parent, const char* name, float y, float width, const char* code) {
    ui::Text& caption =
        Builder::Label(parent, "Caption", Row(y, {width, 56}), 40, kCaption, TextAnchor::MiddleLeft, code);
    (void)caption;
    // The slider's row starts 70 below the caption's. With y = 190 the caption takes 190 to 246
    // and the slider 260 to 340.
    GameObject& o = ui::AddElement(parent, name, Row(y + 70, {width, 80}));
    auto& slider = o.AddComponent<ui::Slider>();
    // Must match the track's real size below, the row less 60 by 30, or the painted bar would be
    // stretched. A width of 700 gives 640.
    const Vec2 bar{width - 60, 30};
    // The track stops 30 short of the row at each end, which makes room for the 76 wide handle
    // when its centre stands on the track's end.
    GameObject& track = ui::AddElement(o, "Track", {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .sizeDelta = {-60, 30}});
    Builder::Draw(track, b_.Kept(Icon("sliderTrack", {bar.x, bar.y}), int(bar.x), int(bar.y), [=] {
      return hudart::GlossyBar(int(bar.x), int(bar.y), {0.08f, 0.09f, 0.12f, 0.95f}, {0.18f, 0.20f, 0.26f, 0.95f});
    }, 1.0f),
                  b_.hasGraphics() ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.12f, 1}, true);
    GameObject& fill = ui::AddElement(track, "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    Builder::Draw(fill, b_.Kept(Icon("sliderFill", {bar.x, bar.y}), int(bar.x), int(bar.y), [=] {
      return hudart::GlossyBar(int(bar.x), int(bar.y), {0.55f, 0.75f, 1, 1}, {0.20f, 0.40f, 0.85f, 1});
    }, 1.0f),
                  b_.hasGraphics() ? Color{1, 1, 1, 1} : Color{0.3f, 0.5f, 0.9f, 1});
    // Anchored at the track's right end, the place for the full volume the settings panel starts
    // with.
    GameObject& handle = ui::AddElement(track, "Handle", {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .sizeDelta = {76, 76}});
    Builder::Draw(handle, b_.Kept(Icon("sliderHandle", {76}), 76, 76, [] {
      return hudart::Disc(76, {1, 1, 1, 1}, {0.80f, 0.84f, 0.92f, 1}, 4, {0.20f, 0.26f, 0.40f, 0.8f});
    }, 1.0f),
                  {1, 1, 1, 1});
    // Fill and handle are both children of the track, so the slider can place the two against the
    // same rectangle.
    slider.fillRect = &ui::RectOf(fill);
    slider.handleRect = &ui::RectOf(handle);
    slider.targetGraphic = handle.GetComponent<ui::Image>();
    return slider;
  }

 private:
  GameObject& root_;
  Builder b_;
};

// Works for a method without arguments on any component type, so a button's whole behaviour is
// named in the line that makes it.
template <class Target>
void Bind(ui::Button& button, Target& target, void (Target::*method)()) {
  button.onClick.AddListener(target, method);
}

// The share camera, inactive, filming into a square target of its own (made when it films),
// with the caption band it carries in front of its lens.
GameObject& BuildShareCamera(Scene& scene, UI& screen, int size) {
  GameObject& o = scene.CreateObject(ObjectDef{.name = "ShareCamera", .position = {0, 0, -10}});
  auto& camera = o.AddComponent<Camera>();
  camera.orthographic = true;
  // Half the height of the view: the square picture shows 6.4 by 6.4 metres.
  camera.orthographicSize = kShareViewHalf;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 120;
  // Copied once, at build time, so the main camera has to exist already for the share picture to
  // get its sky. Without one the camera keeps its default colour.
  if (Camera* main = Camera::main(scene.engine())) camera.backgroundColor = main->backgroundColor;
  screen.shareSize = size;

  // The caption: filmed by a second camera over the first one's picture, a canvas where a world
  // unit is one of the picture's pixels, so its letters are laid out at the size they show.
  // Both stand far beside the rock, where nothing else is, and follow the share camera.
  GameObject& lens = scene.CreateObject(
      ObjectDef{.name = "ShareCaptionCamera", .parent = &o.transform(), .position = {kCaptionAside, 0, 0}});
  auto& captionCamera = lens.AddComponent<Camera>();
  captionCamera.orthographic = true;
  // Half the picture's size makes one world unit one pixel: at 720 the view is 2 * 360 = 720 units
  // high.
  captionCamera.orthographicSize = float(size) * 0.5f;
  // The band stands 10 in front of this camera and so must stay between these two planes.
  captionCamera.nearClipPlane = 0.3f;
  captionCamera.farClipPlane = 20;
  // Clearing the colour too would wipe out the climb that the first camera has just drawn.
  captionCamera.clearFlags = gfx::ClearFlags::DepthOnly;
  // Rendered by the picture, after the scene: not every frame.
  captionCamera.SetEnabled(false);
  GameObject& band = scene.CreateObject(ObjectDef{.name = "ShareCaption", .parent = &lens.transform(), .position = {0, 0, 10}});
  band.AddComponent<ui::Canvas>(ui::RenderMode::WorldSpace);
  ui::RectOf(band).sizeDelta = {float(size), float(size)};
  // The layout is written for a picture of 720 pixels and scaled from there. At 1080 the factor is
  // 1.5, so the strip is 225 high and the rock's name is set in size 78.
  const float s = float(size) / 720.0f;
  GameObject& strip = ui::AddElement(
      band, "Strip", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 150 * s}});
  Builder::Draw(strip, {}, {0.03f, 0.04f, 0.07f, 0.72f});
  // The name takes the upper half of the strip over its full width; height and time share the
  // lower half, left and right.
  ui::Text& rock = Builder::Label(strip, "ShareRock",
                                  {.anchorMin = {0, 0.5f}, .anchorMax = {1, 1}, .sizeDelta = {-40 * s, -10 * s}},
                                  int(52 * s), kValue, TextAnchor::MiddleCenter);
  ui::Text& height = Builder::Label(strip, "ShareHeight",
                                    {.anchorMin = {0, 0}, .anchorMax = {0.5f, 0.5f}, .sizeDelta = {-40 * s, -14 * s}},
                                    int(44 * s), kGold, TextAnchor::MiddleCenter);
  ui::Text& time = Builder::Label(strip, "ShareTime",
                                  {.anchorMin = {0.5f, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {-40 * s, -14 * s}},
                                  int(44 * s), kGold, TextAnchor::MiddleCenter);
  GameObject& brand = ui::AddElement(band, "Brand",
                                     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                                      .anchoredPosition = {-20 * s, -16 * s}, .sizeDelta = {200 * s, 60 * s}});
  ui::Text& challenge = Builder::Label(band, "ShareChallenge",
                                       {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1},
                                        .anchoredPosition = {22 * s, -20 * s}, .sizeDelta = {460 * s, 54 * s}},
                                       int(34 * s), kValue, TextAnchor::MiddleLeft, "shareChallenge");
  // Keeps the phrase in its own mixture of capitals. The test covers a label that came without a
  // loader.
  if (auto* loader = challenge.GetComponent<DescriptionLoader>()) loader->upper = false;
  // The caption is active only while it is filmed, too briefly for its labels' first frame.
  challenge.text = Locale::GetDescription("shareChallenge");
  // A fixed word, the same in each language, so it is a bare text without a phrase code.
  auto& brandText = brand.AddComponent<ui::Text>();
  brandText.text = "CRUX";
  brandText.fontSize = int(48 * s);
  brandText.color = {1, 0.86f, 0.35f, 0.92f};
  brandText.alignment = TextAnchor::MiddleRight;
  brandText.raycastTarget = false;
  screen.shareRock = &rock;
  screen.shareHeight = &height;
  screen.shareTime = &time;
  // Switched off last. The caption camera and its band are children, so they go dark with it and
  // need no switch of their own.
  o.SetActive(false);
  return o;
}

}  // namespace

ClimbScreens BuildClimbScreens(Scene& scene, const ClimbScreensDef& def) {
  ClimbScreens out;
  // The UI component goes onto the camera's object when one is given, and otherwise onto an object
  // of its own.
  GameObject& holder = def.camera ? *def.camera : scene.CreateObject("ClimbScreens");
  UI& screen = holder.AddComponent<UI>();
  out.ui = &screen;
  screen.xml = def.xml;

  AudioOutput* audio = scene.engine().GetSystem<AudioOutput>();
  static constexpr std::string_view kScreenSounds[] = {"click", "winClip", "loseClip", "dieClip", "makePhoto"};
  // Loads clips here and now only when the caller brought none. A caller that wants them later
  // passes a set of empty clips and calls GiveScreenSounds when they are ready.
  const ClimbSounds own = def.sounds ? ClimbSounds{} : LoadClimbSoundArrays(kScreenSounds);
  // Refers to the caller's set or to the local one, whichever was filled. The local set lives to
  // the end of this function, where the animation sounds are still taken from it.
  const ClimbSounds& sounds = def.sounds ? *def.sounds : own;
  // With no audio system the two mixers stay as they were constructed.
  if (audio) {
    screen.natureMixer = AudioMixer(*audio, "nature");
    screen.sfxMixer = AudioMixer(*audio, "effects");
  }
  GameObject& voice = scene.CreateObject("ScreenSounds");
  auto& source = voice.AddComponent<AudioSource>();
  // The source is shared by the screens' sounds, which are played on request, so it must not start
  // by itself with the scene.
  source.playOnAwake = false;
  source.outputAudioMixerGroup = screen.sfxMixer.Group();
  screen.sound = &source;
  GiveScreenSounds(screen, sounds);
  // Found by name, so the ambience has to be in the scene before the screens are built. If it is
  // missing, the pointer keeps its initial value and the build carries on.
  if (GameObject* ambience = scene.Find("Nature")) screen.nature = ambience->GetComponent<AudioSource>();

  const ClimbHud* hud = def.hud;
  GameObject* canvas = hud ? hud->root : nullptr;
  // Also covers a HUD whose root is null. The order of 20 puts the screens over a HUD canvas that
  // has the default order of 10.
  if (!canvas) {
    canvas = &scene.CreateObject("ScreensCanvas");
    canvas->AddComponent<ui::Canvas>().sortingOrder = 20;
    canvas->AddComponent<ui::CanvasScaler>();
  }
  // Added to the HUD's canvas after the HUD's own widgets, so every panel below covers them.
  GameObject& root = ui::AddElement(*canvas, "ClimbScreens", RectSpec::Stretch());
  out.root = &root;
  // Touches fall through to the stick unless a panel is up.
  ui::RectOf(root).blocksPointer = true;
  auto& owner = root.AddComponent<SceneTextures>();
  ScreensBuilder sb(scene, root, owner);
  Builder& b = sb.widgets();

  // The tutorial's word on an upward pull: the HUD has its card.
  if (hud && hud->pullHint) {
    // The component sits on the root, not on the card: the card starts hidden, and a component on
    // it could not run to bring it up. The player is still missing here and comes with
    // ConnectClimber.
    auto& hint = root.AddComponent<PullHint>();
    hint.screens = &screen;
    hint.joystick = hud->joystick;
    hint.card = hud->pullHint;
  }
  // What a crack means: the HUD has its card.
  if (hud && hud->crackHint) {
    auto& hint = root.AddComponent<CrackHint>();
    hint.card = hud->crackHint;
    // The card is already inactive at this point, so the search is told to include inactive
    // children.
    hint.words = hud->crackHint->GetComponentInChildren<DescriptionLoader>(true);
    hint.footIcon = hud->crackFootIcon;
    hint.handIcon = hud->crackHandIcon;
  }

  // Tutorial.
  GameObject* panel = nullptr;
  {
    GameObject& face = sb.Panel("TutorialPanel", {960, 1560}, "tutorialHeader", panel);
    // Made without a phrase code, because the UI component writes the text through
    // screen.tutorial. It ends at 170 + 1160 = 1330, 50 above the close button.
    ui::Text& text = Builder::Label(face, "TutorialText", Row(170, {860, 1160}), 44, kValue, TextAnchor::UpperLeft);
    text.wrap = true;
    text.resizeTextMinSize = 20;
    text.lineSpacing = 1.1f;
    screen.tutorial = &text;
    Bind(sb.TextButton(face, "TutorialClose", Row(1380, {560, kButtonHeight}), "tutorialClose", GoStyle()), screen,
         &UI::CloseTutorial);
    // `panel` is one variable for all the blocks and the next Panel call overwrites it, so each
    // block has to store it before it ends.
    screen.tutorialPanel = panel;
  }

  // Pause.
  {
    GameObject& face = sb.Panel("PausePanel", {780, 940}, "pauseHeader", panel);
    // Rows are 160 apart, a button of 128 and a gap of 32. The restart button is 170 high, so the
    // one after it moves down to 710 instead of 660.
    const Vec2 size{600, kButtonHeight};
    // Escape and then Enter carries on climbing.
    ui::Button& resume = sb.TextButton(face, "PauseResume", Row(180, size), "pauseResume", GoStyle());
    resume.focusFirst = true;
    Bind(resume, screen, &UI::ClosePause);
    Bind(sb.TextButton(face, "PauseSettings", Row(340, size), "pauseSettings", QuietStyle()), screen,
         &UI::OpenSettings);
    // The same method as the restart in the give-up question, so a change to it shows in both
    // places.
    Bind(sb.TextButton(face, "PauseRestart", Row(500, {600, 170}), "pauseRestart", AdStyle(), "loseAskRestartHint"),
         screen, &UI::RestartByAds);
    Bind(sb.TextButton(face, "PauseQuit", Row(710, size), "pauseQuit", WarnStyle()), screen, &UI::Quit);
    screen.pausePanel = panel;
  }

  // Settings.
  {
    GameObject& face = sb.Panel("SettingsPanel", {860, 820}, "settingsHeader", panel);
    ui::Slider& natureSlider = sb.VolumeSlider(face, "NatureSlider", 190, 700, "settingsNature");
    ui::Slider& sfxSlider = sb.VolumeSlider(face, "SfxSlider", 390, 700, "settingsEffects");
    natureSlider.focusFirst = true;  // the keys start at the top of the form
    // The handles are put at full volume before the listeners are added, and without notice, so
    // building the form does not count as a change of volume.
    natureSlider.SetValueWithoutNotify(1);
    sfxSlider.SetValueWithoutNotify(1);
    // The new value is dropped here. VolumeNature and VolumeSFX take no argument, which is why the
    // screen is given pointers to both sliders below.
    natureSlider.onValueChanged.AddListener<UI>(screen, [](UI& s, float) { s.VolumeNature(); });
    sfxSlider.onValueChanged.AddListener<UI>(screen, [](UI& s, float) { s.VolumeSFX(); });
    screen.natureSlider = &natureSlider;
    screen.sfxSlider = &sfxSlider;
    Bind(sb.TextButton(face, "SettingsBack", Row(640, {500, kButtonHeight}), "commonBack", QuietStyle()), screen,
         &UI::CloseSettings);
    screen.settingsPanel = panel;
  }

  // The give-up question.
  {
    GameObject& face = sb.Panel("LoseAskPanel", {860, 1080}, "loseAskHeader", panel);
    ui::Text& text = Builder::Label(face, "LoseAskText", Row(170, {740, 200}), 42, kCaption, TextAnchor::MiddleCenter,
                                    "loseAskText");
    text.wrap = true;
    Plain(text);
    Bind(sb.TextButton(face, "LoseAskYes", Row(420, {620, kButtonHeight}), "loseAskYes", WarnStyle()), screen,
         &UI::GiveUp);
    ui::Button& keepClimbing = sb.TextButton(face, "LoseAskNo", Row(580, {620, kButtonHeight}), "loseAskNo", GoStyle());
    // Enter pressed straight after the question opens carries on with the climb instead of ending
    // it.
    keepClimbing.focusFirst = true;
    Bind(keepClimbing, screen, &UI::CloseLoseAsk);
    Bind(sb.TextButton(face, "LoseAskRestart", Row(760, {620, 170}), "loseAskRestart", AdStyle(), "loseAskRestartHint"),
         screen, &UI::RestartByAds);
    screen.loseAskPanel = panel;
  }

  // The end screen.
  ui::RectTransform* pictureCard = nullptr;
  // These three pointers are declared outside the blocks because the Photo animation at the end
  // needs them.
  ui::RectTransform* flash = nullptr;
  ui::RectTransform* badge = nullptr;
  {
    GameObject& face = sb.Panel("EndPanel", {980, 1780}, nullptr, panel);
    // Empty for now, since its words depend on the result of the run.
    ui::Text& header = Builder::Label(face, "EndHeader", Row(36, {880, 110}), 80, kValue, TextAnchor::MiddleCenter);
    screen.endHeader = &header;

    // The picture as a print: a white border, a little askew.
    GameObject& print = ui::AddElement(face, "Picture", Row(170, {600, 600}));
    print.GetComponent<ui::RectTransform>()->SetRotation(-2.5f);
    // The print is the object that slides. Border and photo are its children, so they travel and
    // tilt with it.
    pictureCard = print.GetComponent<ui::RectTransform>();
    GameObject& border = b.Card(print, "Print", {.sizeDelta = {600, 600}}, {.radius = 10, .top = {1, 1, 1, 1},
                                                                       .bottom = {0.93f, 0.93f, 0.91f, 1}, .border = 0, .sheen = 0});
    // Inset by 36 in all, which leaves 18 units of white border on each side.
    GameObject& photo = ui::AddElement(border, "SharedPic", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-36, -36}});
    // Transparent until there is a picture; otherwise an empty white square would show in the
    // print.
    ui::Image& pic = Builder::Draw(photo, {}, {1, 1, 1, 0});
    screen.sharedPic = &pic;

    // Stuck on the print's right edge at mid-height, over rock and sky: the caption's corners and
    // its bottom line (name, height, time) stay clear.
    GameObject& ribbon = b.Card(face, "EndNewRecord",
                                {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .anchoredPosition = {-120, -480},
                                 .sizeDelta = {300, 96}, .rotation = 12},
                                Style({1, 0.88f, 0.40f, 1}, {0.93f, 0.62f, 0.12f, 1}, 0.5f, 0.3f));
    // Card returns the face, and its parent is the whole badge with its shadow. The parent is what
    // gets hidden and scaled, so both parts stay together.
    GameObject& badgeCard = ribbon.transform().parent()->gameObject();
    ui::Text& recordText = Builder::Label(ribbon, "Caption", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-30, -16}},
                                          40, {0.30f, 0.16f, 0.02f, 1}, TextAnchor::MiddleCenter, "endNewRecord");
    (void)recordText;
    screen.endNewRecord = &badgeCard;
    badge = badgeCard.GetComponent<ui::RectTransform>();
    badgeCard.SetActive(false);

    // Height, time and coins side by side.
    GameObject& stats = b.Card(face, "Stats", Row(810, {880, 190}), {.radius = 30, .top = {1, 1, 1, 0.07f},
                                                                      .bottom = {1, 1, 1, 0.04f}, .border = 2,
                                                                      .borderColor = {1, 1, 1, 0.12f}, .sheen = 0});
    // `from` and `to` are shares of the 880 wide card. Height and time get 0.36 each, about 317
    // units, and the shorter coin count gets the remaining 0.28, about 246.
    auto column = [&](const char* name, float from, float to, const char* code, Color colour) -> ui::Text& {
      GameObject& part = ui::AddElement(stats, name, {.anchorMin = {from, 0}, .anchorMax = {to, 1}, .sizeDelta = {0, 0}});
      Builder::Label(part, "Caption", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                       .anchoredPosition = {0, -18}, .sizeDelta = {-30, 44}},
                     30, kCaption, TextAnchor::MiddleCenter, code);
      return Builder::Label(part, "Value", hudui::BottomStrip(20, 30, 90), 64, colour, TextAnchor::MiddleCenter);
    };
    screen.endHeight = &column("Height", 0, 0.36f, "endHeight", kValue);
    screen.endTimer = &column("Time", 0.36f, 0.72f, "endTime", kValue);
    screen.endCoins = &column("Coins", 0.72f, 1, "endCoins", kGold);

    // The run's profile.
    GameObject& chartCard = b.Card(face, "Profile", Row(1030, {880, 300}), {.radius = 30, .top = {0, 0, 0, 0.28f},
                                                                            .bottom = {0, 0, 0, 0.34f}, .border = 2,
                                                                            .borderColor = {1, 1, 1, 0.12f}, .sheen = 0});
    Builder::Label(chartCard, "Caption", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                          .anchoredPosition = {0, -10}, .sizeDelta = {-60, 40}},
                   28, kCaption, TextAnchor::MiddleLeft, "endProfile");
    GameObject& chartImage = ui::AddElement(chartCard, "Chart", {.anchorMin = {0, 0}, .anchorMax = {1, 1},
                                                                 .anchoredPosition = {0, -18}, .sizeDelta = {-40, -60}});
    // Invisible until RunProfile has a drawing for it.
    auto& chart = Builder::Draw(chartImage, {}, {1, 1, 1, 0});
    // On the screens' root, which is up all through the climb: the end panel is not.
    auto& profile = root.AddComponent<RunProfile>();
    profile.chart = &chart;
    // The size of the chart's rectangle: 880 - 40 by 300 - 60. If the card or its insets change,
    // these two must follow, or the drawing is stretched.
    profile.width = 840;
    profile.height = 240;
    screen.profile = &profile;

    // Ways on.
    Bind(sb.TextButton(face, "EndContinue", Row(1370, {880, 170}), "endContinue", AdStyle(), "endContinueHint"),
         screen, &UI::ResumeByAds);
    // Two buttons of 420 centred 230 to either side of the middle cover 20 to 440 on their side.
    // That leaves a gap of 40 between them and lines their outer edges up with the 880 wide button
    // above.
    Bind(sb.TextButton(face, "EndShare", TopCentre({-230, -1570}, {420, kButtonHeight}), "endShare", QuietStyle()),
         screen, &UI::Share);
    // The keys start on the way home, not on the advert that lies nearer the middle.
    ui::Button& home = sb.TextButton(face, "EndMenu", TopCentre({230, -1570}, {420, kButtonHeight}), "endMenu", GoStyle());
    home.focusFirst = true;
    Bind(home, screen, &UI::CloseEnd);

    // Hangs on the layer and not on the card, so it is placed from the bottom edge of the screen.
    // It has its own switch and stays hidden when the end panel opens.
    ui::Text& saved = Builder::Label(*panel, "ShareSaved", {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0},
                                                            .pivot = {0.5f, 0}, .anchoredPosition = {0, 20},
                                                            .sizeDelta = {1000, 80}},
                                     30, kValue, TextAnchor::MiddleCenter);
    saved.gameObject().SetActive(false);
    screen.shareSaved = &saved;
    screen.endPanel = panel;
  }

  // Loading: opaque, with a bar that follows the menu being made ready.
  {
    // Made by hand because Panel would bring a card and the see-through dimming colour. This layer
    // has to hide the scene completely.
    panel = &ui::AddElement(root, "LoadingPanel", RectSpec::Stretch());
    Builder::Draw(*panel, {}, {0.05f, 0.06f, 0.09f, 1}, true);
    Builder::Label(*panel, "LoadingText", {.anchoredPosition = {0, 60}, .sizeDelta = {900, 110}}, 72, kValue,
                   TextAnchor::MiddleCenter, "loadingText");
    GameObject& track = ui::AddElement(*panel, "LoadingTrack", {.anchoredPosition = {0, -80}, .sizeDelta = {720, 36}});
    Builder::Draw(track, b.Kept(Icon("loadingTrack", {720, 36}), 720, 36, [] {
      return hudart::GlossyBar(720, 36, {0.10f, 0.11f, 0.15f, 1}, {0.20f, 0.22f, 0.28f, 1});
    }, 1.0f),
                  b.hasGraphics() ? Color{1, 1, 1, 1} : Color{0.15f, 0.15f, 0.2f, 1});
    GameObject& fill = ui::AddElement(track, "LoadingBar", RectSpec::Stretch());
    auto& bar = Builder::Draw(fill, b.Kept(Icon("loadingFill", {720, 36}), 720, 36, [] {
      return hudart::GlossyBar(720, 36, {0.55f, 0.75f, 1, 1}, {0.20f, 0.40f, 0.85f, 1});
    }, 1.0f),
                              b.hasGraphics() ? Color{1, 1, 1, 1} : Color{0.3f, 0.5f, 0.9f, 1});
    bar.type = ui::Image::Type::Filled;
    bar.fillMethod = ui::Image::FillMethod::Horizontal;
    // Starts empty, so no full bar flashes up before the first progress is reported.
    bar.SetFillAmount(0);
    screen.loadingBar = &bar;
    // Faded in by its animation: until then it is not there at all, rather than there at once.
    ui::RectOf(*panel).alpha = 0;
    panel->SetActive(false);
    screen.loadingPanel = panel;
  }

  // The camera's flash over everything.
  GameObject& flashObject = ui::AddElement(root, "Flash", RectSpec::Stretch());
  Builder::Draw(flashObject, {}, {1, 1, 1, 1});
  flash = flashObject.GetComponent<ui::RectTransform>();
  // The flash object stays active all through the climb, so it rests at alpha 0 and lets pointers
  // through. Without the second setting it could take the touches meant for the widgets below.
  flash->alpha = 0;
  flash->blocksPointer = false;

  // Animations: they play while the climb is frozen, so on the wall clock.
  auto& events = root.AddComponent<UIEvents>();
  // Shares the source with the UI component, so both sets of sounds run through the effects mixer.
  events.sound = &source;
  events.swipe = sounds.Clip("swipe");
  events.bing = sounds.Clip("bing");
  events.finish = sounds.Clip("finish");
  auto& anim = root.AddComponent<ui::Animator>();
  anim.updateMode = ui::Animator::UpdateMode::UnscaledTime;
  // A state without a clip to rest in: nothing moves until a trigger is set.
  anim.AddState("Idle");
  {
    ui::AnimationClip photo;
    // The flash is at its brightest on the first frame and gone after 0.45 seconds, and the print
    // slides in underneath while it fades.
    photo.tweens.push_back({.target = flash, .property = ui::Tween::Property::Alpha, .start = 0, .duration = 0.45f,
                            .from = {0.95f}, .to = {0}});
    // Read from the finished layout, so the slide ends wherever the card was placed. Here that is
    // (0, -170), and the slide starts from (1100, -90).
    const Vec2 at = pictureCard->anchoredPosition();
    // Off to the side at once, so it never shows in place before it slides in.
    photo.tweens.push_back({.target = pictureCard, .property = ui::Tween::Property::Position, .start = 0,
                            .duration = 0, .from = {at.x + 1100, at.y + 80}, .to = {at.x + 1100, at.y + 80}});
    photo.tweens.push_back({.target = pictureCard, .property = ui::Tween::Property::Position, .start = 0.15f,
                            .duration = 0.45f, .from = {at.x + 1100, at.y + 80}, .to = {at.x, at.y},
                            .ease = ui::Ease::InOut});
    // The badge shrinks onto the print from 0.55 to 0.75 seconds, just as the slide ends at 0.15 +
    // 0.45 = 0.6. Scaling it does not show it: it stays hidden unless it was switched on.
    photo.tweens.push_back({.target = badge, .property = ui::Tween::Property::Scale, .start = 0.55f, .duration = 0.2f,
                            .from = {1.6f, 1.6f}, .to = {1, 1}, .ease = ui::Ease::InOut});
    // The times of the two sounds repeat the slide's start and end, 0.15 and 0.6. Move the tween
    // and they have to move too.
    photo.events.push_back({.time = 0.15f});
    photo.events.back().handler.AddListener(events, &UIEvents::SwipeSound);
    photo.events.push_back({.time = 0.6f});
    photo.events.back().handler.AddListener(events, &UIEvents::BingSound);
    anim.AddState("Photo", std::move(photo));
  }
  {
    ui::AnimationClip loading;
    loading.tweens.push_back({.target = screen.loadingPanel->GetComponent<ui::RectTransform>(),
                              .property = ui::Tween::Property::Alpha, .start = 0, .duration = 0.35f, .from = {0},
                              .to = {1}});
    // Fires when the fade is complete, so this time and the duration above belong together.
    loading.events.push_back({.time = 0.35f});
    loading.events.back().handler.AddListener(events, &UIEvents::FinishSound);
    anim.AddState("Loading", std::move(loading));
  }
  // The trigger and the state share one name, and neither transition names a state it has to start
  // from.
  anim.AddTransition({.trigger = "Photo", .to = "Photo"});
  anim.AddTransition({.trigger = "Loading", .to = "Loading"});
  screen.anim = &anim;

  // Built after the panels, but it depends on the screen existing: it stores the picture's size
  // and its three caption labels there.
  screen.shareCamera = &BuildShareCamera(scene, screen, def.shareSize);

  // The pause and give-up panels are opened from the HUD's buttons. Without a HUD these bindings
  // are skipped, and the caller has to open the panels through the UI component.
  if (hud) {
    if (hud->pauseButton) Bind(*hud->pauseButton, screen, &UI::OpenPause);
    if (hud->giveUpButton) Bind(*hud->giveUpButton, screen, &UI::OpenLoseAsk);
  }
  return out;
}

// Run this after BuildClimbScreens, once the player exists. It may be repeated with another
// player, since it simply overwrites the pointers. Screens without a UI component are left alone.
void ConnectClimber(const ClimbScreens& screens, PlayerController& player) {
  if (!screens.ui) return;
  screens.ui->player = &player;
  if (RunProfile* profile = screens.ui->profile.Get()) profile->player = &player;
  if (screens.root) {
    // The hints are looked up on the root because ClimbScreens keeps no pointer to them. Each is
    // missing when the HUD had no card for it, hence the tests.
    if (auto* hint = screens.root->GetComponent<PullHint>()) hint->player = &player;
    if (auto* hint = screens.root->GetComponent<CrackHint>()) hint->player = &player;
  }
}

}  // namespace crux
