// Contact and trigger events: after each step the touching pairs are gathered from Bullet's
// manifolds, keyed by body ids, and compared with the previous step's.

#include <algorithm>
#include <limits>

#include "engine/physics/PhysicsWorldImpl.h"

namespace crux::physics {
namespace {

// Bullet keeps points up to 2 cm apart. A pair begins touching when its closest point is within
// kTouch and stops when none is within kRelease, so a resting contact does not flicker.
constexpr float kTouch = 0.005f;
// A gap of 0.010 lies between the two limits: it keeps a pair that already touches but does not
// start a new one.
constexpr float kRelease = 0.015f;

// The body's id is carried in Bullet's two user indices, which are plain ints, hence the casts
// back to unsigned.
BodyId IdOf(const btCollisionObject* o) {
  return {static_cast<std::uint32_t>(o->getUserIndex()), static_cast<std::uint32_t>(o->getUserIndex2())};
}

// One manifold's share of a pair. Two bodies can have several manifolds, so these are grouped by
// pair before anything is decided.
struct Candidate {
  TouchPair pair;
  float closest = 0;
  int manifold = 0;
};

}  // namespace

// Works in three passes: collect a candidate per manifold, merge the candidates of each pair and
// apply the touch limits, then compare the result with `touching` to emit begin and end events.
void PhysicsWorld::Impl::UpdateContacts() {
  std::vector<Candidate> candidates;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    BodyId a = IdOf(m->getBody0()), b = IdOf(m->getBody1());
    const BodyRecord* ra = Body(a);
    const BodyRecord* rb = Body(b);
    // Later steps dereference the records of surviving pairs without checking, so pairs lacking
    // one must drop out here.
    if (!ra || !rb) continue;
    const bool trigger = ra->trigger || rb->trigger;
    // A kinematic rock resting in the static ground is no news: contacts need a body that forces
    // move. Bullet still builds those pairs' manifolds. A trigger reports whatever enters it.
    if (!trigger && ra->type != BodyType::Dynamic && rb->type != BodyType::Dynamic) continue;
    float closest = std::numeric_limits<float>::max();
    for (int k = 0; k < m->getNumContacts(); ++k) closest = std::min(closest, m->getContactPoint(k).getDistance());
    // The smaller id always comes first, so a pair has the same key whichever way round Bullet
    // holds it.
    if (b < a) std::swap(a, b);
    candidates.push_back({{a, b, trigger}, closest, i});
  }
  // Sorting by key puts a pair's manifolds side by side and leaves `now` sorted too. The manifold
  // index breaks ties so that the order is fully determined.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    return x.pair.Key() != y.pair.Key() ? x.pair.Key() < y.pair.Key() : x.manifold < y.manifold;
  });

  std::vector<TouchPair> now;
  std::vector<std::pair<std::size_t, std::size_t>> groups;  // candidate range of each pair in `now`
  for (std::size_t i = 0; i < candidates.size();) {
    std::size_t end = i;
    float closest = std::numeric_limits<float>::max();
    while (end < candidates.size() && candidates[end].pair.Key() == candidates[i].pair.Key()) {
      closest = std::min(closest, candidates[end].closest);
      ++end;
    }
    const TouchPair& pair = candidates[i].pair;
    // Needs `touching` sorted by key, which holds because it is the previous call's `now` and
    // EndContactsOf only erases from it.
    const bool was = std::binary_search(touching.begin(), touching.end(), pair,
                                        [](const TouchPair& x, const TouchPair& y) { return x.Key() < y.Key(); });
    if (closest < (was ? kRelease : kTouch)) {
      now.push_back(pair);
      groups.emplace_back(i, end);
    }
    i = end;
  }

  // Runs only for pairs new in this step, whose closest point is under kTouch. At least one point
  // therefore passes the kRelease filter below, and the normal gets set.
  const auto begin = [&](std::size_t index) {
    const TouchPair& pair = now[index];
    const BodyRecord& ra = *Body(pair.a);
    const BodyRecord& rb = *Body(pair.b);
    ContactEvent e;
    e.kind = pair.trigger ? ContactKind::TriggerEnter : ContactKind::Begin;
    e.a = pair.a;
    e.b = pair.b;
    e.userA = ra.userData;
    e.userB = rb.userData;
    e.layerA = ra.layer;
    e.layerB = rb.layer;
    float deepest = std::numeric_limits<float>::max();
    btVector3 deepestPoint(0, 0, 0);
    for (std::size_t c = groups[index].first; c < groups[index].second; ++c) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(candidates[c].manifold);
      // A manifold may hold the two bodies the other way round from the pair. Then the point is
      // taken from its A side and the normal negated, so points lie on pair.b and normals point
      // towards pair.a.
      const bool aFirst = IdOf(m->getBody0()) == pair.a;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() >= kRelease) continue;
        const btVector3 onB = aFirst ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
        const btVector3 normal = aFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        e.points.push_back({FromBt(onB), FromBt(normal), p.getDistance()});
        if (p.getDistance() < deepest) {
          deepest = p.getDistance();
          deepestPoint = onB;
          e.normal = FromBt(normal);
        }
      }
    }
    // Uses the recorded earlier velocities, since the step has already changed the bodies' own.
    // The cross product adds the motion that spin gives the deepest point.
    const auto pointVelocity = [&](const BodyRecord& r) {
      return r.linearBefore + r.angularBefore.cross(deepestPoint - r.body->getCenterOfMassPosition());
    };
    e.relativeVelocity = FromBt(pointVelocity(ra) - pointVelocity(rb));
    contactEvents.push_back(std::move(e));
  };
  const auto end = [&](const TouchPair& pair) { contactEvents.push_back(EndEvent(pair)); };

  // Walks both sorted lists together. With keys 1 and 2 before and 2 and 3 now, pair 1 ends, pair
  // 2 passes silently and pair 3 begins.
  std::size_t i = 0, j = 0;
  while (i < touching.size() || j < now.size()) {
    if (j == now.size() || (i < touching.size() && touching[i].Key() < now[j].Key())) {
      end(touching[i++]);
    } else if (i == touching.size() || now[j].Key() < touching[i].Key()) {
      begin(j++);
    } else {
      ++i;
      ++j;
    }
  }
  touching = std::move(now);
}

// A body that no longer has a record leaves its user data and layer at their defaults, so end a
// body's contacts before dropping its record.
ContactEvent PhysicsWorld::Impl::EndEvent(const TouchPair& pair) const {
  ContactEvent e;
  e.kind = pair.trigger ? ContactKind::TriggerExit : ContactKind::End;
  e.a = pair.a;
  e.b = pair.b;
  if (const BodyRecord* ra = Body(pair.a)) {
    e.userA = ra->userData;
    e.layerA = ra->layer;
  }
  if (const BodyRecord* rb = Body(pair.b)) {
    e.userB = rb->userData;
    e.layerB = rb->layer;
  }
  return e;
}

// Answers from the pairs of the latest update, without testing for contact anew. Trigger pairs do
// not count.
bool PhysicsWorld::TouchesLayer(BodyId id, int layer) const {
  for (const TouchPair& pair : impl_->touching) {
    if (pair.trigger || (pair.a != id && pair.b != id)) continue;
    if (const BodyRecord* other = impl_->Body(pair.a == id ? pair.b : pair.a); other && other->layer == layer) return true;
  }
  return false;
}

// Reports the ends at once and forgets the pairs, so the next update does not report them a second
// time.
void PhysicsWorld::Impl::EndContactsOf(BodyId body) {
  std::erase_if(touching, [&](const TouchPair& pair) {
    if (pair.a != body && pair.b != body) return false;
    contactEvents.push_back(EndEvent(pair));
    return true;
  });
}

}  // namespace crux::physics
