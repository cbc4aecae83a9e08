#include "Nature.h"

#include <algorithm>
#include <cmath>

namespace crux::sounds {
namespace {

// A slow modulation made of sines whose periods divide the loop, so it repeats exactly.
struct Swell {
  struct Part {
    double periodDivisor, depth, phase;
  };
  std::vector<Part> parts;
  double At(double t, double loop) const {
    double v = 0;
    for (const Part& p : parts) v += p.depth * std::sin(2 * kPi * p.periodDivisor * t / loop + p.phase);
    return v;
  }
};

Swell RandomSwell() {
  Swell s;
  for (double divisor : {1.0, 2.0, 3.0, 5.0, 8.0}) s.parts.push_back({divisor, 1.0 / divisor, Uniform(0.0f, 6.28f)});
  return s;
}

// Wind in one ear: noise through a moving low-pass, with a faint resonant howl.
Buffer Wind(double seconds, double loop, const Swell& gust, const Swell& howl, double pan) {
  const int n = Samples(seconds);
  Buffer out(static_cast<std::size_t>(n));
  Biquad body1, body2, whistle;
  double pink = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double g = std::clamp(0.62 + 0.28 * gust.At(t + pan, loop), 0.2, 1.1);
    if (i % 32 == 0) {
      body1.LowPass(280 + 520 * g, 0.6);
      body2.LowPass(320 + 600 * g, 0.5);
      whistle.BandPass(640 + 160 * howl.At(t, loop), 9.0);
    }
    pink = 0.97 * pink + 0.03 * Noise();  // warmer than white
    const float white = Noise();
    const float source = static_cast<float>(pink * 6.0) + 0.35f * white;
    const float body = body2.Process(body1.Process(source));
    const float howling = whistle.Process(white) * static_cast<float>(std::max(0.0, g - 0.7) * 1.6);
    out[static_cast<std::size_t>(i)] = (body + howling) * static_cast<float>(g);
  }
  return out;
}

// One call of a small songbird: a whistle whose pitch follows `hz` over the note.
template <typename PitchAt>
Buffer Note(double seconds, PitchAt hz) {
  Buffer b = Silence(seconds);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(b.size());
    phase += 2 * kPi * hz(u) / kRate;
    const double envelope = std::sin(kPi * u) * std::sin(kPi * u);
    b[i] = static_cast<float>(envelope * (std::sin(phase) + 0.12 * std::sin(2 * phase)));
  }
  return b;
}

Buffer BirdCall(int species) {
  Buffer call;
  switch (species) {
    case 0: {  // tsee-tsee-tsee: falling whistles
      const int notes = Between(3, 6);
      const double top = Uniform(5200, 6200);
      for (int k = 0; k < notes; ++k) {
        const double len = Uniform(0.07f, 0.11f);
        MixInto(call, Note(len, [&](double u) { return top - 1500 * u; }), Samples(k * Uniform(0.14f, 0.17f)),
                k == 0 ? 0.8f : 1.0f);
      }
      break;
    }
    case 1: {  // a trill
      const double len = Uniform(0.8f, 1.3f), centre = Uniform(3000, 3600), rate = Uniform(22, 30);
      call = Note(len, [&](double u) { return centre + 450 * std::sin(2 * kPi * rate * u * len) - 300 * u; });
      break;
    }
    default: {  // tu-weee: a flat note and a rising one
      const double low = Uniform(2400, 2800);
      MixInto(call, Note(0.15, [&](double) { return low; }), 0);
      MixInto(call, Note(0.22, [&](double u) { return low + 200 + 1100 * u * u; }), Samples(0.21));
      break;
    }
  }
  LowPass(call, 7000);
  return call;
}

}  // namespace

StereoBuffer NatureLoop(double seconds) {
  // Rendered long, then the overhang is cross-faded over the start: noise has no loop point of
  // its own, but the slow swells are periodic in the loop, so both ends sound alike.
  const double overlap = 3.0, preroll = 1.0;
  const Swell gust = RandomSwell(), howl = RandomSwell();
  StereoBuffer out;
  const int n = Samples(seconds), m = Samples(overlap), skip = Samples(preroll);
  for (int side = 0; side < 2; ++side) {
    Buffer wind = Wind(preroll + seconds + overlap, seconds, gust, howl, side == 0 ? 0.0 : 0.7);
    Buffer loop(wind.begin() + skip, wind.begin() + skip + n);
    for (int i = 0; i < m; ++i) {
      const double u = (i + 0.5) / m;
      loop[static_cast<std::size_t>(i)] =
          static_cast<float>(loop[static_cast<std::size_t>(i)] * std::sin(0.5 * kPi * u) +
                             wind[static_cast<std::size_t>(skip + n + i)] * std::cos(0.5 * kPi * u));
    }
    NormalizePeak(loop, 1.0f);
    Scale(loop, 0.22f);
    (side == 0 ? out.left : out.right) = std::move(loop);
  }

  // Birds somewhere along the face, each at its own place between the ears; a call that runs
  // past the end carries on at the start.
  const int calls = Between(9, 12);
  for (int k = 0; k < calls; ++k) {
    Buffer call = BirdCall(Between(0, 2));
    Buffer far = call;
    LowPass(far, 3500);
    MixInto(call, far, Samples(0.045), 0.25f);  // the rock behind answers faintly
    const int at = Samples(seconds * (k + Uniform(0.1f, 0.9f)) / calls);
    const float level = Uniform(0.05f, 0.13f);
    const float pan = Uniform(0.15f, 0.85f);
    for (std::size_t i = 0; i < call.size(); ++i) {
      const std::size_t j = (static_cast<std::size_t>(at) + i) % static_cast<std::size_t>(n);
      out.left[j] += call[i] * level * std::sqrt(1.0f - pan);
      out.right[j] += call[i] * level * std::sqrt(pan);
    }
  }
  return out;
}

}  // namespace crux::sounds
