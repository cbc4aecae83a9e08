#pragma once
// The game's scenes by name: "MainMenu" and one climb scene per rock, "Rock1" .. "Rock7" (the
// rock's id + 1).

#include <string>

namespace crux {

class SceneManager;

inline constexpr const char* kMainMenuScene = "MainMenu";

// "Rock" followed by rockId + 1.
std::string RockSceneName(int rockId);
// Registers "MainMenu" and "Rock1" .. "Rock7", each rock with its whole climb.
void RegisterGameScenes(SceneManager& scenes);
// "Rock1" .. "Rock7" as the bare rocks, without climber, record or HUD: for checks of the rocks
// alone, which must not touch the player's progress.
void RegisterRockScenes(SceneManager& scenes);

}  // namespace crux
