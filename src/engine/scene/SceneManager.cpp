/*
 * Loads scenes by name through registered builders and swaps them in at frame boundaries. A
 * request only joins a queue; ProcessFrameBoundary later builds the scene at its head, unloads the
 * running one and activates the new one. The AsyncOperation is shared with the requester: it
 * carries the permission to activate inwards, and progress, failure and completion outwards.
 * Beside the active scene stands a persistent one, running from construction on, which takes the
 * objects that are to outlive a scene change.
 */
#include "platform/SceneManager.h"

#include <string>

#include "engine/scene/ObjectLife.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace crux {

namespace {
constexpr const char* kPersistentName = "DontDestroyOnLoad";
}  // namespace

// NewScene reads engine_, so engine_ has to be declared before persistent_ in the class.
SceneManager::SceneManager(Engine& engine) : engine_(engine), persistent_(NewScene(kPersistentName)) {
  ObjectLife::SetRunning(*persistent_);
}

SceneManager::~SceneManager() { UnloadAll(); }

std::unique_ptr<Scene> SceneManager::NewScene(std::string name) {
  return std::unique_ptr<Scene>(new Scene(engine_, std::move(name)));
}

// A second registration under the same name replaces the first, also for a load that is queued but
// not yet built, because the builder is looked up when building starts.
void SceneManager::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = std::string(name);
  // Refusing unknown names here lets ProcessFrameBoundary use its builder lookup without a check.
  // The operation comes back already done, so a caller waiting on it does not wait forever.
  if (!IsRegistered(name)) {
    log::Error("Scene '" + std::string(name) + "' is not registered; nothing loaded");
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  queue_.push_back(Pending{op, nullptr});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::ReloadActiveScene() {
  if (!active_) {
    log::Error("No scene is running to be loaded again");
    auto op = std::make_shared<AsyncOperation>();
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  return LoadSceneAsync(active_->name());
}

// Returns true only when a scene was activated during this call.
bool SceneManager::ProcessFrameBoundary() {
  bool activated = false;
  while (!queue_.empty()) {
    Pending& head = queue_.front();
    if (!head.scene) {
      head.scene = NewScene(head.op->sceneName_);
      // Copy the builder: a builder may register scenes itself.
      SceneBuilder build = builders_.find(head.op->sceneName_)->second;
      build(*head.scene);
      // The builder itself counts as the first step, which also keeps the divisor of the progress
      // below above zero.
      head.stepsDone = 1;
    } else if (!head.op->allowSceneActivation) {
      // One step a boundary while held back: the running scene draws in between.
      BuildStep(head);
    }
    // Read again because the builder or step that just ran may have changed the permission. Once
    // it is given, all remaining steps run within this boundary.
    if (head.op->allowSceneActivation)
      while (BuildStep(head)) {
      }
    // With the builder and two of four later steps done, this is 3 / (3 + 2) = 0.6 of
    // kSceneBuiltProgress. The value can fall when a step queues more steps: if the next one adds
    // two, it becomes 4 / 7.
    head.op->progress_ = kSceneBuiltProgress * static_cast<float>(head.stepsDone) /
                         static_cast<float>(head.stepsDone + head.scene->laterSteps_.size());
    if (!head.op->allowSceneActivation) {
      // Held back with nobody left holding the operation (its requester went with its scene):
      // nothing can ever release it, and it would hold back every later load for good.
      if (head.op.use_count() > 1) break;
      log::Warning("Scene '" + head.op->sceneName_ + "' was held back and abandoned; dropped");
      // Moved out first, because the pop destroys the element that head refers to.
      Pending dropped = std::move(head);
      queue_.pop_front();
      // The systems are not told, as they never got OnSceneLoaded for this scene.
      ObjectLife::Unload(*dropped.scene);
      dropped.op->failed_ = true;
      dropped.op->done_ = true;
      continue;
    }
    Pending next = std::move(head);
    queue_.pop_front();
    // The old scene is gone before the new one starts. The move empties active_, so while the
    // unload runs there is no active scene and ReloadActiveScene reports a failure.
    if (active_) Unload(std::move(active_));
    active_ = std::move(next.scene);
    Scene::ContentsChanged();
    Activate(*active_);
    // Set after Activate, so whoever sees the operation done finds the scene already running.
    next.op->progress_ = 1;
    next.op->done_ = true;
    // One scene change per boundary, so that every activated scene gets its first frame.
    activated = true;
    break;
  }
  return activated;
}

bool SceneManager::BuildStep(Pending& head) {
  if (head.scene->laterSteps_.empty()) return false;
  // Taken off the queue before it runs, since the step may call BuildLater and push to the same
  // queue.
  std::function<void(Scene&)> step = std::move(head.scene->laterSteps_.front());
  head.scene->laterSteps_.pop_front();
  step(*head.scene);
  ++head.stepsDone;
  return true;
}

void SceneManager::Activate(Scene& scene) {
  // Objects the builder asked to keep start with the scene's own, in one creation pass.
  std::vector<GameObject*> kept = ObjectLife::MoveKeptObjects(scene, *persistent_);
  // The kept objects have left the scene by now, so AllComponents below does not gather them a
  // second time.
  ObjectLife::SetRunning(scene);
  std::vector<GameObject*> keptTrees;
  // Whole subtrees are gathered, so the children of a kept object are refreshed along with it.
  for (GameObject* o : kept) ObjectLife::Subtree(*o, keptTrees);
  std::vector<Component*> components;
  ObjectLife::ComponentsOf(keptTrees, components);
  ObjectLife::AllComponents(scene, components);
  ObjectLife::Refresh(components);
  for (const auto& s : engine_.systems()) s->OnSceneLoaded(scene);
}

void SceneManager::Unload(std::unique_ptr<Scene> scene) {
  // The systems hear of it first, while the scene's objects are still there to be looked at.
  for (const auto& s : engine_.systems()) s->OnSceneUnload(*scene);
  ObjectLife::Unload(*scene);
  scene.reset();
}

// The active scene goes first, then those waiting in the queue, and the persistent one last. A
// queued load whose building has not begun has no scene to unload.
void SceneManager::UnloadAll() {
  if (active_) Unload(std::move(active_));
  while (!queue_.empty()) {
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    if (p.scene) ObjectLife::Unload(*p.scene);
  }
  if (persistent_ && persistent_->isRunning()) {
    for (const auto& s : engine_.systems()) s->OnSceneUnload(*persistent_);
    ObjectLife::Unload(*persistent_);
  }
}

}  // namespace crux
