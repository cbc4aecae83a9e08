#pragma once
// The last stage of the mix: a fixed drop in level that leaves headroom for sounds that pile up,
// a peak limiter that turns the whole mix down smoothly when they still reach the ceiling, and a
// soft clip for what gets past the limiter's attack. Where a hard clamp would cut the tops off a
// busy fall into flat runs (heard as crackle), this keeps every wave its own shape: the output
// follows the input strictly, and never reaches full scale.
//
// Below the limiter's threshold the stage is just the headroom gain, so quiet sounds come out
// exactly as mixed, only quieter.

#include <cmath>

namespace crux::engine::audio {

struct LimiterDef {
  float headroom = 0.5f;   // the mix's gain before limiting: two full-scale sounds add up to the ceiling
  float threshold = 0.8f;  // where the limiter starts turning down
  float knee = 0.85f;      // where the soft clip starts bending
  float attackSeconds = 0.001f;
  float releaseSeconds = 0.15f;
  int rate = 48000;
};

class Limiter {
 public:
  explicit Limiter(const LimiterDef& def = {});

  // In place, interleaved stereo; both channels share one gain, so a sound keeps its place.
  void Process(float* frames, int count);
  // The gain it is applying now, over the headroom (1: not limiting).
  float gain() const { return gain_; }

  // The soft clip alone: straight below the knee, bending toward (never reaching) 1 above it.
  static float SoftClip(float x, float knee);

 private:
  LimiterDef def_;
  float attack_, release_;
  float gain_ = 1.0f;
};

}  // namespace crux::engine::audio
