#pragma once
// Where a scene object is: local position, rotation and scale relative to its parent, and the
// parent/children hierarchy. Every GameObject has exactly one Transform, made and destroyed with
// it. World values are worked out from the parents on every read, so they are never stale.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/Math.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "platform/Ref.h"

namespace crux {

class GameObject;

class Transform final : public Object {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    Touch();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
  }

  Vec3 position() const;
  Quat rotation() const;
  // World scale, exact without rotated non-uniform parents.
  Vec3 lossyScale() const;
  // Keeps the object under its parent: the local values change so that the world value is `p`.
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

  Transform* parent() const { return parent_; }
  // Moves the object under `newParent` (nullptr: to the top of its scene). With worldPositionStays
  // the object keeps its place in the world; without, it keeps its local values. Both must be in
  // the same scene; parenting under one's own descendant is a programming error.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t i) const { return *children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by object name, or nullptr.
  Transform* Find(std::string_view childName) const;
  Transform& root();
  bool IsChildOf(const Transform& other) const;  // true for itself too

  // When the world pose last changed, on a clock shared by every transform: the latest change of
  // this one or of any parent. Whoever keeps a copy of a world pose notes ChangeClock() when it
  // reads it; a later LastChange() than that means the pose may differ.
  std::uint64_t LastChange() const;
  static std::uint64_t ChangeClock() { return clock_.load(std::memory_order_relaxed); }

 private:
  friend class GameObject;
  friend class ObjectLife;
  friend class Scene;
  explicit Transform(GameObject& owner) : owner_(&owner) { Touch(); }
  void Touch() { changed_ = clock_.fetch_add(1, std::memory_order_relaxed) + 1; }

  inline static std::atomic<std::uint64_t> clock_{0};

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t changed_ = 0;
};

}  // namespace crux
