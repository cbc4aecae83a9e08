#pragma once
// The decoded form of a clip: float samples at the mixer's rate, mono or stereo, interleaved.

#include <string>
#include <vector>

#include "platform/Audio.h"

namespace crux {

struct AudioClipData {
  std::string name;
  int channels = 1;  // 1 or 2
  std::vector<float> samples;

  int Frames() const { return static_cast<int>(samples.size()) / channels; }
};

}  // namespace crux

namespace crux::engine::audio {

// Every clip is converted to this rate when it is made, so voices never resample on the
// audio thread unless their source's pitch asks for it.
inline constexpr int kMixRate = 48000;
// The mixer always produces interleaved stereo float frames.
inline constexpr int kMixChannels = 2;

}  // namespace crux::engine::audio
