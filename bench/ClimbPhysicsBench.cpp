// What the game costs over the physics it stands on: a headless frame of the autopilot climbing a
// real rock against bare Bullet stepping a clone of that same world, taken at the same moment of
// the same run.
//   taskset -c 2 crux_bench --benchmark_filter=ClimbPhysicsPair --benchmark_repetitions=5
// game:  one 1/30 s frame of the climb (autopilot, physics system, climber, interface);
// bare:  the world cloned into a plain Bullet world (the same shapes, masses, inertia, factors,
//        sweeps, filters, constraints, solver settings and constant forces; grips as Bullet's own
//        6-DoF springs) stepped the same 6 or 7 fixed steps a frame;
// lean:  the same clone with Bullet's own switches for a fixed rock: no pairs between fixed
//        bodies and their boxes left alone (what a plain Bullet program gets by default).
// The ratio game / lean is the wrapper's cost; game / bare that of the world as the game built it
// before fixed pieces were kept apart.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "platform/Engine.h"
#include "session/Autopilot.h"
#include "session/ClimbSession.h"
#include "scenes/Scenes.h"

namespace crux {
namespace {

using Clock = std::chrono::steady_clock;

bool FixedBody(const btCollisionObject& o) {
  return o.isStaticObject() && !o.isKinematicObject();
}

// Pairs of fixed bodies never meet anything.
struct NoFixedPairs final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    return !(FixedBody(*static_cast<btCollisionObject*>(p0->m_clientObject)) &&
             FixedBody(*static_cast<btCollisionObject*>(p1->m_clientObject)));
  }
};

float Inverse(float v) { return v != 0 ? 1 / v : 0; }

class BareClone {
 public:
  BareClone(physics::PhysicsWorld::Impl& w, bool lean) {
    world_.setGravity(w.world.getGravity());
    world_.getSolverInfo() = w.world.getSolverInfo();
    world_.getDispatchInfo().m_deterministicOverlappingPairs = w.world.getDispatchInfo().m_deterministicOverlappingPairs;
    if (lean) {
      world_.getPairCache()->setOverlapFilterCallback(&filter_);
      world_.setForceUpdateAllAabbs(false);
    }
    std::map<const btCollisionObject*, const physics::BodyRecord*> records;
    w.bodies.ForEach([&](physics::BodyId, physics::BodyRecord& r) { records[r.body.get()] = &r; });
    std::map<const btRigidBody*, btRigidBody*> clones;
    const btCollisionObjectArray& objects = w.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btRigidBody* o = btRigidBody::upcast(objects[i]);
      if (!o) continue;
      const btVector3 inv = o->getInvInertiaDiagLocal();
      btRigidBody::btRigidBodyConstructionInfo info(Inverse(o->getInvMass()), nullptr,
                                                    const_cast<btCollisionShape*>(o->getCollisionShape()),
                                                    btVector3(Inverse(inv.x()), Inverse(inv.y()), Inverse(inv.z())));
      info.m_startWorldTransform = o->getWorldTransform();
      info.m_friction = o->getFriction();
      info.m_restitution = o->getRestitution();
      info.m_linearDamping = o->getLinearDamping();
      info.m_angularDamping = o->getAngularDamping();
      auto b = std::make_unique<btRigidBody>(info);
      b->setCollisionFlags(o->getCollisionFlags());
      b->setFlags(o->getFlags());
      b->setInterpolationWorldTransform(o->getInterpolationWorldTransform());
      b->setLinearVelocity(o->getLinearVelocity());
      b->setAngularVelocity(o->getAngularVelocity());
      b->setLinearFactor(o->getLinearFactor());
      b->setAngularFactor(o->getAngularFactor());
      b->setCcdMotionThreshold(o->getCcdMotionThreshold());
      b->setCcdSweptSphereRadius(o->getCcdSweptSphereRadius());
      b->setSleepingThresholds(o->getLinearSleepingThreshold(), o->getAngularSleepingThreshold());
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      world_.addRigidBody(b.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
      b->setGravity(o->getGravity());
      b->forceActivationState(o->getActivationState());
      b->setDeactivationTime(o->getDeactivationTime());
      if (auto r = records.find(o); r != records.end() && r->second->constantForceOn &&
                                    r->second->type == physics::BodyType::Dynamic)
        forces_.push_back({b.get(), physics::ToBt(r->second->constantForce)});
      clones[o] = b.get();
      bodies_.push_back(std::move(b));
    }
    const auto clone = [&](const btRigidBody& o) -> btRigidBody& {
      auto found = clones.find(&o);
      return found == clones.end() ? fixed_ : *found->second;
    };
    for (int i = 0; i < w.world.getNumConstraints(); ++i) {
      auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(w.world.getConstraint(i));
      if (!c) continue;
      auto copy = std::make_unique<btGeneric6DofSpring2Constraint>(clone(c->getRigidBodyA()), clone(c->getRigidBodyB()),
                                                                   c->getFrameOffsetA(), c->getFrameOffsetB(),
                                                                   c->getRotationOrder());
      for (int axis = 0; axis < 3; ++axis)
        *copy->getRotationalLimitMotor(axis) = btRotationalLimitMotor2(*c->getRotationalLimitMotor(axis));
      *copy->getTranslationalLimitMotor() = btTranslationalLimitMotor2(*c->getTranslationalLimitMotor());
      copy->setBreakingImpulseThreshold(c->getBreakingImpulseThreshold());
      copy->setOverrideNumSolverIterations(c->getOverrideNumSolverIterations());
      copy->setEnabled(c->isEnabled());
      world_.addConstraint(copy.get(), true);
      constraints_.push_back(std::move(copy));
    }
    // The grips: a spring pulling an anchor on a hand to a point of the rock.
    w.joints.ForEach([&](physics::JointId, physics::JointRecord& j) {
      if (j.kind != physics::JointKind::Spring) return;
      const physics::BodyRecord* a = w.Body(j.body);
      if (!a) return;
      const physics::BodyRecord* b = w.Body(j.connected);
      btRigidBody& ca = clone(*a->body);
      btRigidBody& cb = b ? clone(*b->body) : fixed_;
      const btTransform frameA(btQuaternion::getIdentity(), j.anchor);
      btTransform frameB(btQuaternion::getIdentity(), j.connectedAnchor);
      auto grip = std::make_unique<btGeneric6DofSpring2Constraint>(ca, cb, frameA, frameB, RO_XYZ);
      for (int axis = 0; axis < 6; ++axis) grip->setLimit(axis, 1, -1);
      for (int axis = 0; axis < 3; ++axis) {
        grip->enableSpring(axis, true);
        grip->setStiffness(axis, j.stiffness, false);
        grip->setDamping(axis, j.damper, false);
        grip->setEquilibriumPoint(axis, 0);
      }
      world_.addConstraint(grip.get(), true);
      constraints_.push_back(std::move(grip));
    });
  }

  ~BareClone() {
    for (auto& c : constraints_) world_.removeConstraint(c.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void Step(float dt) {
    for (auto& [body, force] : forces_) {
      body->activate();
      body->applyCentralForce(force);
    }
    world_.stepSimulation(dt, 0, dt);
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btRigidBody fixed_{0, nullptr, nullptr};
  NoFixedPairs filter_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<std::pair<btRigidBody*, btVector3>> forces_;
};

enum class Side { Game, Bare, Lean };

// The autopilot, with a stopwatch over the frames of the measured stretch and, at its start, the
// clone stepped through the same stretch instead.
class TimedPilot final : public StickDriver {
 public:
  TimedPilot(Side side, std::int64_t from, std::int64_t frames) : pilot_({}, 1), side_(side), from_(from), to_(from + frames) {}

  void EventsFor(Engine& engine, std::int64_t frame, std::vector<StickEvent>& out) override {
    const Clock::time_point now = Clock::now();
    if (frame > from_ && frame <= to_) spent_ += now - resumed_;
    if (frame == from_ && side_ != Side::Game) {
      BareClone clone(engine.GetSystem<engine::PhysicsSystem>()->world().internals(), side_ == Side::Lean);
      const Clock::time_point start = Clock::now();
      // The frame loop's own accumulator: 6 or 7 fixed steps per frame.
      double owed = 0;
      for (std::int64_t f = from_; f < to_; ++f) {
        owed += static_cast<double>(kFrameTime);
        while (owed >= static_cast<double>(physics::kFixedStep)) {
          clone.Step(physics::kFixedStep);
          owed -= static_cast<double>(physics::kFixedStep);
        }
      }
      spent_ = Clock::now() - start;
      done_ = true;
      return;
    }
    if (frame >= to_) done_ = true;
    pilot_.EventsFor(engine, frame, out);
    resumed_ = Clock::now();
  }
  bool Finished() const override { return done_; }
  double SecondsPerFrame() const {
    return std::chrono::duration<double>(spent_).count() / static_cast<double>(to_ - from_);
  }

 private:
  Autopilot pilot_;
  Side side_;
  std::int64_t from_, to_;
  Clock::time_point resumed_;
  Clock::duration spent_{};
  bool done_ = false;
};

// Twenty seconds into the climb, for ten seconds: hands on the rock, jumps and grabs.
void BM_ClimbPhysicsPair(benchmark::State& state) {
  const auto side = static_cast<Side>(state.range(1));
  for (auto _ : state) {
    TimedPilot pilot(side, 600, 300);
    ClimbSessionResult r = RunClimbSession({.rockID = static_cast<int>(state.range(0)),
                                            .seed = 1,
                                            .scenes = RegisterGameScenes,
                                            .driver = &pilot,
                                            .timeLimit = 60,
                                            .settleSeconds = 0});
    if (!r.ok) return state.SkipWithError(r.error.c_str());
    state.SetIterationTime(pilot.SecondsPerFrame());
  }
}
BENCHMARK(BM_ClimbPhysicsPair)
    ->ArgNames({"rock", "side"})
    ->ArgsProduct({{0, 6}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crux
