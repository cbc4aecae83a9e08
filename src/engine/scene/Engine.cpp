/*
 * Gives game code its entry points for systems, lookups, destruction, scene-crossing objects and
 * copies. Lookups and creation start from the active scene, while destruction and moves are handed
 * to ObjectLife. Copying works in stages: objects, then components, then the references between
 * them, and hooks wait until the copy is whole.
 */
#include "platform/Engine.h"

#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/ObjectLife.h"

namespace crux {

Engine::Engine() : scenes_(*this) {}

// Unloads while the engine's members still exist, so code run by the unloading can still reach
// them.
Engine::~Engine() { scenes_.UnloadAll(); }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  if (!system) throw std::logic_error("AddSystem: no system");
  system->engine_ = this;
  systems_.push_back(std::move(system));
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  // The active scene wins: a tag present in both scenes yields its object, and the persistent
  // scene answers only when that finds none.
  if (Scene* s = scenes_.activeScene())
    if (GameObject* o = s->FindWithTag(tag)) return o;
  return scenes_.persistentScene().FindWithTag(tag);
}

GameObject* Engine::Find(std::string_view name) const {
  if (Scene* s = scenes_.activeScene())
    if (GameObject* o = s->Find(name)) return o;
  return scenes_.persistentScene().Find(name);
}

GameObject* Engine::mainCamera() const { return FindWithTag("MainCamera"); }

GameObject& Engine::CreateObject(ObjectDef def) {
  Scene* s = scenes_.activeScene();
  if (!s) throw std::logic_error("CreateObject: no scene is running");
  return s->CreateObject(std::move(def));
}

void Engine::Destroy(GameObject& object) { ObjectLife::DestroyObject(object); }

void Engine::Destroy(Component& component) { ObjectLife::DestroyComponent(component); }

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.destroyed()) return;
  Scene& persistent = scenes_.persistentScene();
  if (&object.scene() == &persistent) return;
  // Moves between scenes take a whole subtree from its root, so the object must leave its parent
  // first; otherwise parent and child would sit in different scenes.
  object.transform().SetParent(nullptr, true);
  // A builder's object moves when its scene starts, so that it is created along with the rest.
  if (!object.scene().isRunning()) {
    ObjectLife::MarkKeptAcrossLoads(object);
    return;
  }
  ObjectLife::MoveToScene(object, persistent);
}

namespace {

class CopyRemapper final : public RefVisitor {
 public:
  std::unordered_map<const Object*, Object*> map;

 protected:
  Object* Remap(Object* current) override {
    auto it = map.find(current);
    // A reference to something outside the template has no entry and keeps its old target, so copy
    // and template share it.
    return it == map.end() ? current : it->second;
  }
};

}  // namespace

GameObject& Engine::Instantiate(const GameObject& templ, Transform* parent) {
  if (templ.destroyed()) throw std::logic_error("Instantiate: the template is destroyed");
  Scene& scene = parent ? parent->gameObject().scene() : templ.scene();
  CopyRemapper remap;
  std::vector<Component*> copies;
  std::vector<GameObject*> copiedObjects;

  // Objects first (parents before children), then components, so that every Ref target exists
  // before any Ref is remapped.
  struct Pair {
    const GameObject* from;
    GameObject* to;
  };
  std::vector<Pair> pairs;
  auto copyTree = [&](auto& self, const GameObject& from, Transform* under) -> GameObject& {
    const Transform& ft = from.transform();
    GameObject& to = scene.CreateObject(ObjectDef{.name = from.name(),
                                                  .tag = from.tag(),
                                                  .layer = from.layer(),
                                                  .active = from.activeSelf(),
                                                  .parent = under,
                                                  .position = ft.localPosition(),
                                                  .rotation = ft.localRotation(),
                                                  .scale = ft.localScale()});
    remap.map[&from] = &to;
    remap.map[&ft] = &to.transform();
    pairs.push_back({&from, &to});
    copiedObjects.push_back(&to);
    // The copies grow under a separate root, so the child list walked here does not change, even
    // when `parent` lies inside the template.
    for (Transform* child : ft.children()) self(self, child->gameObject(), &to.transform());
    return to;
  };
  // The copy is built outside any parent first so that no hook runs before it is complete.
  GameObject& root = copyTree(copyTree, templ, nullptr);
  root.SetName(templ.name() + "(Clone)");

  for (const Pair& p : pairs) {
    for (Component* c : p.from->components()) {
      // Attached without waking, since its references still point into the template.
      Component* copy = ObjectLife::CloneComponent(*c, *p.to);
      remap.map[c] = copy;
      copies.push_back(copy);
    }
  }
  // Needs a pass of its own: a component may refer to one that is cloned after it.
  for (Component* c : copies) c->VisitRefs(remap);

  if (parent) {
    // Local values as in the template, under the new parent. Placed without running hooks yet.
    root.transform().SetParent(parent, false);
  } else {
    ObjectLife::Refresh(copies);
  }
  return root;
}

Component* ObjectLife::CloneComponent(const Component& c, GameObject& into) {
  std::unique_ptr<Component> copy = c.Clone();
  const Component* made = copy.get();
  // Catches a type that inherits Clone from its base: the copy would be a base object without the
  // derived part.
  if (!made || typeid(*made) != typeid(c))
    throw std::logic_error("Instantiate: a component's Clone did not return a copy of its own type");
  Component* raw = copy.get();
  into.Attach(std::move(copy), /*wake=*/false);
  return raw;
}

}  // namespace crux
