/*
 * Sets up a whole climb on a headless engine so that tests can step it frame by frame and read
 * what happened. Constructing ClimbTestScene adds the systems, and Build registers Make as the
 * scene's builder, loads the scene and runs one frame. Make creates the bodies first, then the
 * hinges between them, gathers the pointers in the shared rig and passes it to WireClimber near
 * the end. The game code then calls the two fakes, which only append to lists, and tests compare
 * those lists. Most of the public pointers stay null until Build has run.
 */
#pragma once
// A small climber on a rock for the climber tests: a spine with a pelvis, two arms of two parts
// whose lower parts are the hands, two legs of two parts whose lower parts are the feet, the
// eight spring hinges, every contact handler, fake sound and effects, a progress record in a
// temporary directory, the carrier and the climb screens (their controller, without panels), all wired by WireClimber.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "climber/BodyCollision.h"
#include "climber/ClimbEvents.h"
#include "climber/ClimberRig.h"
#include "climber/Emitter.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climb_screens/UI.h"
#include "climber/Joystick.h"
#include "climber/Loader.h"
#include "climber/OneStick.h"
#include "climber/PlayerController.h"
#include "common/Random.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UIGraphic.h"
#include "platform/UIRectTransform.h"
#include "progress/XML.h"

namespace crux::testing {

// Sound that goes nowhere but into a list; sources answer "playing" as the test says.
class FakeAudio final : public EngineSystem, public AudioOutput {
 public:
  // The method Play below hides this type's name, so code outside the class has to write struct
  // FakeAudio::Play.
  struct Play {
    std::uint32_t source;
    std::string clip;
    float volumeScale;
  };
  std::vector<Play> plays;
  // Keyed by the source's index and set by the test alone: Play and Stop leave it untouched. A
  // source without an entry answers false, because operator[] inserts a default value.
  std::map<std::uint32_t, bool> playing;

  // Indices count up from 1 and are not reused after a detach, so a recorded play belongs to one
  // source for the whole test.
  AudioSourceId AttachSource(AudioSource&) override { return {++next_, 1}; }
  void DetachSource(AudioSourceId) override {}
  void Play(AudioSourceId id, const AudioClip& clip, float volumeScale, bool) override {
    plays.push_back({id.index, clip.Name(), volumeScale});
  }
  void Stop(AudioSourceId) override {}
  bool IsPlaying(AudioSourceId id) override { return playing[id.index]; }
  AudioMixerGroup FindGroup(std::string_view) override { return {}; }
  bool SetGroupFloat(AudioMixerGroup, std::string_view, float) override { return false; }
  bool GetGroupFloat(AudioMixerGroup, std::string_view, float&) override { return false; }

  // Gives the clip names of one source in the order they were played, empty if it played nothing,
  // so a test can compare the whole sequence at once.
  std::vector<std::string> On(const AudioSource& s) const {
    std::vector<std::string> out;
    for (const auto& p : plays)
      if (p.source == s.Id().index) out.push_back(p.clip);
    return out;
  }

 private:
  std::uint32_t next_ = 0;
};

// An effect that writes down what it was asked to do, and where it stood at the time.
class FakeEmitter final : public Emitter {
 public:
  // The position in at is the emitter's own at the time of the call. A position asked for by the
  // caller is kept apart, in params.
  struct Emission {
    int count;
    Vec3 at;
    EmitParams params;
  };
  std::vector<Emission> emissions;
  std::vector<Vec3> plays;
  std::vector<EmitterCollision> strikes;  // what GetCollisionEvents answers

  // The copy takes along the lists recorded so far, including the strikes, and adds to its own
  // from then on.
  std::unique_ptr<Component> Clone() const override { return std::make_unique<FakeEmitter>(*this); }
  // Leaves params empty, which lets a test tell this call from one that set its own position or
  // colour.
  void Emit(int count) override { emissions.push_back({count, transform().position(), {}}); }
  void Emit(const EmitParams& params, int count) override {
    emissions.push_back({count, transform().position(), params});
  }
  void Play() override { plays.push_back(transform().position()); }
  // Replaces what out held and gives the same strikes whatever object is asked about.
  int GetCollisionEvents(const GameObject&, std::vector<EmitterCollision>& out) const override {
    out = strikes;
    return static_cast<int>(out.size());
  }
  // Counts particles, not calls: emissions of 3 and 1 give 4, while emissions.size() is 2.
  int Emitted() const {
    int n = 0;
    for (const auto& e : emissions) n += e.count;
    return n;
  }
};

// Four silent samples are enough, since the fake audio reads only the clip's name.
inline AudioClip Clip(const std::string& name) {
  const float samples[4] = {0, 0, 0, 0};
  return AudioClip::FromSamples(name, 48000, 1, samples);
}
// Two clips per kind, such as "step1" and "step2", let a test see how the draw between them falls
// while the common prefix still finds both.
inline std::vector<AudioClip> Clips(const std::string& name) { return {Clip(name + "1"), Clip(name + "2")}; }

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// moving a field breaks their calls.
struct RigOptions {
  // The soles lie 1.3 below this point (foot centre 1.1 down, half its height 0.2). At 3 the
  // climber hangs 1.7 above a floor at 0; at 1.298 the soles sink 0.002 into it.
  Vec3 spine{0, 3, 0};  // where the spine's centre starts
  // Freezes the pelvis in place, so that the body hangs from it instead of falling.
  bool holdPelvis = true;
  int peopleID = 0;
  int rockID = 0;
  // Changes to the climber's record entry before the scene runs.
  std::function<void(People&)> climber;
  // A rock floor on layer 10: top surface height; none when NaN.
  float floorTop = 0;
  // More scene content.
  std::function<void(Scene&)> extra;
};

// The scene and everything in it; ClimbTest is the fixture form.
class ClimbTestScene {
 public:
  // The virtual axes and the random generator are reached through static calls, not through this
  // engine, so both are reset here to keep one test from affecting the next. A test about random
  // shares seeds again itself.
  ClimbTestScene() {
    audio = &engine().AddSystem<FakeAudio>();
    engine().AddSystem<engine::PhysicsSystem>();
    engine().AddSystem<ClimbLog>().Attach(events);
    Input::ResetVirtualAxes();
    Random::Seed(7);
  }
  virtual ~ClimbTestScene() { Input::ResetVirtualAxes(); }
  ClimbTestScene(const ClimbTestScene&) = delete;
  ClimbTestScene& operator=(const ClimbTestScene&) = delete;

  Engine& engine() { return host.engine(); }

  // Builds the scene and runs its first frame.
  void Build(const RigOptions& o = {}) {
    // The options are captured by value because the registered builder outlives this call's
    // argument. It also holds this, so the object must stay where it is, which the deleted copy
    // operations ensure. Build once per object: a second Make would append to rig.bodyParts again.
    host.engine().scenes().Register("Climb", [this, o](Scene& s) { Make(s, o); });
    host.engine().scenes().LoadScene("Climb");
    host.RunFrame();
  }

  void Frames(int n) { host.RunFrames(n); }
  // Counts 30 frames to the second and adds a half to round to the nearest frame instead of
  // cutting off: 0.25 s is 7.5 frames and runs 8.
  void Seconds(float s) { host.RunFrames(static_cast<int>(s * 30 + 0.5f)); }

  // The hinges in the controller's cache order.
  std::array<HingeJoint*, 8> Hinges() const {
    // The field names mislead: Up and Down are hip and knee, Hand is the shoulder and Forehand the
    // elbow. So 0 to 3 are left hip, left knee, right hip, right knee, then come both shoulders
    // and both elbows.
    return {rig.leftSpringUp,   rig.leftSpringDown,  rig.rightSpringUp,      rig.rightSpringDown,
            rig.leftSpringHand, rig.rightSpringHand, rig.leftSpringForehand, rig.rightSpringForehand};
  }
  // Refers to the live record entry, not a copy, and needs Build to have set xml and player.
  People& Climber() { return xml->rocksxml.people[static_cast<std::size_t>(player->peopleID)]; }

  engine::HeadlessHost host;
  TempDataDir dir;
  FakeAudio* audio = nullptr;
  ClimbEventRecorder events;
  ClimberRig rig;
  PlayerController* player = nullptr;
  UI* ui = nullptr;
  XML* xml = nullptr;
  Loader* loader = nullptr;
  GameObject* pelvis = nullptr;
  GameObject* spine = nullptr;
  GameObject* camera = nullptr;
  FakeEmitter* dust = nullptr;
  FakeEmitter* stones = nullptr;
  std::map<BodyPart, GameObject*> parts;

 private:
  // Makes one box at a world position, without a parent: only the hinges hold the climber
  // together. It also enters the part in rig.bodyParts, in order of creation, and in parts for
  // lookup by name.
  GameObject& Body(Scene& s, BodyPart part, const std::string& name, Vec3 at, Vec3 size, float mass) {
    GameObject& o = s.CreateObject(ObjectDef{.name = name, .layer = kClimberLayer, .position = at});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetDrag(0.05f);
    rb.SetAngularDrag(0.5f);
    o.AddComponent<BoxCollider>().SetSize(size);
    auto& bc = o.AddComponent<BodyCollision>();
    bc.bodyPart = part;
    rig.bodyParts.push_back(&bc);
    parts[part] = &o;
    return o;
  }
  // The joint sits on the lower body, o, and ties it to parent, which must already have its
  // Rigidbody. Turning about z keeps the limbs swinging in the plane of the rock face.
  HingeJoint& Hinge(GameObject& o, GameObject& parent, float anchorY, float target = 0) {
    auto& h = o.AddComponent<HingeJoint>();
    h.SetConnectedBody(parent.GetComponent<Rigidbody>());
    h.SetAnchor({0, anchorY, 0});
    h.SetAxis({0, 0, 1});
    h.SetSpring({120, 6, target});
    h.SetUseSpring(true);
    h.SetLimits({-150, 150});
    h.SetUseLimits(true);
    return h;
  }

  // The order matters: records are loaded before o.climber edits them, bodies exist before their
  // hinges, and the rig is full before WireClimber reads it.
  void Make(Scene& s, const RigOptions& o) {
    // Read once: the tutorial would hold the climb still.
    Preferences::SetInt("Tutorial", 1);
    GameObject& keep = s.CreateObject(ObjectDef{.name = "Carrier", .tag = kLoaderTag});
    loader = &keep.AddComponent<Loader>();
    loader->peopleID = o.peopleID;
    loader->rockID = o.rockID;

    GameObject& records = s.CreateObject("Records");
    xml = &records.AddComponent<XML>();
    xml->ReloadData();
    xml->isLoaded = true;
    if (o.climber) o.climber(xml->rocksxml.people.at(static_cast<std::size_t>(o.peopleID)));

    // Only NaN differs from itself, so this skips the floor for NaN. The box is 1 thick, hence the
    // centre 0.5 below the wanted top.
    if (o.floorTop == o.floorTop) {
      GameObject& floor =
          s.CreateObject(ObjectDef{.name = "Rock", .layer = kRockLayer, .position = {0, o.floorTop - 0.5f, 0}});
      floor.AddComponent<BoxCollider>().SetSize({20, 1, 4});
    }

    const Vec3 c = o.spine;
    spine = &Body(s, BodyPart::Spine, "Bip01 Spine", c, {0.3f, 0.5f, 0.2f}, 8);
    pelvis = &Body(s, BodyPart::Pelvis, "Bip01 Pelvis", c + Vec3{0, -0.35f, 0}, {0.3f, 0.2f, 0.2f}, 6);
    // A ninth hinge, without a spring and with its range left at the default. It is in neither the
    // rig nor Hinges().
    auto& stiff = pelvis->AddComponent<HingeJoint>();
    stiff.SetConnectedBody(spine->GetComponent<Rigidbody>());
    stiff.SetAxis({0, 0, 1});
    stiff.SetUseLimits(true);
    if (o.holdPelvis) pelvis->GetComponent<Rigidbody>()->SetConstraints(kFreezeAll);

    GameObject& lUpper =
        Body(s, BodyPart::LUpperArm, "LUpperArm", c + Vec3{-0.25f, 0.05f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
    GameObject& lHand = Body(s, BodyPart::LHand, "LHand", c + Vec3{-0.25f, -0.27f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
    GameObject& rUpper =
        Body(s, BodyPart::RUpperArm, "RUpperArm", c + Vec3{0.25f, 0.05f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
    GameObject& rHand = Body(s, BodyPart::RHand, "RHand", c + Vec3{0.25f, -0.27f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
    GameObject& lThigh = Body(s, BodyPart::LThing, "LThing", c + Vec3{-0.1f, -0.67f, 0}, {0.1f, 0.4f, 0.1f}, 3);
    GameObject& lFoot = Body(s, BodyPart::LFoot, "LFoot", c + Vec3{-0.1f, -1.1f, 0}, {0.1f, 0.4f, 0.1f}, 2);
    GameObject& rThigh = Body(s, BodyPart::RThing, "RThing", c + Vec3{0.1f, -0.67f, 0}, {0.1f, 0.4f, 0.1f}, 3);
    GameObject& rFoot = Body(s, BodyPart::RFoot, "RFoot", c + Vec3{0.1f, -1.1f, 0}, {0.1f, 0.4f, 0.1f}, 2);
    // Anchors are measured from the lower body's centre and lie at or just above its top. The
    // hand's centre is at -0.27, so 0.16 puts the elbow at -0.11, midway between the upper arm's
    // end at -0.10 and the hand's top at -0.12.
    rig.leftSpringHand = &Hinge(lUpper, *spine, 0.15f);
    rig.leftSpringForehand = &Hinge(lHand, lUpper, 0.16f);
    rig.rightSpringHand = &Hinge(rUpper, *spine, 0.15f);
    rig.rightSpringForehand = &Hinge(rHand, rUpper, 0.16f);
    rig.leftSpringUp = &Hinge(lThigh, *pelvis, 0.21f);
    rig.leftSpringDown = &Hinge(lFoot, lThigh, 0.21f);
    rig.rightSpringUp = &Hinge(rThigh, *pelvis, 0.21f);
    rig.rightSpringDown = &Hinge(rFoot, rThigh, 0.21f);
    // Hands and feet carry this handler besides the BodyCollision that Body gave them.
    rig.leftHand = &lHand.AddComponent<HandCollision>();
    rig.rightHand = &rHand.AddComponent<HandCollision>();
    rig.lFootCollision = &lFoot.AddComponent<FootCollision>();
    rig.rFootCollision = &rFoot.AddComponent<FootCollision>();
    rig.spineRB = spine->GetComponent<Rigidbody>();
    rig.pelvisRB = pelvis->GetComponent<Rigidbody>();
    rig.force = &spine->AddComponent<ConstantForce>();
    rig.force->SetForce({0, 50, 0});

    camera = &s.CreateObject(ObjectDef{.name = "Camera", .position = {0, c.y, -10}});
    rig.cameraTransform = &camera->transform();
    GameObject& screens = s.CreateObject("Screens");
    ui = &screens.AddComponent<UI>();
    rig.ui = ui;
    rig.xml = xml;

    dust = &s.CreateObject("Dust").AddComponent<FakeEmitter>();
    stones = &s.CreateObject("Stones").AddComponent<FakeEmitter>();
    rig.dustEmitter = dust;
    rig.stonesEmitter = stones;

    GameObject& hud = s.CreateObject("Hud");
    rig.meter = &s.CreateObject(ObjectDef{.name = "Meter", .parent = &hud.transform()}).AddComponent<ui::Text>();
    rig.timer = &s.CreateObject(ObjectDef{.name = "Timer", .parent = &hud.transform()}).AddComponent<ui::Text>();
    auto image = [&](const char* name) {
      return &s.CreateObject(ObjectDef{.name = name, .parent = &hud.transform()}).AddComponent<ui::Image>();
    };
    rig.lhandMeter = image("LHandMeter");
    rig.rhandMeter = image("RHandMeter");
    rig.lfootIcon = image("LFootIcon");
    rig.rfootIcon = image("RFootIcon");
    rig.healthBar = image("HealthBar");

    // Starts inactive, and the arrow is its child, so both stay hidden until the canvas is
    // switched on.
    GameObject& overlay = s.CreateObject(ObjectDef{.name = "JumpCanvas", .active = false});
    rig.jumpCanvas = &ui::RectOf(overlay);
    rig.jumpArrow = &ui::RectOf(s.CreateObject(ObjectDef{.name = "Arrow", .parent = &overlay.transform()}));
    GameObject& knob = s.CreateObject(ObjectDef{.name = "Knob", .position = {200, 200, 0}});
    rig.joystick = &knob.AddComponent<Joystick>();
    rig.stick = &s.CreateObject("TouchArea").AddComponent<OneStick>();

    GameObject& voices = s.CreateObject("Voices");
    rig.sound = &voices.AddComponent<AudioSource>();
    rig.hitsound = &voices.AddComponent<AudioSource>();
    rig.fallsound = &voices.AddComponent<AudioSource>();
    // Keeps the sources from starting by themselves, so the recorded plays hold only what the game
    // asked for.
    for (AudioSource* a : {rig.sound, rig.hitsound, rig.fallsound}) a->playOnAwake = false;
    rig.footsteps = Clips("step");
    rig.jumps = Clips("jump");
    rig.bodyfalls = Clips("thud");
    rig.fallvoices = Clips("fall");
    rig.hitvoices = Clips("hit");
    rig.bonescracks = Clips("crack");
    rig.droppedstones = Clips("pebbles");
    // A search by prefix for "jump" finds these too; the same goes for the hit and fall voices.
    rig.jumpsW = Clips("jumpW");
    rig.hitvoicesW = Clips("hitW");
    rig.fallvoicesW = Clips("fallW");
    rig.jumpsZ = Clips("jumpZ");
    rig.hitvoicesZ = Clips("hitZ");
    rig.fallvoicesZ = Clips("fallZ");

    player = &s.CreateObject("Climber").AddComponent<PlayerController>();
    WireClimber(*player, rig);
    // The player gets the screens through the rig, but the screens can be given the player only
    // now that it exists.
    ui->player = player;
    ui->xml = xml;
    // Runs last so that added content can already use ui, player and the rig.
    if (o.extra) o.extra(s);
  }
};

// GoogleTest makes a new object, and so a new engine, for each test. A test that needs several
// scenes creates ClimbTestScene objects itself.
class ClimbTest : public ::testing::Test, public ClimbTestScene {};

}  // namespace crux::testing
