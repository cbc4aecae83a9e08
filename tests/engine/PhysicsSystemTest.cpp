// The physics components in a running scene: bodies moving their objects, kinematic bodies
// following theirs, notices to both objects, grip joints made and broken at run time.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/TestRagdollScene.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"

namespace crux::testing {
namespace {

// Writes down the physics notices its object hears.
class Listener : public Behaviour<Listener> {
 public:
  // One line for each collision or trigger notice, in the order they came. Tests compare the whole
  // list, so an extra or repeated notice fails them too.
  std::vector<std::string> heard;
  // Copies of the enter notices only, so an index here does not match one in heard once exits or
  // triggers are mixed in.
  std::vector<Collision> collisions;
  // Optional hook that lets a test change the scene from inside the notice. It runs last, when the
  // notice has already been written down.
  std::function<void(Listener&, const Collision&)> onEnter;
  std::vector<float> breaks;

 protected:
  void OnCollisionEnter(const Collision& c) override {
    heard.push_back("enter " + c.name() + " " + std::to_string(c.layer()));
    collisions.push_back(c);
    if (onEnter) onEnter(*this, c);
  }
  void OnCollisionExit(const Collision& c) override { heard.push_back("exit " + c.name()); }
  void OnTriggerEnter(Collider& other) override { heard.push_back("trigger enter " + other.name()); }
  void OnTriggerExit(Collider& other) override { heard.push_back("trigger exit " + other.name()); }
  void OnJointBreak(float force) override { breaks.push_back(force); }
};

// The physics system is added in the constructor, before a scene is loaded, so the objects a test
// builds meet a system that is already there.
struct World {
  engine::HeadlessHost host;
  World() { host.engine().AddSystem<engine::PhysicsSystem>(); }
  // Runs one frame after loading. Tests fill their pointers inside build and use them only once
  // this has returned.
  void Load(std::function<void(Scene&)> build) {
    LoadTestScene(host, std::move(build));
    host.RunFrame();
  }
  // Frames are counted at 30 to the second. Adding 0.5 before the cast rounds to the nearest whole
  // frame, so 0.3 s gives 9 frames even if the float product falls just short of 9.
  void Seconds(float s) { host.RunFrames(static_cast<int>(s * 30 + 0.5f)); }
};

// The box is 1 high and centred at y = -0.5, which puts its top at y = 0. With no Rigidbody it is
// static, and notices about it carry a null rigidbody.
GameObject& Ground(Scene& s) {
  GameObject& g = s.CreateObject(ObjectDef{.name = "Ground", .layer = kGroundLayer, .position = {0, -0.5f, 0}});
  g.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  return g;
}

// The cube has sides of 0.2, so it rests with its centre 0.1 above whatever holds it; the expected
// heights below build on that.
GameObject& Crate(Scene& s, Vec3 position, std::string name = "Crate") {
  GameObject& c = s.CreateObject(ObjectDef{.name = std::move(name), .layer = kClimberLayer, .position = position});
  c.AddComponent<Rigidbody>().SetMass(2);
  c.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
  return c;
}

TEST(PhysicsSystem, BodyMovesItsObjectAndBothObjectsHearTheLanding) {
  World w;
  Listener* crate = nullptr;
  Listener* ground = nullptr;
  GameObject* crateObject = nullptr;
  w.Load([&](Scene& s) {
    ground = &Ground(s).AddComponent<Listener>();
    crateObject = &Crate(s, {0, 1.1f, 0});
    crate = &crateObject->AddComponent<Listener>();
  });
  w.Seconds(1.5f);
  EXPECT_NEAR(crateObject->transform().position().y, 0.1f, 0.01f);
  // Comparing the full list also shows that the crate did not bounce off and land again, which
  // would add exit and enter lines.
  ASSERT_EQ(crate->heard, std::vector<std::string>{"enter Ground 9"});
  ASSERT_EQ(ground->heard, std::vector<std::string>{"enter Crate 8"});
  const Collision& seenByCrate = crate->collisions[0];
  EXPECT_EQ(seenByCrate.rigidbody, nullptr) << "the ground is static";
  // The crate falls 1 m, from 1.1 to 0.1, and so arrives at about √(2 × 9.81 × 1) = 4.4 m/s. Each
  // side sees the other's motion relative to itself, hence the opposite sign for the ground
  // further down.
  EXPECT_GT(seenByCrate.relativeVelocity.y, 4) << "the ground rushes up at the crate";
  EXPECT_GT(seenByCrate.contacts.at(0).normal.y, 0.99f) << "pointing from the ground to the crate";
  const Collision& seenByGround = ground->collisions[0];
  EXPECT_EQ(seenByGround.rigidbody, crateObject->GetComponent<Rigidbody>());
  EXPECT_LT(seenByGround.relativeVelocity.y, -4);

  // Moved by the game, the body jumps with its object; deactivated, it goes and the ground hears
  // the contact end.
  crateObject->transform().SetPosition({3, 2, 0});
  w.host.RunFrame();
  EXPECT_NEAR(crateObject->GetComponent<Rigidbody>()->position().x, 3, 1e-4f);
  EXPECT_EQ(ground->heard.back(), "exit Crate");
}

// Rock pieces are only looked at when their transforms change; each way the game can move one,
// itself or through a parent, must still carry its collider along.
TEST(PhysicsSystem, FixedColliderMovedByTheGameAfterRestingCatchesACrateWhereItNowIs) {
  // Every move takes the ledge from x = -5 to the origin by another route: its world position, its
  // local position (-5 + 5), its parent's position, or a new parent at the origin under which it
  // keeps local position 0.
  enum class Move { Itself, Local, Parent, Reparent };
  for (const Move move : {Move::Itself, Move::Local, Move::Parent, Move::Reparent}) {
    SCOPED_TRACE(static_cast<int>(move));
    World w;
    GameObject* holder = nullptr;
    GameObject* other = nullptr;
    GameObject* ledge = nullptr;
    w.Load([&](Scene& s) {
      holder = &s.CreateObject(ObjectDef{.name = "Holder", .position = {-5, 0, 0}});
      other = &s.CreateObject(ObjectDef{.name = "Other", .position = {0, 0, 0}});
      ledge = &s.CreateObject(ObjectDef{.name = "Ledge", .parent = &holder->transform()});
      ledge->AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    });
    // Lets the collider settle at its old place first, so that the move is a change to something
    // at rest and not part of the setup.
    w.Seconds(0.5f);
    switch (move) {
      case Move::Itself:
        ledge->transform().SetPosition({0, 0, 0});
        break;
      case Move::Local:
        ledge->transform().SetLocalPosition({5, 0, 0});
        break;
      case Move::Parent:
        holder->transform().SetPosition({0, 0, 0});
        break;
      case Move::Reparent:
        ledge->transform().SetParent(&other->transform(), /*worldPositionStays=*/false);
        break;
    }
    // Made only after the move, above the new place. There is no ground in this scene, so a
    // collider left at x = -5 would let the crate fall past. The ledge's top is at 0.1, which
    // gives a resting height of 0.2.
    GameObject* crate = &Crate(*w.host.engine().scenes().activeScene(), {0, 1, 0});
    w.Seconds(1.5f);
    EXPECT_NEAR(crate->transform().position().y, 0.2f, 0.02f) << "rests on the ledge";
  }
}

TEST(PhysicsSystem, KinematicBodyFollowsItsObjectAndFallsOnceReleased) {
  World w;
  GameObject* pelvis = nullptr;
  GameObject* ball = nullptr;
  w.Load([&](Scene& s) {
    pelvis = &Crate(s, {0, 2, 0}, "Bip01 Pelvis");
    pelvis->GetComponent<Rigidbody>()->SetIsKinematic(true);
    ball = &s.CreateObject(ObjectDef{.name = "Ball", .position = {0.5f, 2, 0}});
    ball->AddComponent<Rigidbody>().SetUseGravity(false);
    ball->AddComponent<SphereCollider>().SetRadius(0.1f);
  });
  for (int i = 1; i <= 30; ++i) {
    // 0.05 per frame is 1.5 m/s, ending at x = 1.5. The ball waits at x = 0.5 without gravity, at
    // the same height, and is met when the crate's centre reaches 0.3.
    pelvis->transform().SetPosition({i * 0.05f, 2, 0});
    w.host.RunFrame();
  }
  EXPECT_NEAR(pelvis->GetComponent<Rigidbody>()->position().x, 1.5f, 1e-4f);
  EXPECT_GT(ball->transform().position().x, 1.5f) << "pushed along";
  pelvis->GetComponent<Rigidbody>()->SetIsKinematic(false);
  w.Seconds(0.5f);
  // Half a second of free fall is about 1.2 m, from 2 down to roughly 0.8.
  EXPECT_LT(pelvis->transform().position().y, 1);
}

TEST(PhysicsSystem, TriggersTellBothSidesAndConstantForceLifts) {
  World w;
  Listener* water = nullptr;
  Listener* pelvis = nullptr;
  GameObject* body = nullptr;
  w.Load([&](Scene& s) {
    // The pool is 10 high around y = -6, so it reaches from -11 up to -1. The crate starts above
    // it and enters once its centre has dropped to about -0.9.
    GameObject& pool = s.CreateObject(ObjectDef{.name = "Water", .position = {0, -6, 0}});
    auto& volume = pool.AddComponent<BoxCollider>();
    volume.SetSize({4, 10, 4});
    volume.SetIsTrigger(true);
    water = &pool.AddComponent<Listener>();
    body = &Crate(s, {0, 0, 0}, "Bip01 Pelvis");
    pelvis = &body->AddComponent<Listener>();
    body->AddComponent<ConstantForce>().SetForce({0, 2 * 2 * 9.81f, 0});  // twice its weight
    body->GetComponent<ConstantForce>()->SetEnabled(false);
  });
  w.Seconds(1);
  EXPECT_EQ(water->heard, std::vector<std::string>{"trigger enter Bip01 Pelvis"});
  EXPECT_EQ(pelvis->heard, std::vector<std::string>{"trigger enter Water"});
  // After a second the crate is near y = -5 and falling at about 10 m/s. Twice its weight upwards
  // leaves a net 9.81 m/s² up, so it stops near -10, still above the pool's floor at -11, and is
  // well out of the water when the three seconds end.
  body->GetComponent<ConstantForce>()->SetEnabled(true);
  w.Seconds(3);
  EXPECT_GT(body->transform().position().y, 0) << "lifted out again";
  EXPECT_EQ(water->heard.back(), "trigger exit Bip01 Pelvis");
  EXPECT_EQ(pelvis->heard.back(), "trigger exit Water");
}

TEST(PhysicsSystem, GripMadeOnContactHoldsAndBreaksOnceUnderAHardPull) {
  World w;
  Listener* hand = nullptr;
  GameObject* handObject = nullptr;
  w.Load([&](Scene& s) {
    GameObject& rock = s.CreateObject(ObjectDef{.name = "Rock", .layer = kRockLayer, .position = {0, 0, 0}});
    rock.AddComponent<MeshCollider>().SetExtrudedOutline({{-1, -1}, {1, -1}, {1, 0}, {-1, 0}}, -1, 1);
    handObject = &Crate(s, {0, 0.3f, 0}, "Hand");
    hand = &handObject->AddComponent<Listener>();
    // The joint is added while the notice is being delivered, so the system has to accept new
    // joints at that moment. The check for an existing SpringJoint keeps a later touch from adding
    // a second one, and the layer check limits the grip to rock.
    hand->onEnter = [](Listener& self, const Collision& c) {
      if (c.layer() != kRockLayer || self.GetComponent<SpringJoint>()) return;
      auto& joint = self.gameObject().AddComponent<SpringJoint>();
      // The rock has a collider but no Rigidbody, so this passes null and the grip has to hold
      // with no body on its other side.
      joint.SetConnectedBody(c.rigidbody);
      joint.SetMaxDistance(0.02f);
      joint.SetSpring(12000);
      joint.SetBreakForce(700);
    };
  });
  w.Seconds(0.5f);
  ASSERT_NE(handObject->GetComponent<SpringJoint>(), nullptr) << "grabbed at the touch";
  Rigidbody& rb = *handObject->GetComponent<Rigidbody>();
  // Pulled up with twice its weight plus 400 N: the grip holds it.
  for (int i = 0; i < 30; ++i) {
    rb.AddForce({0, 400 + 2 * 9.81f, 0});
    w.host.RunFrame();
  }
  EXPECT_TRUE(hand->breaks.empty());
  // Even a steady 400 N stretches the spring by only 400 / 12000 = 0.033. With the slack of 0.02,
  // a hand held from its resting height of 0.1 stays near 0.15.
  EXPECT_LT(handObject->transform().position().y, 0.2f);
  // Now 900 N: torn off, once, and the joint is gone.
  for (int i = 0; i < 10; ++i) {
    for (int k = 0; k < 7; ++k) rb.AddForce({0, 900, 0});
    w.host.RunFrame();
  }
  // The pulling goes on for all ten frames, so a count of one also shows that the frames after the
  // tear report nothing more.
  ASSERT_EQ(hand->breaks.size(), 1u);
  EXPECT_GT(hand->breaks[0], 700);
  EXPECT_EQ(handObject->GetComponent<SpringJoint>(), nullptr);
}

TEST(PhysicsSystem, HingeSpringDrivesTheLimbAndGoesLimp) {
  World w;
  HingeJoint* hinge = nullptr;
  w.Load([&](Scene& s) {
    GameObject& arm = s.CreateObject(ObjectDef{.name = "Arm", .position = {0, 1, 0}});
    arm.AddComponent<Rigidbody>().SetMass(1.5f);
    arm.GetComponent<Rigidbody>()->SetDrag(0.3f);
    arm.GetComponent<Rigidbody>()->SetAngularDrag(0.5f);
    auto& capsule = arm.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.045f);
    capsule.SetHeight(0.3f);
    hinge = &arm.AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.15f, 0});
    hinge->SetAxis({0, 0, 1});
    hinge->SetSpring({150, 5, 60});
    hinge->SetUseSpring(true);
  });
  w.Seconds(2);
  // The same rod and spring as in the hinge tests on the bare world: gravity sags it 0.73° short
  // of 60.
  EXPECT_NEAR(hinge->angle(), 59.3f, 1);
  EXPECT_EQ(hinge->spring(), (JointSpring{150, 5, 60}));
  hinge->SetUseSpring(false);
  w.Seconds(6);
  EXPECT_NEAR(hinge->angle(), 0, 20) << "swinging down about where it hangs";
  // The new target is set while the spring is off and has to be in force once it is switched on.
  hinge->SetSpring({150, 5, -45});
  hinge->SetUseSpring(true);
  w.Seconds(2);
  // At 45° gravity's torque is 1.56 N·m, so the sag is 1.56 / 150 rad, or 0.6°, towards straight
  // down.
  EXPECT_NEAR(hinge->angle(), -44.4f, 1);
}

TEST(PhysicsSystem, NestedBodiesEachPutTheirOwnObjectWhereTheBodyIs) {
  World w;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  w.Load([&](Scene& s) {
    Ground(s);
    // The child is made first, so its body comes before its parent's.
    child = &s.CreateObject(ObjectDef{.name = "Child", .position = {2, 3, 0}});
    GameObject& holder = s.CreateObject(ObjectDef{.name = "Holder", .position = {0, 3, 0}});
    child->AddComponent<Rigidbody>();
    child->AddComponent<SphereCollider>().SetRadius(0.2f);
    parent = &holder;
    parent->AddComponent<Rigidbody>();
    parent->AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    child->transform().SetParent(&parent->transform());
    // The spin makes a mistake visible: if the child's transform were written first and its
    // parent's afterwards, the parent's turning and falling would carry the child's object away
    // from its own body.
    parent->GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 3});
  });
  w.Seconds(1);
  for (GameObject* o : {parent, child}) {
    const Vec3 body = o->GetComponent<Rigidbody>()->position();
    const Vec3 object = o->transform().position();
    // Compares each object with its own body, whatever the two bodies did, since the parent's
    // tumbling has no simple expected position.
    EXPECT_NEAR(object.x, body.x, 1e-4f) << o->name();
    EXPECT_NEAR(object.y, body.y, 1e-4f) << o->name();
  }
  EXPECT_NEAR(child->transform().position().y, 0.2f, 0.02f) << "the child fell on its own";
}

TEST(PhysicsSystem, BodiesGoWithTheirComponentsObjectsAndScene) {
  World w;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Listener* ground = nullptr;
  w.Load([&](Scene& s) {
    ground = &Ground(s).AddComponent<Listener>();
    // Both crates start at their resting height of 0.1, so they touch the ground at once and the
    // short run is enough for two enter notices.
    a = &Crate(s, {0, 0.1f, 0}, "A");
    b = &Crate(s, {1, 0.1f, 0}, "B");
  });
  w.Seconds(0.3f);
  // The world belongs to the system and not to the scene, so this reference can still be read
  // after the scene has been replaced.
  physics::PhysicsWorld& world = w.host.engine().GetSystem<engine::PhysicsSystem>()->world();
  // Two crates and the ground: a collider without a Rigidbody counts as a body too.
  EXPECT_EQ(world.BodyCount(), 3u);
  ASSERT_EQ(ground->heard.size(), 2u);

  a->SetActive(false);  // still there to be named: the ground hears it leave
  w.host.RunFrame();
  EXPECT_EQ(world.BodyCount(), 2u);
  EXPECT_EQ(ground->heard.back(), "exit A");
  // Only the collider goes here; the Rigidbody stays until B itself is destroyed below. The
  // contact has to end already at this point.
  w.host.engine().Destroy(*b->GetComponent<BoxCollider>());
  w.host.RunFrame();
  EXPECT_EQ(ground->heard.back(), "exit B") << "without its collider B touches nothing";
  w.host.engine().Destroy(*b);
  w.host.RunFrame();
  EXPECT_EQ(world.BodyCount(), 1u);

  // Loading an empty scene has to clear away the ground's body, the last one left. Nothing from
  // the old scene is read after this.
  w.host.engine().scenes().Register("Empty", [](Scene&) {});
  w.host.engine().scenes().LoadScene("Empty");
  w.host.RunFrames(2);
  EXPECT_EQ(world.BodyCount(), 0u);
}

TEST(PhysicsSystem, MeshColliderTakesTheMeshHeldOnItsObject) {
  World w;
  GameObject* box = nullptr;
  GameObject* floor = nullptr;
  w.Load([&](Scene& s) {
    floor = &s.CreateObject(ObjectDef{.name = "Floor_mesh", .layer = kRockLayer});
    box = &Crate(s, {0, 1, 0});
  });
  // As a rock is made while the game runs: hold a mesh, add the collider, drop the holder.
  auto mesh = std::make_shared<gfx::Mesh>();
  mesh->vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  auto& holder = floor->AddComponent<MeshFilter>();
  holder.sharedMesh = mesh;
  // The collider has to take the mesh from the MeshFilter before that is destroyed on the next
  // line. The local pointer keeps the mesh data alive, so what is tested is that the collider
  // still knows its mesh, not who owns it.
  floor->AddComponent<MeshCollider>();
  w.host.engine().Destroy(holder);
  // A mesh shape cannot move freely, so the floor's body is made kinematic. It then holds the box
  // without falling itself.
  floor->AddComponent<Rigidbody>().SetIsKinematic(true);
  w.Seconds(1.5f);
  EXPECT_NEAR(box->transform().position().y, 0.1f, 0.02f);
  EXPECT_EQ(floor->transform().position(), (Vec3{})) << "kinematic: not pushed down";
}

// The ragdoll built from components lands on its rock, lies there, and does so the same way each
// time, bit for bit.
std::vector<float> RagdollSceneRun() {
  // Each run builds its own engine and scene, so nothing can carry over from the first run to the
  // second.
  World w;
  physics::TestRagdollObjects doll;
  w.Load([&](Scene& s) { doll = physics::BuildTestRagdollScene(s, {0, 2.5f, 0}); });
  Rigidbody* spine = doll.parts[static_cast<int>(BodyPart::Spine)]->GetComponent<Rigidbody>();
  for (int frame = 0; frame < 90; ++frame) {
    // Pushes at frames 0, 20, 40, 60 and 80, so the runs are compared through repeated
    // disturbances and not just one fall.
    if (frame % 20 == 0) spine->AddForce({1, 3, 0.5f}, ForceMode::Impulse);
    w.host.RunFrame();
  }
  std::vector<float> state;
  for (GameObject* part : doll.parts) {
    const Vec3 p = part->transform().position();
    const Quat q = part->transform().rotation();
    // Seven floats for each part, in the order of doll.parts; the caller relies on this layout
    // when it picks out a height.
    state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return state;
}

TEST(PhysicsSystem, RagdollSceneLiesOnItsRockTheSameWayEachRun) {
  const std::vector<float> first = RagdollSceneRun();
  const std::vector<float> second = RagdollSceneRun();
  // The sizes have to match before the bytes are compared, or memcmp could read past the end of
  // the shorter list.
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes allows no tolerance: a difference in the last bit of one float fails, and so
  // would 0 against -0.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Index 1 is the y of the first part stored. The range below is wide because the exact pose is
  // not the point; it catches a doll that fell through the rock or never came down from its start
  // at 2.5.
  const float pelvisY = first[1];
  EXPECT_GT(pelvisY, 0.4f);
  EXPECT_LT(pelvisY, 1.6f);
}

}  // namespace
}  // namespace crux::testing
