/*
 * Builds a complete small climb in code and offers it under the names of seven rock scenes, so a
 * session can play it in place of the game's own. BuildTestClimb creates the objects group by
 * group and gathers pointers to their components in a local ClimberRig, then passes that to
 * WireClimber once it is full; the climb screens get their player last, because it exists only
 * then. Nothing in the build is random: the same TestClimbDef gives the same objects in the same
 * order, which tests that compare two runs line by line rely on.
 */
#pragma once
// A small climb for the session's tests and benchmark until the rock scenes exist: a floor and
// three ledges of rock, a cup on the top one, a ragdoll of ten boxes with the climber's joints and
// contact handlers, the stick's touch area on a screen canvas, the progress record and the
// climb screens (their controller, without panels), wired as a rock scene wires them (WireClimber).

#include <string>
#include <vector>

#include "climber/BodyCollision.h"
#include "climber/ClimberRig.h"
#include "climber/CupController.h"
#include "climber/Emitter.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climb_screens/UI.h"
#include "climber/Joystick.h"
#include "climber/OneStick.h"
#include "climber/PlayerController.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "platform/UIGraphic.h"
#include "platform/UIRectTransform.h"
#include "progress/XML.h"
#include "session/ClimbSession.h"

namespace crux::testing {

class QuietEmitter final : public Emitter {
 public:
  // Copies the whole object as its own type, so a clone of a quiet emitter is quiet too.
  std::unique_ptr<Component> Clone() const override { return std::make_unique<QuietEmitter>(*this); }
  void Emit(int) override {}
  void Emit(const EmitParams&, int) override {}
  void Play() override {}
  int GetCollisionEvents(const GameObject&, std::vector<EmitterCollision>& out) const override {
    // Empties the caller's vector to agree with the count of 0; a reused vector would otherwise
    // still show old hits.
    out.clear();
    return 0;
  }
};

struct TestClimbDef {
  // The scripted jump test expects 0.9 * 2 * 60 = 108 upwards from two feet, so a new default here
  // changes that test's number.
  float groundKoeff = 60;  // strong legs: the small rig is light on muscle
  // The cup's box is 0.4 high: at 2.2 it spans 2.0 to 2.4.
  float cupHeight = 2.2f;  // the cup's centre over the floor
  float cupX = 0;
};

inline void BuildTestClimb(Scene& s, const TestClimbDef& d = {}) {
  ClimberRig rig;
  auto rock = [&](const std::string& name, Vec3 at, Vec3 size) {
    GameObject& o = s.CreateObject(ObjectDef{.name = name, .layer = kRockLayer, .position = at});
    o.AddComponent<BoxCollider>().SetSize(size);
  };
  // The floor is 1 thick and centred at -0.5, which puts its top at height 0; the other heights
  // are measured from there.
  rock("Floor", {0, -0.5f, 0}, {20, 1, 4});
  rock("Ledge1", {-1.2f, 1.6f, 0}, {1.2f, 0.3f, 4});
  rock("Ledge2", {1.2f, 2.6f, 0}, {1.2f, 0.3f, 4});
  rock("Ledge3", {-0.6f, 3.8f, 0}, {1.2f, 0.3f, 4});

  GameObject& cupObject = s.CreateObject(ObjectDef{.name = "Cup", .position = {d.cupX, d.cupHeight, 0}});
  auto& cupBox = cupObject.AddComponent<BoxCollider>();
  cupBox.SetSize({0.6f, 0.4f, 2});
  // A trigger reports the touch without pushing back, so the cup never blocks a climber on the way
  // up.
  cupBox.SetIsTrigger(true);
  auto& cup = cupObject.AddComponent<CupController>();

  GameObject& records = s.CreateObject("Records");
  XML& xml = records.AddComponent<XML>();

  // The spine's centre; the other parts are placed relative to it. The feet sit 1.1 lower and are
  // 0.4 long, so their soles start at 1.29 - 1.1 - 0.2 = -0.01, just touching the floor. Change a
  // length below and this height has to follow.
  const Vec3 c{0, 1.29f, 0};
  // Makes one box of the ragdoll and appends it to rig.bodyParts, so the order of the calls below
  // is the order of that list. The ten masses add up to 30.
  auto body = [&](BodyPart part, const std::string& name, Vec3 at, Vec3 size, float mass) -> GameObject& {
    GameObject& o = s.CreateObject(ObjectDef{.name = name, .layer = kClimberLayer, .position = at});
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetDrag(0.05f);
    rb.SetAngularDrag(0.5f);
    // Leaves movement in X and Y and rotation about Z, which keeps the climber in the plane of the
    // ledges.
    rb.SetConstraints(kFreezePositionZ | kFreezeRotationX | kFreezeRotationY);
    o.AddComponent<BoxCollider>().SetSize(size);
    auto& bc = o.AddComponent<BodyCollision>();
    bc.bodyPart = part;
    rig.bodyParts.push_back(&bc);
    return o;
  };
  // Joins a part to its parent, which must already have its Rigidbody. The anchor is in the part's
  // own space: a hand at -0.27 with anchor 0.16 turns about -0.11, in the gap between the upper
  // arm's end at -0.10 and the hand's top at -0.12.
  auto hinge = [&](GameObject& o, GameObject& parent, float anchorY) -> HingeJoint& {
    auto& h = o.AddComponent<HingeJoint>();
    h.SetConnectedBody(parent.GetComponent<Rigidbody>());
    h.SetAnchor({0, anchorY, 0});
    // The same axis that the body constraints leave free; about another one the joint could not
    // turn.
    h.SetAxis({0, 0, 1});
    h.SetSpring({120, 6, 0});
    h.SetUseSpring(true);
    h.SetLimits({-150, 150});
    h.SetUseLimits(true);
    return h;
  };
  GameObject& spine = body(BodyPart::Spine, "Bip01 Spine", c, {0.3f, 0.5f, 0.2f}, 8);
  GameObject& pelvis = body(BodyPart::Pelvis, "Bip01 Pelvis", c + Vec3{0, -0.35f, 0}, {0.3f, 0.2f, 0.2f}, 6);
  // The pelvis is joined by hand, without the spring and the wide limits that hinge() gives the
  // limbs.
  auto& stiff = pelvis.AddComponent<HingeJoint>();
  stiff.SetConnectedBody(spine.GetComponent<Rigidbody>());
  stiff.SetAxis({0, 0, 1});
  stiff.SetUseLimits(true);
  // Replaces the constraints set in body(), so the pelvis is held still at the start; this has to
  // come after that call.
  pelvis.GetComponent<Rigidbody>()->SetConstraints(kFreezeAll);
  GameObject& lUpper = body(BodyPart::LUpperArm, "LUpperArm", c + Vec3{-0.25f, 0.05f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
  GameObject& lHand = body(BodyPart::LHand, "LHand", c + Vec3{-0.25f, -0.27f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
  GameObject& rUpper = body(BodyPart::RUpperArm, "RUpperArm", c + Vec3{0.25f, 0.05f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
  GameObject& rHand = body(BodyPart::RHand, "RHand", c + Vec3{0.25f, -0.27f, 0}, {0.08f, 0.3f, 0.08f}, 1.5f);
  GameObject& lThigh = body(BodyPart::LThing, "LThing", c + Vec3{-0.1f, -0.67f, 0}, {0.1f, 0.4f, 0.1f}, 3);
  GameObject& lFoot = body(BodyPart::LFoot, "LFoot", c + Vec3{-0.1f, -1.1f, 0}, {0.1f, 0.4f, 0.1f}, 2);
  GameObject& rThigh = body(BodyPart::RThing, "RThing", c + Vec3{0.1f, -0.67f, 0}, {0.1f, 0.4f, 0.1f}, 3);
  GameObject& rFoot = body(BodyPart::RFoot, "RFoot", c + Vec3{0.1f, -1.1f, 0}, {0.1f, 0.4f, 0.1f}, 2);
  // The joints come after all ten bodies, so each part already stands in its starting pose when it
  // is connected.
  rig.leftSpringHand = &hinge(lUpper, spine, 0.15f);
  rig.leftSpringForehand = &hinge(lHand, lUpper, 0.16f);
  rig.rightSpringHand = &hinge(rUpper, spine, 0.15f);
  rig.rightSpringForehand = &hinge(rHand, rUpper, 0.16f);
  rig.leftSpringUp = &hinge(lThigh, pelvis, 0.21f);
  rig.leftSpringDown = &hinge(lFoot, lThigh, 0.21f);
  rig.rightSpringUp = &hinge(rThigh, pelvis, 0.21f);
  rig.rightSpringDown = &hinge(rFoot, rThigh, 0.21f);
  // Contact handlers go only on the hands and feet, beside the BodyCollision that every part has.
  rig.leftHand = &lHand.AddComponent<HandCollision>();
  rig.rightHand = &rHand.AddComponent<HandCollision>();
  rig.lFootCollision = &lFoot.AddComponent<FootCollision>();
  rig.rFootCollision = &rFoot.AddComponent<FootCollision>();
  rig.spineRB = spine.GetComponent<Rigidbody>();
  rig.pelvisRB = pelvis.GetComponent<Rigidbody>();
  rig.force = &spine.AddComponent<ConstantForce>();
  rig.force->SetForce({0, 50, 0});
  rig.groundKoeff = d.groundKoeff;

  GameObject& camera = s.CreateObject(ObjectDef{.name = "Camera", .tag = "MainCamera", .position = {0, c.y, -10}});
  rig.cameraTransform = &camera.transform();
  auto& screens = camera.AddComponent<UI>();
  rig.ui = &screens;
  rig.xml = &xml;
  cup.ui = &screens;
  rig.dustEmitter = &s.CreateObject("Dust").AddComponent<QuietEmitter>();
  rig.stonesEmitter = &s.CreateObject("Stones").AddComponent<QuietEmitter>();

  // The HUD: meters on a screen canvas, the stick's touch area in the lower half.
  GameObject& canvas = s.CreateObject("Canvas");
  // The canvas comes before the elements, which are added as its children.
  canvas.AddComponent<ui::Canvas>();
  canvas.AddComponent<ui::CanvasScaler>();
  rig.meter = &ui::AddElement(canvas, "Meter").AddComponent<ui::Text>();
  rig.timer = &ui::AddElement(canvas, "Timer").AddComponent<ui::Text>();
  auto image = [&](const char* name) { return &ui::AddElement(canvas, name).AddComponent<ui::Image>(); };
  rig.lhandMeter = image("LHandMeter");
  rig.rhandMeter = image("RHandMeter");
  rig.lfootIcon = image("LFootIcon");
  rig.rfootIcon = image("RFootIcon");
  rig.healthBar = image("HealthBar");
  GameObject& area = ui::AddElement(canvas, "TouchArea", {.sizeDelta = {600, 600}});
  area.AddComponent<ui::Image>();
  rig.stick = &area.AddComponent<OneStick>();
  GameObject& knob = ui::AddElement(area, "Knob", {.sizeDelta = {80, 80}});
  rig.joystick = &knob.AddComponent<Joystick>();
  // The joystick is given the canvas's rectangle directly, though the knob itself is a child of
  // the touch area.
  rig.joystick->parentCanvas = &ui::RectOf(canvas);

  // Created inactive, so the arrow below it starts hidden along with its parent.
  GameObject& overlay = s.CreateObject(ObjectDef{.name = "JumpCanvas", .active = false});
  rig.jumpCanvas = &ui::RectOf(overlay);
  rig.jumpArrow = &ui::RectOf(s.CreateObject(ObjectDef{.name = "Arrow", .parent = &overlay.transform()}));

  GameObject& voices = s.CreateObject("Voices");
  rig.sound = &voices.AddComponent<AudioSource>();
  rig.hitsound = &voices.AddComponent<AudioSource>();
  rig.fallsound = &voices.AddComponent<AudioSource>();
  // Otherwise the three sources could start to play as soon as the scene wakes.
  for (AudioSource* a : {rig.sound, rig.hitsound, rig.fallsound}) a->playOnAwake = false;
  // Two clips per list, named for instance step1 and step2, each of four zero samples: code that
  // picks a clip finds one, and nothing is heard.
  auto clips = [](const std::string& name) {
    const float samples[4] = {0, 0, 0, 0};
    return std::vector<AudioClip>{AudioClip::FromSamples(name + "1", 48000, 1, samples),
                                  AudioClip::FromSamples(name + "2", 48000, 1, samples)};
  };
  rig.footsteps = clips("step");
  rig.jumps = clips("jump");
  rig.bodyfalls = clips("thud");
  rig.fallvoices = clips("fall");
  rig.hitvoices = clips("hit");
  rig.bonescracks = clips("crack");
  rig.droppedstones = clips("pebbles");
  rig.jumpsW = clips("jumpW");
  rig.hitvoicesW = clips("hitW");
  rig.fallvoicesW = clips("fallW");
  rig.jumpsZ = clips("jumpZ");
  rig.hitvoicesZ = clips("hitZ");
  rig.fallvoicesZ = clips("fallZ");

  auto& player = s.CreateObject("Climber").AddComponent<PlayerController>();
  // Everything the rig points to has to be set by now, since the rig itself is gone when this
  // function returns.
  WireClimber(player, rig);
  screens.player = &player;
  screens.xml = &xml;
}

// Every rock loads the test climb.
inline SceneRegistry TestClimbScenes(TestClimbDef d = {}) {
  // Captures the definition by value, because the registry is called after this function has
  // returned.
  return [d](SceneManager& scenes) {
    // Scene names count from 1 and rock IDs from 0: rock 0 loads Rock1 and rock 6 loads Rock7.
    for (int rock = 1; rock <= 7; ++rock)
      scenes.Register("Rock" + std::to_string(rock), [d](Scene& s) { BuildTestClimb(s, d); });
  };
}

}  // namespace crux::testing
