#include "climb/ClimbScene.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/Ads.h"
#include "climb_screens/ClimbScreens.h"
#include "climb_screens/UI.h"
#include "climber/CupController.h"
#include "climber/Loader.h"
#include "climber/ParticleEmitter.h"
#include "climber/ParticlesCollision.h"
#include "climber/PlayerController.h"
#include "climber/WaterContact.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "progress/XML.h"
#include "climb_screens/ClimbHud.h"
#include "climb/ClimbSounds.h"
#include "climb/LateSounds.h"
#include "climb/ClimberBody.h"
#include "look/ClimberLook.h"
#include "look/ClimberLookMesh.h"
#include "rock/RockScene.h"

namespace crux {
namespace {

// The menu's carrier when it survived, else a new one for this climb, kept like the menu's.
Loader& FindOrMakeCarrier(Scene& scene, int rockId, int peopleID) {
  if (GameObject* carrier = scene.engine().FindWithTag(kLoaderTag))
    if (Loader* loader = carrier->GetComponent<Loader>()) return *loader;
  GameObject& carrier = scene.CreateObject(ObjectDef{.name = "Loader", .tag = kLoaderTag});
  Loader& loader = carrier.AddComponent<Loader>();
  // Opened on its own, the climb carries the advert bridge as the menu's carrier would.
  carrier.AddComponent<Ads>();
  loader.rockID = rockId;
  loader.peopleID = peopleID;
  scene.engine().DontDestroyOnLoad(carrier);
  return loader;
}

AudioSource& Source(GameObject& o, AudioMixerGroup group) {
  auto& s = o.AddComponent<AudioSource>();
  s.playOnAwake = false;
  s.outputAudioMixerGroup = group;
  return s;
}

// The climber's sources and the ambience's, silent until the clips arrive (HandOutSounds).
void AddSounds(Scene& scene, ClimberRig& rig, AudioMixerGroup effects, AudioMixerGroup nature) {
  GameObject& voices = scene.CreateObject("Voices");
  // The climber's sounds come from where it is on the screen.
  if (rig.spineRB) voices.transform().SetParent(&rig.spineRB->transform(), false);
  rig.sound = &Source(voices, effects);
  rig.hitsound = &Source(voices, effects);
  rig.fallsound = &Source(voices, effects);
  for (AudioSource* s : {rig.sound, rig.hitsound, rig.fallsound}) s->panByScreen = true;

  auto& ambience = scene.CreateObject("Nature").AddComponent<AudioSource>();
  ambience.loop = true;
  ambience.stereoWide = true;
  ambience.outputAudioMixerGroup = nature;
}

// The decoded clips to everyone who plays them: the climber, the ambience, the water, the screens.
void HandOutSounds(Scene& scene, const ClimbSounds& sounds, PlayerController* player, UI* ui) {
  if (player) {
    // The climber's clip arrays are named as the list names them.
    using Clips = std::vector<AudioClip> PlayerController::*;
    static constexpr std::pair<const char*, Clips> kArrays[] = {
        {"footsteps", &PlayerController::footsteps},
        {"jumps", &PlayerController::jumps},
        {"bodyfalls", &PlayerController::bodyfalls},
        {"fallvoices", &PlayerController::fallvoices},
        {"hitvoices", &PlayerController::hitvoices},
        {"bonescracks", &PlayerController::bonescracks},
        {"droppedstones", &PlayerController::droppedstones},
        {"jumpsW", &PlayerController::jumpsW},
        {"hitvoicesW", &PlayerController::hitvoicesW},
        {"fallvoicesW", &PlayerController::fallvoicesW},
        {"jumpsZ", &PlayerController::jumpsZ},
        {"hitvoicesZ", &PlayerController::hitvoicesZ},
        {"fallvoicesZ", &PlayerController::fallvoicesZ},
    };
    for (const auto& [name, clips] : kArrays) player->*clips = sounds.Clips(name);
    player->ChooseVoices();
  }
  for (GameObject* o : scene.rootObjects()) {
    if (o->name() == "Nature")
      if (auto* ambience = o->GetComponent<AudioSource>(); ambience && ambience->clip.Empty()) {
        ambience->clip = sounds.Clip("nature");
        // It started, silent, when it woke; the screens set its level through the mixer.
        if (ambience->playOnAwake && ambience->enabled()) ambience->Play();
      }
    if (o->name() == "Water")
      if (auto* contact = o->GetComponent<WaterContact>()) {
        contact->waterIn = sounds.Clip("waterIn");
        contact->waterOut = sounds.Clip("waterOut");
      }
  }
  if (ui) GiveScreenSounds(*ui, sounds);
}

ParticleSystem& Particles(GameObject& o) {
  auto& p = o.AddComponent<ParticleSystem>();
  p.main.playOnAwake = false;
  p.main.looping = false;
  p.main.simulationSpace = ParticleSimulationSpace::World;
  p.emission.rateOverTime = 0;
  return p;
}

}  // namespace

RockDust BuildRockDust(Scene& scene) {
  RockDust out;
  GameObject& dustObject = scene.CreateObject(ObjectDef{.name = "Dust", .position = {0, 0, -5}});
  ParticleSystem& dust = Particles(dustObject);
  dust.main.startLifetime = {1.2f, 2.0f};
  dust.main.startSpeed = {0.2f, 0.6f};
  dust.main.startSize = {0.4f, 0.8f};
  dust.main.startColor = {{0.80f, 0.72f, 0.60f, 0.55f}, {0.70f, 0.62f, 0.52f, 0.40f}};
  dust.shape.shapeType = ParticleShape::Sphere;
  dust.shape.radius = 0.2f;
  dust.sizeOverLifetime = {.enabled = true, .start = 0.6f, .end = 1.6f};
  dust.colorOverLifetime = {.enabled = true, .start = {1, 1, 1, 1}, .end = {1, 1, 1, 0}};
  out.dust = &dustObject.AddComponent<ParticleEmitter>();

  GameObject& chipsObject = scene.CreateObject("Chips");
  ParticleSystem& chips = Particles(chipsObject);
  chips.main.gravityModifier = 1;
  chips.main.startLifetime = {0.75f};
  chips.shape.enabled = false;
  auto& chipsEmitter = chipsObject.AddComponent<ParticleEmitter>();

  GameObject& stonesObject = scene.CreateObject("Pebbles");
  ParticleSystem& stones = Particles(stonesObject);
  stones.main.startLifetime = {2.0f, 3.0f};
  stones.main.startSpeed = {0.5f, 1.5f};
  stones.main.startSize = {0.05f, 0.12f};
  stones.main.startColor = {{0.55f, 0.50f, 0.45f, 1}, {0.40f, 0.36f, 0.32f, 1}};
  stones.main.gravityModifier = 1;
  stones.shape.shapeType = ParticleShape::Sphere;
  stones.shape.radius = 0.1f;
  stones.collision = {.enabled = true,
                      .collidesWith = 1u << kRockLayer,
                      .dampen = 0.3f,
                      .bounce = 0.4f,
                      .lifetimeLoss = 0.1f,
                      .minKillSpeed = 0.2f,
                      .sendCollisionMessages = true};
  stones.rendering.sprite = ParticleSprite::Pebble;
  auto& stonesEmitter = stonesObject.AddComponent<ParticleEmitter>();
  out.stones = &stonesEmitter;
  auto& strikes = stonesObject.AddComponent<ParticlesCollision>();
  strikes.baseParticle = &stonesEmitter;
  strikes.collisionParticle = &chipsEmitter;
  return out;
}

namespace {

void AddEffects(Scene& scene, ClimberRig& rig) {
  const RockDust effects = BuildRockDust(scene);
  rig.dustEmitter = effects.dust;
  rig.stonesEmitter = effects.stones;
}

// A splash at the top of the pool, thrown up when the climber lands in it.
ParticleEmitter& AddSplash(Scene& scene, GameObject& water) {
  float top = 0.5f;
  if (auto* box = water.GetComponent<BoxCollider>()) top = box->size().y * 0.5f;
  GameObject& o =
      scene.CreateObject(ObjectDef{.name = "Splash", .parent = &water.transform(), .position = {0, top, -1}});
  ParticleSystem& p = Particles(o);
  p.main.duration = 0.5f;
  p.main.startLifetime = {0.6f, 1.0f};
  p.main.startSpeed = {2.5f, 4.5f};
  p.main.startSize = {0.08f, 0.2f};
  p.main.startColor = {{0.85f, 0.93f, 1, 0.9f}, {0.6f, 0.8f, 0.95f, 0.7f}};
  p.main.gravityModifier = 1;
  p.emission.bursts = {{.time = 0, .count = 30}};
  p.shape.shapeType = ParticleShape::Cone;
  p.shape.angle = 30;
  p.shape.radius = 0.3f;
  // A cone throws along its local forward; up is where a splash goes.
  o.transform().SetLocalRotation(Quat::Euler(-90, 0, 0));
  return o.AddComponent<ParticleEmitter>();
}

}  // namespace

float StartFeetY(const RagdollDef& ragdoll) {
  const std::vector<RagdollPose> pose = StartPose(ragdoll);
  for (std::size_t i = 0; i < ragdoll.bodies.size() && i < pose.size(); ++i)
    if (ragdoll.bodies[i].part == BodyPart::Spine) return -(pose[i].position.y + kHeightOffset);
  return 0;
}

namespace {

// The climb built in parts, each a step a loading screen can show: the rock, the climber, the
// HUD, the screens, and the wiring of them all. What one part makes the next takes from here.
struct ClimbBuild {
  int rockId = 0;
  ClimbSceneDef def;
  std::optional<RagdollDef> ownRagdoll;
  const RagdollDef* ragdoll = nullptr;
  ClimberBodyDef place;
  // The screens hold this until the clips arrive after the first frame (LateSounds).
  ClimbSounds sounds;
  ClimbHud hud;
  ClimbScreens screens;
  ClimbScene out;

  void Rock(Scene& scene) {
    ownRagdoll = LoadRagdollDef();
    out.rockLoaded =
        BuildRockSceneFromFile(scene, rockId, {.startY = ownRagdoll ? StartFeetY(*ownRagdoll) : std::optional<float>{}});
    if (out.rockLoaded && !ownRagdoll) log::Error("Climb: content/ragdoll.json does not load; the rock has no climber");
    GameObject* spawn = out.rockLoaded ? scene.Find("ClimberSpawn") : nullptr;
    ragdoll = out.rockLoaded && ownRagdoll ? &*ownRagdoll : nullptr;
    place = {.position = spawn ? spawn->transform().position() : Vec3{}};
  }

  void Climber(Scene& scene) {
    GameObject& records = scene.CreateObject("XML");
    out.xml = &records.AddComponent<XML>();
    out.loader = &FindOrMakeCarrier(scene, rockId, def.peopleID);
    if (!ragdoll) return;
    std::optional<std::vector<ClimberLook>> looks = LoadClimberLooks();
    if (!looks) looks = FallbackClimberLooks();
    gfx::Graphics* graphics = GetGraphics(scene.engine());
    // The climb wears the carrier's climber, or climber 0 when the record lacks that one.
    const int wearable[] = {out.loader->peopleID, 0};
    const ClimberSkins skins =
        BuildClimberSkins(*ragdoll, *looks, graphics ? graphics->FindShader("lit") : gfx::ShaderId{}, wearable);
    const ClimberBody body = BuildClimberBody(scene, *ragdoll, place);
    out.climber = body.root;
    ClimberRig& rig = out.rig;
    AddClimberBodyToRig(body, skins, rig);
    // Dressed now, so the first picture already shows the chosen climber; set-up dresses again
    // from the carrier it finds.
    if (body.skin) DressClimber(*body.skin, skins, out.loader->peopleID);
    rig.xml = out.xml;
    if (GameObject* camera = scene.Find("Main Camera")) rig.cameraTransform = &camera->transform();
  }

  void Hud(Scene& scene) {
    if (!ragdoll) return;
    AudioOutput* audio = scene.engine().GetSystem<AudioOutput>();
    AddSounds(scene, out.rig, audio ? audio->FindGroup("effects") : AudioMixerGroup{},
              audio ? audio->FindGroup("nature") : AudioMixerGroup{});
    AddEffects(scene, out.rig);
    // Into the rock's canvas, so the climb screens' panels built over it later draw on top.
    hud = BuildClimbHud(scene, {.canvas = scene.Find("Canvas")});
    hud.FillRig(out.rig);
    out.touchArea = hud.touchArea;
  }

  void Screens(Scene& scene) {
    if (!ragdoll) return;
    // On the main camera object: the advert bridge hands a watched video's resume to it there.
    screens = BuildClimbScreens(scene, {.camera = scene.Find("Main Camera"), .hud = &hud, .xml = out.xml, .sounds = &sounds});
    out.ui = screens.ui;
    out.rig.ui = out.ui;
  }

  void Wire(Scene& scene) {
    if (!ragdoll) return;
    out.player = &scene.CreateObject("PlayerController").AddComponent<PlayerController>();
    WireClimber(*out.player, out.rig);
    ConnectClimber(screens, *out.player);
    if (GameObject* cup = scene.Find("Cup")) {
      out.cup = &cup->AddComponent<CupController>();
      out.cup->ui = out.ui;
    }
    AudioOutput* audio = scene.engine().GetSystem<AudioOutput>();
    for (GameObject* o : scene.rootObjects()) {
      if (o->name() != "Water") continue;
      auto& contact = o->AddComponent<WaterContact>();
      contact.player = out.player;
      contact.sound = &Source(*o, audio ? audio->FindGroup("effects") : AudioMixerGroup{});
      contact.sound->panByScreen = true;
      contact.splash = &AddSplash(scene, *o);
    }
    // Decoding every clip took a fifth of the start on two cores; it waits for the first frame.
    auto& late = scene.CreateObject("LateSounds").AddComponent<LateSounds>();
    late.load = LoadClimbSounds;
    late.handOut = [&scene, player = Ref<PlayerController>(out.player), ui = Ref<UI>(out.ui)](const ClimbSounds& decoded) {
      HandOutSounds(scene, decoded, player.Get(), ui.Get());
    };
  }

  // Everything after the rock, in order.
  static constexpr void (ClimbBuild::*kAfterRock[])(Scene&) = {&ClimbBuild::Climber, &ClimbBuild::Hud,
                                                               &ClimbBuild::Screens, &ClimbBuild::Wire};
};

}  // namespace

ClimbScene BuildClimbScene(Scene& scene, int rockId, const ClimbSceneDef& def) {
  ClimbBuild b{.rockId = rockId, .def = def};
  b.Rock(scene);
  for (auto part : ClimbBuild::kAfterRock) (b.*part)(scene);
  return b.out;
}

void BuildClimbSceneInSteps(Scene& scene, int rockId, const ClimbSceneDef& def) {
  auto b = std::make_shared<ClimbBuild>(ClimbBuild{.rockId = rockId, .def = def});
  b->Rock(scene);
  for (auto part : ClimbBuild::kAfterRock) scene.BuildLater([b, part](Scene& s) { ((*b).*part)(s); });
}

ClimbScene BuildClimb(Scene& scene, int rockId, const ClimbSceneDef& def, const RagdollDef* ragdoll,
                      const ClimberBodyDef& place) {
  ClimbBuild b{.rockId = rockId, .def = def, .ragdoll = ragdoll, .place = place};
  for (auto part : ClimbBuild::kAfterRock) (b.*part)(scene);
  return b.out;
}

}  // namespace crux
