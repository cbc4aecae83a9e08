#pragma once
// `--ads on|off` (default on): whether the desktop's advert stand-in serves the game. Off, the
// engine has no Java bridge, and the game runs with adverts off, as after a failed SDK start.

#include <optional>
#include <string>

#include "ads/AdvertStandIn.h"
#include "app/Args.h"
#include "platform/Engine.h"

namespace crux::app {

// True or false as asked; nullopt for a value that is neither "on" nor "off".
inline std::optional<bool> TakeAdsOption(Args& args) {
  const std::optional<std::string> text = args.TakeOption("--ads");
  if (!text || *text == "on") return true;
  if (*text == "off") return false;
  return std::nullopt;
}

inline void InstallAdverts(Engine& engine, bool on) {
  if (on) engine.AddSystem<AdvertStandIn>();
}

}  // namespace crux::app
