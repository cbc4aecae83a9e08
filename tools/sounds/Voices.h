#pragma once
// The climbers' voices: jump grunts, fall cries and hit groans, made by a small formant
// synthesiser (a glottal pulse train through five vocal-tract resonances, with jitter, shimmer,
// breath and creak), in three voice sets.

#include <string>
#include <vector>

#include "Dsp.h"

namespace crux::sounds {

struct VoiceSet {
  std::string suffix;     // "", "W", "Z": the clip arrays jumps, jumpsW, jumpsZ, ...
  double pitch = 1.0;     // scales the fundamental
  double tract = 1.0;     // scales the formants (a shorter vocal tract raises them)
  double jitter = 0.01;   // period-to-period pitch wobble
  double shimmer = 0.06;  // period-to-period loudness wobble
  double breath = 0.05;   // noise riding on the voice
};

// Default male, W (female), Z (older and deeper).
std::vector<VoiceSet> VoiceSets();

std::vector<Buffer> JumpVoices(const VoiceSet& set);
std::vector<Buffer> FallVoices(const VoiceSet& set);
std::vector<Buffer> HitVoices(const VoiceSet& set);

}  // namespace crux::sounds
