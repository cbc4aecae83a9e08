/*
 * Decides when component hooks run and when objects, components and coroutines end. Refresh
 * compares flags such as `awoken_` and `onEnabled_` with the state of the object and scene and
 * calls the hooks that close the gap. Destruction only flags things and clears their anchors;
 * memory goes later, in Collect, so raw pointers in a walk stay readable while hooks run. The
 * frame steps RunStarts, RunUpdates and ResumeWaits each walk a copy of the live component list,
 * and Resume drives a routine from one wait to the next.
 */
#include "engine/scene/ObjectLife.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/Engine.h"

namespace crux {

bool ObjectLife::ShouldBeAwake(const Component& c) {
  const GameObject* o = c.owner_;
  return !c.destroyed_ && o && !o->destroyed_ && o->scene_->isRunning() && o->activeInHierarchy();
}

void ObjectLife::Refresh(const std::vector<Component*>& components) {
  for (Component* c : components) {
    if (c->onEnabled_ && !ShouldBeEnabled(*c)) {
      // Cleared before the hook, so a nested Refresh started by OnDisable does not call it a
      // second time.
      c->onEnabled_ = false;
      c->OnDisable();
    }
  }
  // Switching an object off ends its components' coroutines; switching a component off does not.
  for (Component* c : components) {
    if (!c->routines_.empty() && !ShouldBeAwake(*c)) EndCoroutines(*c);
  }
  for (Component* c : components) {
    if (!c->awoken_ && ShouldBeAwake(*c)) {
      c->awoken_ = true;
      c->Awake();
    }
  }
  for (Component* c : components) {
    if (!c->onEnabled_ && ShouldBeEnabled(*c)) {
      c->onEnabled_ = true;
      c->OnEnable();
    }
  }
}

void ObjectLife::Subtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform_.children_) Subtree(child->gameObject(), out);
}

void ObjectLife::ComponentsOf(const std::vector<GameObject*>& objects, std::vector<Component*>& out) {
  for (GameObject* o : objects)
    for (const auto& c : o->components_)
      if (!c->destroyed_) out.push_back(c.get());
}

void ObjectLife::AllComponents(const Scene& scene, std::vector<Component*>& out) {
  for (const auto& o : scene.objects_) {
    if (o->destroyed_) continue;
    for (const auto& c : o->components_)
      if (!c->destroyed_) out.push_back(c.get());
  }
}

void ObjectLife::RefreshSubtree(GameObject& root) {
  std::vector<GameObject*> objects;
  Subtree(root, objects);
  std::vector<Component*> components;
  ComponentsOf(objects, components);
  Refresh(components);
}

void ObjectLife::EndCoroutine(detail::Routine& r) {
  if (r.ended) return;
  r.ended = true;
  // A routine that is running right now (it stopped itself, or destroyed its own component) loses
  // its frames when it next waits; see Resume.
  if (!r.running) r.DestroyFrames();
}

void ObjectLife::EndCoroutines(Component& c) {
  // By index: ending a frame runs destructors that might start something on this component.
  for (std::size_t i = 0; i < c.routines_.size(); ++i) EndCoroutine(*c.routines_[i]);
}

void ObjectLife::DisableThenDestroy(const std::vector<Component*>& components) {
  Scene::ContentsChanged();
  for (Component* c : components) {
    if (c->onEnabled_) {
      c->onEnabled_ = false;
      c->OnDisable();
    }
  }
  for (Component* c : components) {
    if (c->destroyed_) continue;
    // Set before OnDestroy, so destroying the same component again from inside the hook does
    // nothing.
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    EndCoroutines(*c);  // including any a hook has just started
    Kill(*c);
  }
}

void ObjectLife::DestroyComponent(Component& c) { DisableThenDestroy({&c}); }

void ObjectLife::DestroyObject(GameObject& object) {
  if (object.destroyed_) return;
  std::vector<GameObject*> objects;
  Subtree(object, objects);
  std::vector<Component*> components;
  ComponentsOf(objects, components);
  // Flagged before any hook, so a hook that attaches a component or destroys one of these objects
  // again finds them already gone: Attach throws and DestroyObject returns.
  for (GameObject* o : objects) o->destroyed_ = true;
  Scene::ContentsChanged();
  // Takes the subtree out of the parent's child list, which later subtree walks would otherwise
  // follow into destroyed objects.
  if (Transform* parent = object.transform_.parent_) {
    std::erase(parent->children_, &object.transform_);
    object.transform_.parent_ = nullptr;
  }
  DisableThenDestroy(components);
  for (GameObject* o : objects) {
    Kill(o->transform_);
    Kill(*o);
  }
}

void ObjectLife::SetRunning(Scene& scene) {
  scene.state_ = Scene::State::Running;
  Scene::ContentsChanged();
}

void ObjectLife::Unload(Scene& scene) {
  std::vector<Component*> components;
  AllComponents(scene, components);
  for (Component* c : components) EndCoroutines(*c);
  scene.state_ = Scene::State::Unloaded;
  Scene::ContentsChanged();
  DisableThenDestroy(components);
  for (const auto& o : scene.objects_) {
    o->destroyed_ = true;
    Kill(o->transform_);
    Kill(*o);
  }
}

// Frees memory, so it must not run while a hook or a frame step still holds raw pointers. An ended
// routine that is still running keeps its entry, because Resume touches it after the frame
// returns.
void ObjectLife::Collect(Scene& scene) {
  std::erase_if(scene.objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
  for (const auto& o : scene.objects_) {
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    for (const auto& c : o->components_)
      std::erase_if(c->routines_, [](const std::unique_ptr<detail::Routine>& r) { return r->ended && !r->running; });
  }
}

void ObjectLife::MoveToScene(GameObject& root, Scene& to) {
  Scene& from = *root.scene_;
  if (&from == &to) return;
  std::vector<GameObject*> objects;
  Subtree(root, objects);
  // Keep creation order on both sides.
  auto moving = [&](const std::unique_ptr<GameObject>& o) {
    return std::find(objects.begin(), objects.end(), o.get()) != objects.end();
  };
  // Moved entries leave null pointers behind, which keeps this loop's iteration intact; the sweep
  // below removes them.
  for (auto& o : from.objects_)
    if (moving(o)) to.objects_.push_back(std::move(o));
  std::erase_if(from.objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (GameObject* o : objects) o->scene_ = &to;
  Scene::ContentsChanged();
}

std::vector<GameObject*> ObjectLife::MoveKeptObjects(Scene& from, Scene& to) {
  std::vector<GameObject*> kept;
  for (const auto& o : from.objects_)
    if (o->keepAcrossLoads_ && !o->destroyed_ && !o->transform_.parent_) kept.push_back(o.get());
  for (GameObject* o : kept) {
    o->keepAcrossLoads_ = false;
    MoveToScene(*o, to);
  }
  return kept;
}

const std::vector<Component*>& ObjectLife::LiveComponents(Engine& engine) {
  // Gathered again only when the scenes' contents changed: the frame's start, update and wait
  // steps each walk every component, most frames with nothing made or destroyed. Destroyed ones
  // stay listed until the next change is seen, so every use checks them.
  struct Kept {
    const Engine* engine = nullptr;
    std::uint64_t version = 0;
    std::vector<Component*> components;
  };
  thread_local Kept kept;
  const std::uint64_t version = Scene::ContentsVersion();
  // The version belongs to Scene as a whole, not to one engine, so the engine is part of the key.
  // Destruction also changes the version, so later calls drop pointers that Collect may free.
  if (kept.engine != &engine || kept.version != version) {
    kept.engine = &engine;
    kept.version = version;
    kept.components.clear();
    if (Scene* s = engine.scenes().activeScene()) AllComponents(*s, kept.components);
    AllComponents(engine.scenes().persistentScene(), kept.components);
  }
  return kept.components;
}

void ObjectLife::RunStarts(Engine& engine) {
  // A snapshot: a Start may make or destroy components.
  const std::vector<Component*> components = LiveComponents(engine);
  for (Component* c : components) {
    // A component that is switched off is passed over and gets its Start in the first step that
    // finds it enabled.
    if (!c->started_ && c->onEnabled_ && !c->destroyed_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void ObjectLife::RunUpdates(Engine& engine) {
  const std::vector<Component*> components = LiveComponents(engine);
  // Needs `started_`, so a component enabled after the last RunStarts waits for the next one
  // before it updates.
  for (Component* c : components)
    if (c->started_ && c->onEnabled_ && !c->destroyed_) c->Update();
}

void ObjectLife::Resume(detail::Routine& r) {
  std::coroutine_handle<> leaf = r.leaf;
  // Emptied before resuming, since the next wait stores a new leaf while resume() is still on the
  // stack.
  r.leaf = {};
  r.wait = detail::WaitKind::None;
  r.running = true;
  leaf.resume();
  r.running = false;
  if (r.finished() || r.ended) {
    std::exception_ptr escaped = r.finished() ? r.exception() : nullptr;
    r.ended = true;
    r.DestroyFrames();
    // Thrown last, after the routine is marked ended and its frames are gone, so a failed routine
    // is not resumed again.
    if (escaped) std::rethrow_exception(escaped);
  }
}

void ObjectLife::ResumeWaits(Engine& engine, WaitStep step) {
  const std::vector<Component*> components = LiveComponents(engine);
  const std::int64_t frame = engine.time().frameCount();
  const double now = engine.time().timeAsDouble();
  // Waits begun during this step (a resumed coroutine waiting again) belong to a later one.
  const std::uint64_t lastTicket = engine.NextWaitTicket();
  for (Component* c : components) {
    // By index, because a resumed coroutine may start another on this component and make the
    // vector reallocate.
    for (std::size_t i = 0; i < c->routines_.size(); ++i) {
      detail::Routine& r = *c->routines_[i];
      if (r.ended || r.running || r.ticket > lastTicket) continue;
      bool due = false;
      switch (r.wait) {
        case detail::WaitKind::Seconds:
          // The frame test makes even a zero wait take a frame: begun in frame 10, it resumes in
          // frame 11 at the earliest.
          due = step == WaitStep::Timed && r.frame < frame && now >= r.resumeAt;
          break;
        case detail::WaitKind::NextFrame:
          due = step == WaitStep::Timed && r.frame < frame;
          break;
        case detail::WaitKind::EndOfFrame:
          // No frame test here; the ticket check above keeps a coroutine started during this step
          // from being resumed in the same step.
          due = step == WaitStep::EndOfFrame;
          break;
        case detail::WaitKind::None:
          break;
      }
      if (due) Resume(r);
    }
  }
}

}  // namespace crux
