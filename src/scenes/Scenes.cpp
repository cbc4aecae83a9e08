/*
 * Gives the scene manager a builder for each scene name, either the menu and the full climbs or
 * the bare rocks.
 */
#include "scenes/Scenes.h"

#include "menu/MenuScene.h"
#include "platform/SceneManager.h"
#include "climb/ClimbScene.h"
#include "rock/RockScene.h"

namespace crux {

std::string RockSceneName(int rockId) { return "Rock" + std::to_string(rockId + 1); }

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register(kMainMenuScene, [](Scene& scene) { BuildMainMenuScene(scene); });
  // The id is captured by value, so the builder does not depend on the loop variable.
  for (int id = 0; id < kRockFileCount; ++id)
    scenes.Register(RockSceneName(id), [id](Scene& scene) { BuildClimbSceneInSteps(scene, id); });
}

void RegisterRockScenes(SceneManager& scenes) {
  for (int id = 0; id < kRockFileCount; ++id)
    scenes.Register(RockSceneName(id), [id](Scene& scene) { BuildRockSceneFromFile(scene, id); });
}

}  // namespace crux
