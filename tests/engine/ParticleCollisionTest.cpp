// Particles striking the physics world's colliders: where they strike, who hears it, what the
// strike does to the particle, and which colliders are seen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ParticleTestKit.h"
#include "platform/Physics.h"

namespace crux::testing {
namespace {

// Writes down the particle strikes its object hears and, on an emitter, reads their events.
class StrikeListener : public Behaviour<StrikeListener> {
 public:
  // Both lists grow over the whole test and are not cleared between frames.
  std::vector<std::string> heard;
  std::vector<ParticleCollisionEvent> events;
  std::function<void(StrikeListener&, GameObject&)> onStrike;

 protected:
  void OnParticleCollision(GameObject& other) override {
    heard.push_back(other.name());
    // Found only when the listener sits on an emitter; on a struck object just the name is noted.
    // The events are copied during the callback because a report is gone by a later frame.
    if (auto* system = GetComponent<ParticleSystem>()) {
      std::vector<ParticleCollisionEvent> now;
      system->GetCollisionEvents(other, now);
      events.insert(events.end(), now.begin(), now.end());
    }
    // Comes last so that the handler finds this strike already in events, and because the handler
    // may destroy this very object, after which no member should be touched.
    if (onStrike) onStrike(*this, other);
  }
};

// A 4 x 1 x 4 slab whose top face is at y = 0.5.
GameObject& Slab(Scene& s, int layer = kRockLayer) {
  GameObject& g = s.CreateObject(ObjectDef{.name = "Slab", .layer = layer});
  g.AddComponent<BoxCollider>().SetSize({4, 1, 4});
  return g;
}

// The emitter stands at y = 5, but the tests give each particle its own position, and those are
// compared directly with the slab's face at y = 0.5.
ParticleSystem& CollidingEmitter(Scene& s) {
  ParticleSystem& p = QuietEmitter(s, {0, 5, 0});
  p.collision.enabled = true;
  p.main.gravityModifier = 1;
  return p;
}

TEST(ParticleCollision, AFallingParticleStrikesTheTopFaceOnceAndBothSidesHearIt) {
  ParticleWorld w;
  ParticleSystem* emitter = nullptr;
  ParticleSystem* debris = nullptr;
  StrikeListener* struck = nullptr;
  StrikeListener* own = nullptr;
  w.Load([&](Scene& s) {
    struck = &Slab(s).AddComponent<StrikeListener>();
    emitter = &CollidingEmitter(s);
    // The loss is a share of the start lifetime, so 1 takes all of it whatever the particle had
    // left.
    emitter->collision.lifetimeLoss = 1;  // dies at its first strike
    own = &emitter->gameObject().AddComponent<StrikeListener>();
    debris = &QuietEmitter(s, {}, "Debris");
  });
  // What the game's strike handler does: debris where each particle struck.
  own->onStrike = [&](StrikeListener& self, GameObject&) {
    for (const ParticleCollisionEvent& e : self.events) debris->Emit({.position = e.intersection, .velocity = Vec3{}}, 3);
  };
  // A lifetime of 10 s far outlasts the 45 frames (1.5 s), so a count of 0 afterwards comes from
  // the strike and not from age.
  emitter->Emit({.position = Vec3{0.3f, 2, -0.7f}, .velocity = Vec3{}, .startLifetime = 10}, 1);
  w.Frames(45);

  EXPECT_EQ(emitter->particleCount(), 0);
  EXPECT_EQ(struck->heard, std::vector<std::string>{"Emitter"}) << "the struck object hears the emitter's object";
  EXPECT_EQ(own->heard, std::vector<std::string>{"Slab"}) << "the emitter hears the struck object";
  ASSERT_EQ(own->events.size(), 1u);
  const ParticleCollisionEvent& e = own->events[0];
  EXPECT_NEAR(e.intersection.x, 0.3f, 1e-4f);
  EXPECT_NEAR(e.intersection.y, 0.5f, 1e-4f);
  EXPECT_NEAR(e.intersection.z, -0.7f, 1e-4f);
  EXPECT_NEAR(e.normal.y, 1, 1e-4f);
  EXPECT_LT(e.velocity.y, -4) << "about 0.64 s of fall";
  ASSERT_EQ(debris->particleCount(), 3);
  EXPECT_NEAR(debris->particles()[0].position.y, 0.5f, 1e-4f);

  std::vector<ParticleCollisionEvent> later;
  EXPECT_EQ(emitter->GetCollisionEvents(struck->gameObject(), later), 0) << "a report lasts one frame";
}

TEST(ParticleCollision, AStrikeBouncesDampensAndCostsLifetime) {
  ParticleWorld w;
  ParticleSystem* p = nullptr;
  w.Load([&](Scene& s) {
    Slab(s);
    p = &CollidingEmitter(s);
    // Without gravity the speed at the face is exactly the emitted one, which lets the results be
    // worked out by hand.
    p->main.gravityModifier = 0;
    p->collision.bounce = 0.5f;
    p->collision.dampen = 0.2f;
    p->collision.lifetimeLoss = 0.25f;
  });
  // 0.1 a frame downwards: through the face at y = 0.5 in the first frame, slanting along x.
  p->Emit({.position = Vec3{0, 0.55f, 0}, .velocity = Vec3{1, -3, 0}, .startLifetime = 10}, 1);
  w.Frames(1);
  ASSERT_EQ(p->particleCount(), 1);
  const Particle& after = p->particles()[0];
  EXPECT_NEAR(after.velocity.x, 1 * 0.8f, 1e-4f) << "along the face: dampened only";
  // Dampen 0.2 keeps 0.8 of the speed and bounce 0.5 halves the part into the face: -3 turns into
  // 3 * 0.5 * 0.8 = 1.2 upwards.
  EXPECT_NEAR(after.velocity.y, 3 * 0.5f * 0.8f, 1e-4f) << "into the face: reflected, bounced, dampened";
  // The free path would end at 0.55 - 0.1 = 0.45, below the face; the particle is held at the
  // point of the strike instead.
  EXPECT_NEAR(after.position.y, 0.5f, 0.01f) << "waits at the face";
  // One frame of ageing plus a quarter of the start lifetime: 10 - 0.033 - 2.5 is about 7.467.
  EXPECT_NEAR(after.remainingLifetime, 10 - kFrame - 2.5f, 1e-4f);

  // Too slow after a strike: dies.
  p->collision.minKillSpeed = 5;
  // This one leaves its strike at 1.2, under the limit of 5. The first particle is slower than 5
  // too but survives, since the limit is applied at a strike and it is moving away from the face.
  p->Emit({.position = Vec3{1, 0.55f, 0}, .velocity = Vec3{0, -3, 0}, .startLifetime = 10}, 1);
  w.Frames(1);
  EXPECT_EQ(p->particleCount(), 1) << "the new one died at its strike";
}

TEST(ParticleCollision, OnlyColliderLayersInTheMaskAndSolidOnesAreStruck) {
  struct Case {
    const char* what;
    std::uint32_t mask;
    bool trigger;
    bool moving;  // on a kinematic Rigidbody rather than static
    bool struck;
  };
  const Case cases[] = {
      {"static on a masked layer", 1u << kRockLayer, false, false, true},
      {"body on a masked layer", 1u << kRockLayer, false, true, true},
      {"layer left out of the mask", ~(1u << kRockLayer), false, false, false},
      {"trigger", ~0u, true, false, false},
  };
  for (const Case& c : cases) {
    ParticleWorld w;
    ParticleSystem* p = nullptr;
    StrikeListener* struck = nullptr;
    w.Load([&](Scene& s) {
      GameObject& slab = Slab(s);
      // Kinematic, so the slab stays in place under gravity and the same heights hold for the
      // static and the moving case.
      if (c.moving) slab.AddComponent<Rigidbody>().SetIsKinematic(true);
      slab.GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
      struck = &slab.AddComponent<StrikeListener>();
      p = &CollidingEmitter(s);
      p->collision.collidesWith = c.mask;
    });
    p->Emit({.position = Vec3{0, 2, 0}, .velocity = Vec3{}, .startLifetime = 1}, 1);
    // 25 frames are about 0.83 s, less than the lifetime of 1 s, so the particle is still alive
    // when its height is read.
    w.Frames(25);
    ASSERT_EQ(p->particleCount(), 1) << c.what;
    const float y = p->particles()[0].position.y;
    if (c.struck) {
      // Asks for at least one strike, not an exact number, as a particle that bounces under
      // gravity can come down on the face again.
      EXPECT_EQ(struck->heard.size() > 0, true) << c.what;
      EXPECT_GT(y, 0.49f) << c.what << ": held above the face";
    } else {
      EXPECT_TRUE(struck->heard.empty()) << c.what;
      EXPECT_LT(y, 0) << c.what << ": fell through";
    }
  }
}

TEST(ParticleCollision, AHandlerMayDestroyBothSides) {
  ParticleWorld w;
  ParticleSystem* p = nullptr;
  StrikeListener* struck = nullptr;
  w.Load([&](Scene& s) {
    struck = &Slab(s).AddComponent<StrikeListener>();
    p = &CollidingEmitter(s);
  });
  Engine& engine = w.host.engine();
  int strikes = 0;
  struck->onStrike = [&](StrikeListener& self, GameObject& emitter) {
    ++strikes;
    engine.Destroy(emitter);
    engine.Destroy(self.gameObject());
  };
  // At speed 6 a particle covers 0.2 a frame, so all ten cross the face, 0.1 below them, in the
  // first frame. The handler must still run just once, because its first call destroys both
  // objects.
  p->Emit({.position = Vec3{0, 0.6f, 0}, .velocity = Vec3{0, -6, 0}, .startLifetime = 5}, 10);
  // The two further frames would show a strike delivered late. From here on p and struck may point
  // to destroyed components, so the checks use the counter and a search by name.
  w.Frames(3);
  EXPECT_EQ(strikes, 1);
  EXPECT_EQ(engine.Find("Emitter"), nullptr);
}

}  // namespace
}  // namespace crux::testing
