#pragma once
// What the commands that show scenes (--screenshot, showcase) share: the language of the run and
// the scenes it can load.

#include <optional>
#include <string>

#include "locale/Lang.h"

namespace crux {
class Engine;
}

namespace crux::app {

// The language asked for (nothing when it is not a language code), else the stored one, else
// the game's first language. Nothing is stored.
std::optional<Lang> ChooseLanguage(const std::optional<std::string>& asked);
// Loads the descriptions, applies `lang`, registers the scenes and loads `sceneName`; false
// when no scene has that name.
bool PrepareScenes(Engine& engine, Lang lang, const std::string& sceneName);

}  // namespace crux::app
