/*
 * Holds a scene's game objects and answers lookups over them. Creating or destroying a scene, or
 * creating an object, raises one process-wide version number, so code that caches lists of
 * contents can tell when they are stale. Destroyed objects may still sit in the list for a while,
 * so the lookups, lists and count here skip them.
 */
#include "platform/Scene.h"

#include <atomic>
#include <stdexcept>

#include "engine/scene/ObjectLife.h"

namespace crux {

namespace {
// Shared by every engine of the process: one engine's change only makes another's lists be
// gathered again.
std::atomic<std::uint64_t> contentsVersion{1};
}  // namespace

std::uint64_t Scene::ContentsVersion() { return contentsVersion.load(std::memory_order_relaxed); }
void Scene::ContentsChanged() { contentsVersion.fetch_add(1, std::memory_order_relaxed); }

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) { ContentsChanged(); }

Scene::~Scene() { ContentsChanged(); }

// While the scene is being built the step joins a queue that SceneManager runs front to back; in
// any other state it runs before this call returns. An empty function is ignored, since calling
// one would throw.
void Scene::BuildLater(std::function<void(Scene&)> step) {
  if (!step) return;
  if (state_ == State::Building)
    laterSteps_.push_back(std::move(step));
  else
    step(*this);
}

GameObject& Scene::CreateObject(ObjectDef def) {
  // The checks come before anything is made, so a refused call leaves the scene, the parent and
  // the version as they were.
  if (state_ == State::Unloaded) throw std::logic_error("CreateObject: the scene '" + name_ + "' is unloaded");
  if (def.parent && &def.parent->gameObject().scene() != this)
    throw std::logic_error("CreateObject: the parent belongs to another scene");
  if (def.parent && def.parent->gameObject().destroyed())
    throw std::logic_error("CreateObject: the parent is destroyed");
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(def.name)));
  GameObject& o = *owned;
  o.SetTag(std::move(def.tag));
  o.SetLayer(def.layer);
  // Written straight into the fields: the pose in the definition is local to the parent, whereas
  // Transform::SetParent can keep a world pose.
  o.activeSelf_ = def.active;
  o.transform_.localPosition_ = def.position;
  o.transform_.localRotation_ = def.rotation;
  o.transform_.localScale_ = def.scale;
  if (def.parent) {
    // The link is stored on both sides, as world poses walk up parent_ and Transform::Find walks
    // children_.
    o.transform_.parent_ = def.parent;
    def.parent->children_.push_back(&o.transform_);
  }
  objects_.push_back(std::move(owned));
  ContentsChanged();
  return o;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  // An empty tag finds nothing, rather than the first object that has no tag.
  if (tag.empty()) return nullptr;
  for (const auto& o : objects_)
    if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

// Gives the first match in list order. Objects that are inactive, themselves or through a parent,
// are passed over, unlike in Transform::Find.
GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed() && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed() && !o->transform().parent()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::objects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed()) out.push_back(o.get());
  return out;
}

std::size_t Scene::objectCount() const {
  std::size_t n = 0;
  for (const auto& o : objects_)
    if (!o->destroyed()) ++n;
  return n;
}

}  // namespace crux
