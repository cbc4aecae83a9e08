#pragma once
// `--ads on|off` (default on): whether the desktop's advert stand-in serves the game. Off, the
// engine has no Java bridge, and the game runs with adverts off, as after a failed SDK start.

#include <optional>
#include <string>

#include "ads/AdvertStandIn.h"
#include "app/Args.h"
#include "platform/Engine.h"

#ifdef __ANDROID__
#include "engine/java/JniBridge.h"
#include "platform/Log.h"
#endif

namespace crux::app {

// True or false as asked; nullopt for a value that is neither "on" nor "off".
inline std::optional<bool> TakeAdsOption(Args& args) {
  const std::optional<std::string> text = args.TakeOption("--ads");
  if (!text || *text == "on") return true;
  if (*text == "off") return false;
  return std::nullopt;
}

// The publisher's SDK where there is one (Android, through JNI), else the desktop's stand-in.
inline void InstallAdverts(Engine& engine, bool on) {
  if (!on) return;
#ifdef __ANDROID__
  std::string problem;
  if (auto bridge = engine::JniBridge::Create(&problem)) {
    engine.AddSystem(std::move(bridge));
  } else {
    log::Warning("adverts off: " + problem);
  }
#else
  engine.AddSystem<AdvertStandIn>();
#endif
}

}  // namespace crux::app
