/*
 * Derives world poses from local ones by walking the parent links on each call; no world value is
 * stored, so a moved parent shows at once in its children. The world setters convert into the
 * parent's space and hand over to the local setters. SetParent keeps the parent pointer and the
 * parent's child list in step, then refreshes the subtree's active state.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/ObjectLife.h"
#include "platform/GameObject.h"

namespace crux {

namespace {
// An axis scaled to zero has no inverse; zero keeps infinities and NaN out of the results.
float SafeInverse(float v) { return v != 0 ? 1.0f / v : 0.0f; }
}  // namespace

// Scale, then rotation, then offset, then the same in each parent. Unrotated at x = 10 with scale
// 2, local x = 3 becomes 16.
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 inParent = localPosition_ + localRotation_ * Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, starting from the root: 16 less 10 is 6, divided by scale 2
// gives 3 again.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 unrotated = Conjugate(localRotation_) * (inParent - localPosition_);
  return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
          unrotated.z * SafeInverse(localScale_.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplied axis by axis without regard to rotation, so it is only approximate where a rotated
// child sits under an uneven scale.
Vec3 Transform::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// The conjugate inverts a unit quaternion; normalising stops rounding errors from building up.
void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? Normalized(Conjugate(parent_->rotation()) * q) : q); }

// A change in an ancestor moves this transform too, so the highest number on the way up counts:
// own 3 under a parent's 8 gives 8.
std::uint64_t Transform::LastChange() const {
  std::uint64_t latest = 0;
  for (const Transform* t = this; t; t = t->parent_) latest = std::max(latest, t->changed_);
  return latest;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent) {
    // IsChildOf also holds for a transform and itself, so this refuses self-parenting as well.
    if (newParent->IsChildOf(*this)) throw std::logic_error("Transform::SetParent: would make a cycle");
    if (&newParent->gameObject().scene() != &gameObject().scene())
      throw std::logic_error("Transform::SetParent: the parent belongs to another scene");
    if (newParent->gameObject().destroyed()) throw std::logic_error("Transform::SetParent: the parent is destroyed");
  }
  // Read before parent_ changes, because afterwards these would be computed through the new
  // parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  // Needed even when no setter runs below: the local values stay, but the world pose changes with
  // the parent.
  Touch();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent_) {
      Vec3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 needs a local scale of 3; under 0 it becomes
      // 0.
      SetLocalScale({worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                     worldScale.z * SafeInverse(ps.z)});
    } else {
      SetLocalScale(worldScale);
    }
  }
  // Moving under an inactive parent (or out from under one) switches the subtree.
  ObjectLife::RefreshSubtree(gameObject());
}

// Looks at direct children only, and finds inactive ones too.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == childName) return c;
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace crux
