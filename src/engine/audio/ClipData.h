#pragma once
// The decoded form of a clip: 16-bit samples at the mixer's rate, mono or stereo, interleaved.
// Half the memory of float, and as much as the game's recordings hold; the mixer scales them as
// it mixes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace crux {

// A stored sample times this is its level, full scale at 1.
inline constexpr float kClipSampleScale = 1.0f / 32768.0f;

struct AudioClipData {
  std::string name;
  int channels = 1;  // 1 or 2
  std::vector<std::int16_t> samples;

  int Frames() const { return static_cast<int>(samples.size()) / channels; }
  float Sample(std::size_t i) const { return static_cast<float>(samples[i]) * kClipSampleScale; }
};

}  // namespace crux

namespace crux::engine::audio {

// Every clip is converted to this rate when it is made, so voices never resample on the
// audio thread unless their source's pitch asks for it.
inline constexpr int kMixRate = 48000;
// The mixer always produces interleaved stereo float frames.
inline constexpr int kMixChannels = 2;

}  // namespace crux::engine::audio
