#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace crux::sfx {

namespace vowels {
const Vowel kAh{{730, 1090, 2440, 3400, 4200}, {90, 110, 160, 250, 300}};
const Vowel kUh{{640, 1190, 2390, 3400, 4200}, {80, 100, 150, 250, 300}};
const Vowel kSchwa{{500, 1500, 2500, 3500, 4300}, {80, 110, 160, 250, 300}};
const Vowel kOo{{320, 870, 2240, 3300, 4100}, {60, 90, 150, 250, 300}};
const Vowel kOh{{570, 840, 2410, 3400, 4200}, {80, 90, 150, 250, 300}};
const Vowel kAe{{660, 1720, 2410, 3400, 4200}, {90, 120, 160, 250, 300}};
const Vowel kNg{{270, 1150, 2300, 3300, 4200}, {110, 300, 320, 400, 450}};
const Vowel kClosed{{250, 750, 2100, 3200, 4100}, {120, 200, 250, 350, 400}};
const Vowel kScream{{880, 1350, 2700, 3600, 4400}, {110, 130, 180, 260, 320}};
}  // namespace vowels

namespace speakers {
const Speaker kMan{.pitch = 1.0, .formant = 1.0, .breathiness = 0.14, .jitter = 0.01, .tempo = 1.0};
const Speaker kWoman{.pitch = 1.72, .formant = 1.17, .breathiness = 0.24, .jitter = 0.009, .tempo = 1.0};
const Speaker kYoung{.pitch = 2.15, .formant = 1.3, .breathiness = 0.18, .jitter = 0.011, .tempo = 0.9};
}  // namespace speakers

namespace {

struct Frame {
  double f0, voice, breath, tilt;
  std::array<double, 5> hz, bandwidth;
};

Frame At(const std::vector<VoiceKey>& keys, double t, double tempo) {
  std::size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].t * tempo <= t) ++i;
  const VoiceKey& a = keys[i];
  const VoiceKey& b = keys[std::min(i + 1, keys.size() - 1)];
  const double span = (b.t - a.t) * tempo;
  double u = span > 0 ? std::clamp((t - a.t * tempo) / span, 0.0, 1.0) : 0.0;
  // Smoothstep: muscles ease in and out of a gesture.
  u = u * u * (3 - 2 * u);
  auto lerp = [u](double x, double y) { return x + (y - x) * u; };
  Frame f{lerp(a.f0, b.f0), lerp(a.voice, b.voice), lerp(a.breath, b.breath), lerp(a.tilt, b.tilt), {}, {}};
  for (int k = 0; k < 5; ++k) {
    f.hz[k] = lerp(a.vowel->hz[k], b.vowel->hz[k]);
    f.bandwidth[k] = lerp(a.vowel->bandwidth[k], b.vowel->bandwidth[k]);
  }
  return f;
}

// Low-passed Gaussian noise with unit deviation: the slow random wander of a living voice.
class Wander {
 public:
  Wander(double hz, Rng& rng) : k_(1 - std::exp(-2 * kPi * hz / kRate)), rng_(rng) {}
  double Next() {
    state_ += k_ * (rng_.Gauss() - state_);
    state2_ += k_ * (state_ - state2_);
    // Two one-pole stages leave a deviation of sqrt(k) / 2; this restores it to one.
    return state2_ * 2.0 / std::sqrt(k_);
  }

 private:
  double k_, state_ = 0, state2_ = 0;
  Rng& rng_;
};

}  // namespace

Buffer RenderVoice(const std::vector<VoiceKey>& keys, const Speaker& speaker, const VoiceStyle& style,
                   std::uint64_t seed) {
  if (keys.size() < 2) throw std::logic_error("a voice needs at least two keys");
  Rng rng(seed);
  Wander jitter(18.0, rng), drift(2.5, rng), shimmer(25.0, rng);
  const double length = keys.back().t * speaker.tempo;
  const int n = Samples(length);
  Buffer out(n, 0.0f);
  std::array<Resonator, 5> tract;
  Biquad breathShape, dcBlock;
  breathShape.SetHighPass(400.0);
  dcBlock.SetHighPass(70.0);
  double phase = 0;
  const double vibratoPhase = rng.Uniform(0, 2 * kPi);
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    const Frame f = At(keys, t, speaker.tempo);
    if (i % 16 == 0) {
      for (int k = 0; k < 5; ++k)
        tract[k].Set(f.hz[k] * speaker.formant, f.bandwidth[k] * (0.6 + 0.4 * speaker.formant));
    }
    // Separate statements: the two wanderers share one generator and must draw in a fixed order.
    const double fast = jitter.Next();
    const double slow = drift.Next();
    const double wobble = 1 + speaker.jitter * fast + 0.5 * speaker.jitter * slow +
                          style.vibratoDepth * std::sin(2 * kPi * style.vibratoHz * t + vibratoPhase);
    const double f0 = std::max(30.0, f.f0 * speaker.pitch * wobble);
    phase += 2 * kPi * f0 / kRate;
    if (phase > 4 * kPi) phase -= 4 * kPi;  // two periods, so the half-rate rasp stays continuous

    // Harmonic source summed by the sine recurrence; harmonics fade out before Nyquist so
    // none of them folds back as the pitch moves.
    double source = 0, norm = 0;
    double sPrev = 0, sCur = std::sin(phase);
    const double twoCos = 2 * std::cos(phase);
    const int harmonics = static_cast<int>(0.45 * kRate / f0);
    for (int k = 1; k <= harmonics; ++k) {
      const double hz = k * f0;
      const double taper = hz < 0.33 * kRate ? 1.0 : std::max(0.0, (0.45 * kRate - hz) / (0.12 * kRate));
      const double a = std::pow(static_cast<double>(k), -f.tilt) * taper;
      source += a * sCur;
      norm += a * a;
      const double sNext = twoCos * sCur - sPrev;
      sPrev = sCur;
      sCur = sNext;
    }
    source /= std::sqrt(std::max(norm, 1e-9));
    if (style.roughness > 0) source *= 1 + style.roughness * std::sin(0.5 * phase);
    source *= 1 + style.shimmer * shimmer.Next();

    // Breath rides on the glottal cycle while voiced, so it fuses with the tone instead of
    // hissing beside it.
    const double cycle = 0.5 + 0.5 * std::cos(phase);
    const double noise = breathShape.Process(static_cast<float>(rng.Noise()));
    const double excitation =
        f.voice * source + noise * (f.breath + f.voice * (speaker.breathiness + style.noise) * (0.3 + 0.7 * cycle));
    float y = static_cast<float>(excitation);
    for (auto& r : tract) y = r.Process(y);
    out[i] = dcBlock.Process(y);
  }
  return out;
}

}  // namespace crux::sfx
