#pragma once
// Scenes by name, each made by a builder function, and the loading of one scene in place of the
// running one.
//
// Loading, step by step (all at frame boundaries, on the main thread):
// 1. LoadSceneAsync(name) queues the load and returns at once (progress 0).
// 2. At the next frame boundary the builder fills a new scene that is not running: no hook of it
//    runs and no lookup finds it. Steps the builder left for later (Scene::BuildLater) run one
//    a boundary while the load is held back, all at once when it is not; progress() climbs with
//    them and is 0.9 once the scene is built.
// 3. At the first frame boundary where allowSceneActivation is true (the same boundary when it
//    was never held back) the running scene is unloaded and the new one activated:
//    a. engine systems hear OnSceneUnload(old);
//    b. every coroutine of the old scene's components ends (frames destroyed, none resumed);
//    c. OnDisable on every enabled component of the old scene, in creation order;
//    d. OnDestroy on every created component of the old scene, in creation order; its objects
//       are gone (Refs to them read as gone);
//    e. the new scene runs: every Awake, then every OnEnable; systems hear OnSceneLoaded(new);
//       isDone() is true and progress() 1. Start follows in the same frame's start step.
// Objects kept with DontDestroyOnLoad sit in a scene of their own that is never unloaded.
// Loads queue up in call order; a held-back load holds back those behind it. A held-back load
// whose operation nobody holds any more can never be released: it is dropped with a log line.
// An unknown name writes one log line and gives an operation that is done and failed; nothing
// else changes.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace crux {

class Engine;
class Scene;

class AsyncOperation {
 public:
  // False holds the built scene back; setting it true lets it run at the next frame boundary.
  bool allowSceneActivation = true;

  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // The scene name was not registered: done, and nothing was loaded.
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
};

// An operation's progress once its scene is built, before it activates.
inline constexpr float kSceneBuiltProgress = 0.9f;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Registers (or replaces) the builder of a scene name.
  void Register(std::string name, SceneBuilder builder);
  bool IsRegistered(std::string_view name) const;

  // The running scene, nullptr before the first load has activated.
  Scene* activeScene() const { return active_.get(); }
  // Home of the objects kept across loads; always running.
  Scene& persistentScene() const { return *persistent_; }

  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // The same with activation allowed: the scene replaces the running one at the next boundary.
  std::shared_ptr<AsyncOperation> LoadScene(std::string_view name) { return LoadSceneAsync(name); }
  // Loads the running scene again by its name (logged and failed when none runs).
  std::shared_ptr<AsyncOperation> ReloadActiveScene();
  // A load is queued or held back.
  bool loading() const { return !queue_.empty(); }

  // Frame loop: builds and activates what is due. Returns true when a scene was activated.
  bool ProcessFrameBoundary();
  // Unloads everything (engine shutdown and tests): the running scene, a scene held back, and the
  // persistent objects, in that order.
  void UnloadAll();

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;  // built, not yet running
    int stepsDone = 0;              // the builder and the later steps run so far
  };
  // Runs the head's next later step; false when none is left.
  bool BuildStep(Pending& head);
  std::unique_ptr<Scene> NewScene(std::string name);
  void Unload(std::unique_ptr<Scene> scene);
  void Activate(Scene& scene);

  Engine& engine_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::deque<Pending> queue_;
};

}  // namespace crux
