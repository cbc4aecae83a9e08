/*
 * Keeps an object's own state, its list of components and the delivery of engine events to them. A
 * change of activity or a new component goes to ObjectLife::Refresh, which decides on the hooks;
 * events go through Send, which walks the live components. Destroyed components stay in the list
 * until they are collected, so readers filter them out.
 */
#include "platform/GameObject.h"

#include <stdexcept>

#include "engine/scene/ObjectLife.h"
#include "platform/Scene.h"

namespace crux {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::logic_error("GameObject::SetLayer: layers are 0..31");
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  // One inactive ancestor is enough to switch off the whole branch, whatever the flags below it
  // say.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  // Set before the refresh, which compares each component with the state it finds.
  activeSelf_ = active;
  ObjectLife::RefreshSubtree(*this);
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (!c->destroyed()) out.push_back(c.get());
  return out;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool wake) {
  if (destroyed_) throw std::logic_error("AddComponent: the object is destroyed");
  Component* c = component.get();
  // The owner must be known before Refresh, which treats a component without one as not awake.
  c->owner_ = this;
  components_.push_back(std::move(component));
  Scene::ContentsChanged();
  if (wake) ObjectLife::Refresh({c});
}

namespace {
// Notices go to a snapshot: a handler may add or destroy components.
template <class F>
void Send(GameObject& o, F&& call) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  for (Component* c : o.components()) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    call(*c);
  }
}
}  // namespace

// Hooks are protected; the GameObject delivers them on the systems' behalf.
#define CRUX_SEND(HOOK, ARG)                     \
  Send(*this, [&](Component& c) {                \
    if (!c.destroyed_ && c.awoken_) c.HOOK(ARG); \
  })

void GameObject::SendCollisionEnter(const Collision& collision) { CRUX_SEND(OnCollisionEnter, collision); }
void GameObject::SendCollisionExit(const Collision& collision) { CRUX_SEND(OnCollisionExit, collision); }
void GameObject::SendTriggerEnter(Collider& other) { CRUX_SEND(OnTriggerEnter, other); }
void GameObject::SendTriggerExit(Collider& other) { CRUX_SEND(OnTriggerExit, other); }
void GameObject::SendJointBreak(float breakForce) { CRUX_SEND(OnJointBreak, breakForce); }
void GameObject::SendParticleCollision(GameObject& other) { CRUX_SEND(OnParticleCollision, other); }
#undef CRUX_SEND

void GameObject::SendPostRender() {
  Send(*this, [](Component& c) {
    // Stricter than CRUX_SEND: collision and trigger hooks need only an awoken component, while
    // this one needs it enabled.
    if (c.onEnabled_ && !c.destroyed_) c.OnPostRender();
  });
}

}  // namespace crux
