#include "app/StartLoading.h"

#include "engine/host/WindowHost.h"
#include "look/LoadingScreen.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace crux::app {

void BuildBehindLoadingScreen(engine::WindowHost& host, AsyncOperation& load) {
  SceneManager& scenes = host.engine().scenes();
  Scene& kept = scenes.persistentScene();
  const LoadingScreen screen = BuildLoadingScreen(kept);
  load.allowSceneActivation = false;
  host.DrawStill();
  log::Debug("start: the loading screen is shown");
  auto built = [&load] { return load.isDone() || load.progress() >= kSceneBuiltProgress; };
  while (!built()) {
    const float before = load.progress();
    scenes.ProcessFrameBoundary();
    if (built()) break;
    // A builder that stopped taking steps is left to the frames: no picture would change.
    if (load.progress() <= before) break;
    screen.Show(load.progress() / kSceneBuiltProgress);
    host.DrawStill();
  }
  // The scene's first frame activates it; the loading screen must not draw over it.
  load.allowSceneActivation = true;
  screen.Close(kept);
}

}  // namespace crux::app
