#pragma once
// The clip arrays of content/sounds/sounds.json, loaded as clips by their array names
// ("jumps", "waterIn", "nature", ...).

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace crux {

struct ClimbSounds {
  std::map<std::string, std::vector<AudioClip>, std::less<>> arrays;
  // The array's clips; none for an array the file does not list.
  std::vector<AudioClip> Clips(std::string_view name) const;
  // Its first clip, or an empty one.
  AudioClip Clip(std::string_view name) const;
};

// Reads the list from its text; files are looked up in `folder`. A broken list logs one line
// naming `source` and gives no arrays; a missing or broken file gives an empty clip (logged by
// the clip loader), so a run plays on without that sound. With `only`, the other arrays are
// neither read nor decoded (the menu needs a few of the climb's sounds, not all of them).
ClimbSounds ParseClimbSounds(std::string_view text, std::string_view source, const std::string& folder,
                             std::span<const std::string_view> only = {});
// content/sounds/sounds.json
ClimbSounds LoadClimbSounds();
ClimbSounds LoadClimbSoundArrays(std::span<const std::string_view> only);

}  // namespace crux
