#pragma once
// The game's scenes by name: "MainMenu" and one climb scene per rock, "Rock1" .. "Rock7" (the
// rock's id + 1).

#include <string>

namespace crux {

class SceneManager;

inline constexpr const char* kMainMenuScene = "MainMenu";

// "Rock" followed by rockId + 1.
std::string RockSceneName(int rockId);
// Registers "MainMenu" and "Rock1" .. "Rock7".
void RegisterGameScenes(SceneManager& scenes);

}  // namespace crux
