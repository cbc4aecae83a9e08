#pragma once
// The ambient loop of the climb: wind over the rock and distant birds, stereo, seamless.

#include "Dsp.h"

namespace crux::sounds {

struct StereoBuffer {
  Buffer left, right;
};

// `seconds` long; its last sample runs on into its first.
StereoBuffer NatureLoop(double seconds);

}  // namespace crux::sounds
