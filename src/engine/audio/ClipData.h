#pragma once
// The decoded form of a clip: 16-bit samples at the clip's own rate (never above the mixer's),
// mono or stereo, interleaved. Half the memory of float, and as much as the game's recordings
// hold; the mixer scales them, and steps through slower recordings, as it mixes. A 22.05 kHz
// recording kept at its rate takes less than half of what a 48 kHz copy of it would.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace crux::engine::audio {

// The rate the mixer produces, and the highest a clip is kept at: faster recordings are
// converted down to it when they are made.
inline constexpr int kMixRate = 48000;
// The mixer always produces interleaved stereo float frames.
inline constexpr int kMixChannels = 2;

}  // namespace crux::engine::audio

namespace crux {

// A stored sample times this is its level, full scale at 1.
inline constexpr float kClipSampleScale = 1.0f / 32768.0f;

struct AudioClipData {
  std::string name;
  int channels = 1;  // 1 or 2
  int rate = engine::audio::kMixRate;  // frames a second
  std::vector<std::int16_t> samples;

  int Frames() const { return static_cast<int>(samples.size()) / channels; }
  float Sample(std::size_t i) const { return static_cast<float>(samples[i]) * kClipSampleScale; }
};

}  // namespace crux
