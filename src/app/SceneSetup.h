#pragma once
// What the commands that show scenes (--screenshot, showcase) share: the language of the run and
// the scenes it can load.

#include <memory>
#include <optional>
#include <string>

#include "locale/Lang.h"

namespace crux {
class AsyncOperation;
class Engine;
}

namespace crux::app {

// The language asked for (nothing when it is not a language code), else the stored one, else
// the game's first language. Nothing is stored.
std::optional<Lang> ChooseLanguage(const std::optional<std::string>& asked);
// Loads the descriptions, applies `lang`, registers the scenes and loads `sceneName`: its load,
// or none when no scene has that name.
std::shared_ptr<AsyncOperation> PrepareScenes(Engine& engine, Lang lang, const std::string& sceneName);

}  // namespace crux::app
