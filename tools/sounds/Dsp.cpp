/*
 * Generates, filters, mixes and measures mono sample buffers. The generators return new buffers,
 * MixInto layers them at sample offsets, and the filters, echo, fades and scaling then change a
 * buffer in place. Noise, Uniform and Between draw from one shared random stream, so the order of
 * calls shapes a sound and SeedFor has to run before its first draw. Measure only reads a buffer
 * and reports its levels and spectral balance.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

#include "common/Random.h"

namespace crux::sounds {

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
Buffer Silence(double seconds) { return Buffer(static_cast<std::size_t>(Samples(seconds)), 0.0f); }

void SeedFor(const std::string& name) {
  // FNV-1a: a stable seed from the file name.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  Random::Seed(h);
}
float Noise() { return Random::Range(-1.0f, 1.0f); }
float Uniform(float a, float b) { return Random::Range(a, b); }
int Between(int a, int b) { return Random::Range(a, b); }

namespace {
// Terms shared by the three filter designs. Clamping to 10..21600 Hz keeps w between 0 and pi, so
// alpha stays positive for a positive q and the filter stays stable.
struct Rbj {
  double w, cosw, alpha;
  Rbj(double hz, double q) {
    w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    cosw = std::cos(w);
    alpha = std::sin(w) / (2.0 * q);
  }
};
}  // namespace

// Sets coefficients only, already divided by a0, and leaves the sample history alone, so a sweep
// can call it between samples without restarting the filter.
void Biquad::LowPass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1 + r.alpha;
  b0 = (1 - r.cosw) / 2 / a0;
  b1 = (1 - r.cosw) / a0;
  b2 = b0;
  a1 = -2 * r.cosw / a0;
  a2 = (1 - r.alpha) / a0;
}

void Biquad::HighPass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1 + r.alpha;
  b0 = (1 + r.cosw) / 2 / a0;
  b1 = -(1 + r.cosw) / a0;
  b2 = b0;
  a1 = -2 * r.cosw / a0;
  a2 = (1 - r.alpha) / a0;
}

void Biquad::BandPass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1 + r.alpha;
  b0 = r.alpha / a0;
  b1 = 0;
  b2 = -r.alpha / a0;
  a1 = -2 * r.cosw / a0;
  a2 = (1 - r.alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return static_cast<float>(y);
}

// The bandwidth sets the pole radius and hz the pole angle. Choosing a as 1 - b - c makes the gain
// at 0 Hz exactly one; a positive bandwidth keeps the poles inside the unit circle.
void Resonator::Set(double hz, double bandwidth) {
  c = -std::exp(-2.0 * kPi * bandwidth / kRate);
  b = 2.0 * std::exp(-kPi * bandwidth / kRate) * std::cos(2.0 * kPi * hz / kRate);
  a = 1.0 - b - c;
}

float Resonator::Process(float x) {
  const double y = a * x + b * y1 + c * y2;
  y2 = y1;
  y1 = y;
  return static_cast<float>(y);
}

namespace {
void Apply(Buffer& buffer, const std::function<void(Biquad&)>& set) {
  // A new filter for each buffer starts with zero history, so nothing rings over from an earlier
  // clip.
  Biquad f;
  set(f);
  for (float& s : buffer) s = f.Process(s);
}
}  // namespace

void LowPass(Buffer& b, double hz, double q) {
  Apply(b, [&](Biquad& f) { f.LowPass(hz, q); });
}
void HighPass(Buffer& b, double hz, double q) {
  Apply(b, [&](Biquad& f) { f.HighPass(hz, q); });
}
void BandPass(Buffer& b, double hz, double q) {
  Apply(b, [&](Biquad& f) { f.BandPass(hz, q); });
}

// A negative `at` moves the sound to the start without cropping it. `what` must not be `into`
// itself, since growing it would also move the loop's end.
void MixInto(Buffer& into, const Buffer& what, int at, float gain) {
  if (at < 0) at = 0;
  const std::size_t end = static_cast<std::size_t>(at) + what.size();
  if (into.size() < end) into.resize(end, 0.0f);
  for (std::size_t i = 0; i < what.size(); ++i) into[static_cast<std::size_t>(at) + i] += what[i] * gain;
}

Buffer Mode(double hz, double decaySeconds, double seconds, float amplitude, double phase) {
  Buffer b(static_cast<std::size_t>(Samples(seconds)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    b[i] = amplitude * static_cast<float>(std::exp(-t / decaySeconds) * std::sin(2.0 * kPi * hz * t + phase));
  }
  return b;
}

Buffer NoiseBurst(double attackSeconds, double decaySeconds, double seconds) {
  Buffer b(static_cast<std::size_t>(Samples(seconds)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A zero attack starts at full level and avoids 0 / 0 on the first sample.
    const double attack = attackSeconds > 0 ? std::min(1.0, t / attackSeconds) : 1.0;
    b[i] = static_cast<float>(attack * std::exp(-t / decaySeconds)) * Noise();
  }
  return b;
}

void RockFaceEcho(Buffer& b, float amount) {
  // Each tap filters this untouched copy; reading `b` would echo the earlier taps again. The last
  // tap lengthens the clip by 0.113 s, or 5424 samples.
  const Buffer dry = b;
  struct Tap {
    double seconds;
    float gain;
    double cutoff;
  };
  for (const Tap& tap : {Tap{0.031, 0.35f, 3500}, Tap{0.067, 0.22f, 2500}, Tap{0.113, 0.12f, 1800}}) {
    Buffer copy = dry;
    LowPass(copy, tap.cutoff);
    MixInto(b, copy, Samples(tap.seconds), tap.gain * amount);
  }
}

void Scale(Buffer& b, float gain) {
  for (float& s : b) s *= gain;
}

void NormalizePeak(Buffer& b, float peak) {
  float max = 0.0f;
  for (float s : b) max = std::max(max, std::fabs(s));
  // A silent buffer stays as it is, avoiding a division by zero.
  if (max > 0.0f) Scale(b, peak / max);
}

void Fade(Buffer& b, double inSeconds, double outSeconds) {
  // Capping both lengths at the buffer size keeps the indices valid in short clips; where the
  // fades overlap, their gains multiply.
  const int in = std::min<int>(Samples(inSeconds), static_cast<int>(b.size()));
  const int out = std::min<int>(Samples(outSeconds), static_cast<int>(b.size()));
  for (int i = 0; i < in; ++i) b[static_cast<std::size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  for (int i = 0; i < out; ++i)
    b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

void TrimSilence(Buffer& b, float threshold) {
  std::size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < threshold) --end;
  // Keeps up to 480 samples (10 ms) after the last one that reaches the threshold; the min stops
  // the clip from growing.
  b.resize(std::min(b.size(), end + static_cast<std::size_t>(Samples(0.01))));
}

namespace {
// In-place, unscaled radix-2 transform; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Bit-reversal reordering: with n = 8, index 1 (001) trades places with 4 (100). The i < j test
  // swaps each pair once.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into one of len.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wn = 1;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wn;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wn *= w;
      }
    }
  }
}
double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }
}  // namespace

Measures Measure(const Buffer& b) {
  Measures m;
  m.seconds = static_cast<double>(b.size()) / kRate;
  double peak = 0, sum = 0, dc = 0;
  for (float s : b) {
    peak = std::max(peak, static_cast<double>(std::fabs(s)));
    sum += static_cast<double>(s) * s;
    dc += s;
  }
  m.peakDb = Db(peak);
  m.rmsDb = Db(std::sqrt(sum / std::max<std::size_t>(b.size(), 1)));
  m.dcOffset = dc / std::max<std::size_t>(b.size(), 1);
  m.edgeJump = b.empty() ? 0 : std::fabs(b.back() - b.front());
  constexpr std::size_t kN = 4096;
  double total = 0, weighted = 0, low = 0, high = 0;
  // Frames overlap by half. The second condition gives a clip under 2048 samples one zero-padded
  // frame; 5000 samples give two frames, at 0 and 2048.
  for (std::size_t at = 0; at + kN / 2 <= b.size() || (at == 0 && !b.empty()); at += kN / 2) {
    std::vector<std::complex<double>> frame(kN);
    for (std::size_t i = 0; i < kN && at + i < b.size(); ++i)
      frame[i] = b[at + i] * (0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / kN));
    Fft(frame);
    // Skips bin 0, the constant part, and the upper half, which mirrors the lower for real input.
    // Bins are about 11.7 Hz apart, so bin 25 (293 Hz) counts as low and bin 26 (305 Hz) doesn't.
    for (std::size_t k = 1; k < kN / 2; ++k) {
      const double hz = static_cast<double>(k) * kRate / kN;
      const double p = std::norm(frame[k]);
      total += p;
      weighted += p * hz;
      if (hz < 300) low += p;
      if (hz > 3000) high += p;
    }
    if (at + kN >= b.size()) break;
  }
  // With no spectral power the shares and centroid keep their zero defaults instead of becoming
  // NaN.
  if (total > 0) {
    m.centroidHz = weighted / total;
    m.lowShare = low / total;
    m.highShare = high / total;
  }
  return m;
}

}  // namespace crux::sounds
