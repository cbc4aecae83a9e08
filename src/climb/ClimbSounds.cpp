/*
 * Reads a JSON object of file-name lists into named clip arrays. Loading everything is loading
 * with an empty filter: the list's text is read from the content folder and handed to the parser,
 * and the two lookups serve the result. A fault costs only what it touches: an unreadable list
 * gives no arrays, while a bad array or entry is skipped and the rest still loads.
 */
#include "climb/ClimbSounds.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"

namespace crux {

std::vector<AudioClip> ClimbSounds::Clips(std::string_view name) const {
  auto it = arrays.find(name);
  return it == arrays.end() ? std::vector<AudioClip>{} : it->second;
}

AudioClip ClimbSounds::Clip(std::string_view name) const {
  auto it = arrays.find(name);
  return it == arrays.end() || it->second.empty() ? AudioClip{} : it->second.front();
}

ClimbSounds ParseClimbSounds(std::string_view text, std::string_view source, const std::string& folder,
                             std::span<const std::string_view> only) {
  ClimbSounds sounds;
  // Arrays may share files (the pebbles fall as dropped stones and as stone drops): each file is
  // decoded once and its clip shared.
  std::map<std::string, AudioClip, std::less<>> decoded;
  // The false turns parse exceptions off: broken text comes back as a discarded value, which is
  // not an object, so the check below catches it too.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    log::Error(std::string(source) + ": not a JSON object of clip arrays; the climb plays silent");
    return sounds;
  }
  for (const auto& [name, files] : doc.items()) {
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    if (!files.is_array()) {
      log::Error(std::string(source) + ": \"" + name + "\" is not a list of files; left out");
      continue;
    }
    // Made before its entries are checked, so a listed array can exist and be empty; Clip has to
    // test for that before taking the front.
    std::vector<AudioClip>& clips = sounds.arrays[name];
    for (const auto& file : files) {
      // A name that is not a plain file in the folder would reach outside it, or name the folder.
      const std::string entry = file.is_string() ? file.get<std::string>() : std::string();
      if (entry.empty() || entry == "." || entry == ".." || entry.find('/') != std::string::npos) {
        log::Error(std::string(source) + ": \"" + name + "\" holds an entry that is not a file name; left out");
        continue;
      }
      // A file met again finds its earlier clip and fresh is false, so even a load that failed is
      // not tried twice.
      auto [known, fresh] = decoded.try_emplace(entry);
      if (fresh) known->second = AudioClip::Load(folder + "/" + entry);
      clips.push_back(known->second);
    }
  }
  return sounds;
}

ClimbSounds LoadClimbSounds() { return LoadClimbSoundArrays({}); }

ClimbSounds LoadClimbSoundArrays(std::span<const std::string_view> only) {
  const std::string folder = files::ContentPath() + "/sounds";
  const std::string path = folder + "/sounds.json";
  const std::optional<std::string> text = files::ReadText(path);
  if (!text) {
    log::Error(path + ": cannot be read; the climb plays silent");
    return {};
  }
  return ParseClimbSounds(*text, path, folder, only);
}

}  // namespace crux
