#pragma once
// The main menu scene: the first rock seen from its foot with a climber's ragdoll hanging on it,
// the menu's carrier (inactive, tagged "Loader", with the Loader and the advert bridge), the
// progress record, the sounds and mixers, and over it all the menu's canvas: the coin balance
// and free-coins timer, the main buttons, the settings, award, exit and records panels, the two
// rosters with their card templates and the loading screen, every control bound to MainMenu.
//
// Objects tests and tools find by name: "Main Camera" (MainMenu), "Loader", "XML", the panels
// "SettingsPanel", "AwardAsk", "ExitAsk", "RecordsPanel", "PeoplePanel", "RocksPanel",
// "LoadingPanel", and every button by its own name ("PlayButton", "SelectButton", ...).

namespace crux {

class Scene;
class MainMenu;

// Fills a scene being built; returns the menu's controller.
MainMenu& BuildMainMenuScene(Scene& scene);

}  // namespace crux
