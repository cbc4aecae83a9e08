#include "engine/audio/Limiter.h"

#include <algorithm>

namespace crux::engine::audio {

Limiter::Limiter(const LimiterDef& def)
    : def_(def),
      attack_(1.0f - std::exp(-1.0f / (std::max(def.attackSeconds, 1e-6f) * static_cast<float>(def.rate)))),
      release_(1.0f - std::exp(-1.0f / (std::max(def.releaseSeconds, 1e-6f) * static_cast<float>(def.rate)))) {}

float Limiter::SoftClip(float x, float knee) {
  const float a = std::fabs(x);
  if (a <= knee) return x;
  // A rational curve rather than tanh: tanh rounds to exactly 1 in floats a little way past the
  // knee, and equal samples at the ceiling are the flat tops this stage is here to prevent.
  const float room = 1.0f - knee;
  const float u = (a - knee) / room;
  const float bent = knee + room * (u / (1.0f + u));
  return x < 0 ? -bent : bent;
}

void Limiter::Process(float* frames, int count) {
  for (int i = 0; i < count; ++i) {
    float& l = frames[2 * i];
    float& r = frames[2 * i + 1];
    // A NaN from a broken clip must not stick in the gain for ever.
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    l *= def_.headroom;
    r *= def_.headroom;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float wanted = peak > def_.threshold ? def_.threshold / peak : 1.0f;
    gain_ += (wanted - gain_) * (wanted < gain_ ? attack_ : release_);
    // A float glide stalls a few ten-thousandths short of its goal; the last step is inaudible.
    if (std::fabs(wanted - gain_) < 1e-3f) gain_ = wanted;
    l = SoftClip(l * gain_, def_.knee);
    r = SoftClip(r * gain_, def_.knee);
  }
}

}  // namespace crux::engine::audio
