// Questions asked of the world between steps: where a segment first meets a collider.

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace crux::physics {
namespace {

// The nearest hit, seeing only solid bodies on the asked layers. Bullet's own group filter would
// also let a body's mask veto the ray, which is not what a layer mask means here.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layers)
      : ClosestRayResultCallback(from, to), layers_(layers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers_) != 0;
  }

 private:
  std::uint32_t layers_;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 from, Vec3 to, std::uint32_t layerMask) const {
  if (from == to || layerMask == 0) return std::nullopt;
  LayerRayCallback callback(ToBt(from), ToBt(to), layerMask);
  impl_->world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
  if (!callback.hasHit() || !callback.m_collisionObject) return std::nullopt;
  const btCollisionObject& object = *callback.m_collisionObject;
  const BodyId id{static_cast<std::uint32_t>(object.getUserIndex()), static_cast<std::uint32_t>(object.getUserIndex2())};
  const BodyRecord* record = impl_->Body(id);
  if (!record) return std::nullopt;
  return RayHit{.point = FromBt(callback.m_hitPointWorld),
                .normal = FromBt(callback.m_hitNormalWorld.normalized()),
                .body = id,
                .userData = record->userData,
                .fraction = static_cast<float>(callback.m_closestHitFraction)};
}

}  // namespace crux::physics

namespace crux::engine {

std::optional<PhysicsSystem::RayHit> PhysicsSystem::Raycast(Vec3 from, Vec3 to, std::uint32_t layerMask) {
  // Colliders added since the last step are built first, so a query never misses them.
  Sync();
  const std::optional<physics::RayHit> hit = world_.Raycast(from, to, layerMask);
  if (!hit) return std::nullopt;
  const BodyLink* link = Find(hit->userData);
  GameObject* object = link ? link->object.Get() : nullptr;
  if (!object) return std::nullopt;
  return RayHit{.point = hit->point, .normal = hit->normal, .gameObject = object, .collider = FirstCollider(*link)};
}

}  // namespace crux::engine
