/*
 * Builds and finishes sound as plain float buffers, with every time in seconds turned into a
 * sample index at one fixed rate. Modes and mixed-in buffers are added on top of what a buffer
 * holds and lengthen it where needed, while the filters take one sample at a time and carry their
 * history from call to call. The finishing steps measure a whole buffer and then rewrite it in
 * place. Peak limiting turns the whole buffer down, so run after levelling it also lowers the
 * loudness that levelling set. All randomness comes from seeded generators, so equal seeds give
 * equal sound.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace crux::sfx {

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double Seconds(int samples) { return static_cast<double>(samples) / kRate; }

namespace {

// Advances the caller's x, so repeated calls give a fresh value each time. This spreads even a
// small seed such as 0 or 1 over the generator's whole state, which must not be all zero.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
double GainToDb(double g) { return g > 0 ? 20.0 * std::log10(g) : -200.0; }

}  // namespace

Rng::Rng(std::uint64_t seed) {
  for (auto& s : s_) s = static_cast<std::uint32_t>(SplitMix(seed) >> 32);
}

// One step of xoshiro128**. The result and t are taken from the old s_[1], and each xor below
// relies on the ones before it, so reordering them changes every seeded sound.
std::uint32_t Rng::Next() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

double Rng::Uniform(double a, double b) { return a + (b - a) * (Next() / 4294967296.0); }
double Rng::Noise() { return Uniform(-1.0, 1.0); }
double Rng::Gauss() {
  double sum = 0;
  for (int i = 0; i < 4; ++i) sum += Uniform(-1.0, 1.0);
  // A uniform value on -1..1 has variance 1/3, so four add up to 4/3 and this factor brings the
  // variance to 1. The output stays within about ±3.46.
  return sum * std::sqrt(3.0 / 4.0);
}
// Both ends can come up. b must not be below a: b = a - 1 would make the divisor zero.
int Rng::Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<std::uint32_t>(b - a + 1)); }

// Scales the coefficients so that a0 becomes 1. The sample history is left alone, so a filter can
// be retuned while it runs.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::SetLowPass(double hz, double q) {
  // The cap keeps w below pi, where sin(w) and with it alpha would fall to zero. q must be above
  // zero.
  const double w = 2 * kPi * std::min(hz, 0.45 * kRate) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(double hz, double q) {
  const double w = 2 * kPi * std::min(hz, 0.45 * kRate) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double hz, double q) {
  const double w = 2 * kPi * std::min(hz, 0.45 * kRate) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetPeak(double hz, double q, double db) {
  // Divides by 40 rather than 20 because a acts twice, in the numerator and the denominator,
  // giving a gain of a squared at the centre. For 6 dB a is about 1.41 and the centre gain about
  // 2.
  const double a = std::pow(10.0, db / 40.0);
  const double w = 2 * kPi * std::min(hz, 0.45 * kRate) / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  Set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void Resonator::Set(double hz, double bandwidth) {
  hz = std::min(hz, 0.46 * kRate);
  // r is the pole radius. A positive bandwidth keeps it below 1, so the ringing dies away, and a
  // wider band dies faster.
  const double r = std::exp(-kPi * bandwidth / kRate);
  c_ = -r * r;
  b_ = 2 * r * std::cos(2 * kPi * hz / kRate);
  // Makes the gain exactly 1 at 0 Hz, so the level at the resonance itself varies with hz and
  // bandwidth.
  a_ = 1 - b_ - c_;
}

float Resonator::Process(float x) {
  const double y = a_ * x + b_ * y1_ + c_ * y2_;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void AddMode(Buffer& out, double start, const Mode& mode) {
  const int first = Samples(start);
  // decaySeconds is the time to fall by 60 dB, so 1.2 times that runs on to about -72 dB before
  // the cut.
  const int length = Samples(mode.decaySeconds * 1.2);
  if (first < 0) return;
  if (static_cast<int>(out.size()) < first + length) out.resize(first + length, 0.0f);
  const double k = std::log(1000.0) / mode.decaySeconds;
  double p = mode.phase;
  for (int i = 0; i < length; ++i) {
    const double t = Seconds(i);
    // glide is the pitch ratio reached after decaySeconds: 400 Hz with glide 0.5 is at 200 Hz by
    // then.
    const double hz = mode.hz * std::pow(mode.glide, t / mode.decaySeconds);
    if (hz >= 0.48 * kRate) break;
    // A 1 ms rise keeps the strike crisp without a step at its first sample.
    const double rise = std::min(1.0, t / 0.001);
    out[first + i] += static_cast<float>(mode.gain * rise * std::exp(-k * t) * std::sin(p));
    // Phase is summed step by step because hz changes. Working it out as hz times t would bend the
    // pitch away from the intended glide.
    p += 2 * kPi * hz / kRate;
  }
}

// Linear rise to 1, then a fall of 60 dB per decay. With attack 0.01 and decay 0.2, t = 0.11 is
// halfway down at -30 dB, about 0.032. A zero attack skips the division.
double AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-std::log(1000.0) * (t - attack) / decay);
}

void Fade(Buffer& b, double inSeconds, double outSeconds) {
  const int n = static_cast<int>(b.size());
  const int in = std::min(n, Samples(inSeconds)), out = std::min(n, Samples(outSeconds));
  for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  for (int i = 0; i < out; ++i) b[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

void Mix(Buffer& dst, const Buffer& src, double startSeconds, double gain) {
  const int first = Samples(startSeconds);
  if (dst.size() < first + src.size()) dst.resize(first + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[first + i] += static_cast<float>(gain * src[i]);
}

Buffer Concat(const Buffer& a, const Buffer& b) {
  Buffer out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Four feedback delays run side by side on the dry sound, then two short ones in series thicken
// their sum. The result is longer than the input by decaySeconds, which must be above zero.
Buffer Reverb(const Buffer& dry, double size, double decaySeconds, double wet, std::uint64_t seed) {
  // Mutually prime comb lengths, jittered a little per seed so no two clips ring alike.
  Rng rng(seed);
  const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
  const double allMs[2] = {5.0, 1.7};
  const int tail = Samples(decaySeconds);
  Buffer out(dry.size() + tail, 0.0f);
  Buffer in = dry;
  in.resize(out.size(), 0.0f);
  Buffer wetSum(out.size(), 0.0f);
  for (double ms : combMs) {
    const int d = std::max(1, Samples(ms * size * rng.Uniform(0.95, 1.05) / 1000.0));
    // Loss per trip round the delay, chosen so that the trips made in decaySeconds add up to -60
    // dB. A 29.7 ms delay with a 1 s decay gives about 0.81.
    const double g = std::pow(0.001, Seconds(d) / decaySeconds);
    Buffer line(d, 0.0f);
    double damp = 0;
    for (std::size_t i = 0, k = 0; i < out.size(); ++i, k = (k + 1) % d) {
      // The slot is read before it is overwritten, which makes the delay exactly d samples.
      const double y = line[k];
      damp = 0.6 * y + 0.4 * damp;  // high frequencies die first, as in air and on rock
      line[k] = static_cast<float>(in[i] + g * damp);
      wetSum[i] += static_cast<float>(y * 0.25);
    }
  }
  for (double ms : allMs) {
    const int d = std::max(1, Samples(ms * size / 1000.0));
    Buffer line(d, 0.0f);
    for (std::size_t i = 0, k = 0; i < out.size(); ++i, k = (k + 1) % d) {
      const double delayed = line[k];
      const double x = wetSum[i];
      line[k] = static_cast<float>(x + 0.5 * delayed);
      wetSum[i] = static_cast<float>(delayed - 0.5 * x);
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>((1 - wet) * in[i] + wet * wetSum[i]);
  return out;
}

void TrimTail(Buffer& b, double floorDb, double keepSeconds) {
  float peak = 0;
  for (float x : b) peak = std::max(peak, std::fabs(x));
  // The floor is relative to this buffer's own peak. In a silent buffer it is 0, nothing lies
  // below it, and the length stays as it is.
  const double floor = peak * DbToGain(floorDb);
  std::size_t last = b.size();
  while (last > 0 && std::fabs(b[last - 1]) < floor) --last;
  b.resize(std::min(b.size(), last + static_cast<std::size_t>(Samples(keepSeconds))));
}

void Drive(Buffer& b, double amount) {
  // Dividing by this maps full scale back to full scale, while quiet samples gain about amount /
  // tanh(amount). amount must not be zero.
  const double norm = std::tanh(amount);
  for (auto& x : b) x = static_cast<float>(std::tanh(amount * x) / norm);
}

double PeakDb(const Buffer& b) {
  float peak = 0;
  for (float x : b) peak = std::max(peak, std::fabs(x));
  return GainToDb(peak);
}

double RmsDb(const Buffer& b) {
  double sum = 0;
  for (float x : b) sum += static_cast<double>(x) * x;
  return GainToDb(b.empty() ? 0 : std::sqrt(sum / b.size()));
}

double WindowRmsDb(const Buffer& b, double windowSeconds) {
  // A clip shorter than the window is measured over its whole length.
  const int w = std::max(1, std::min(static_cast<int>(b.size()), Samples(windowSeconds)));
  double sum = 0, best = 0;
  for (int i = 0; i < static_cast<int>(b.size()); ++i) {
    sum += static_cast<double>(b[i]) * b[i];
    if (i >= w) sum -= static_cast<double>(b[i - w]) * b[i - w];
    // Only full windows count, so a partly filled one at the start is not compared.
    if (i >= w - 1) best = std::max(best, sum);
  }
  return GainToDb(std::sqrt(std::max(0.0, best) / w));
}

void Normalise(Buffer& b, double targetDb, double ceilingDb) {
  const double ceiling = DbToGain(ceilingDb);
  const double knee = 0.5 * ceiling;
  // Bending the peaks takes away some loudness, so level and gain are worked out again until
  // within 0.1 dB, or eight passes are spent. With a ceiling of 1, a sample scaled to 1.0 comes
  // out near 0.88.
  for (int pass = 0; pass < 8; ++pass) {
    const double gain = DbToGain(targetDb - WindowRmsDb(b, 0.05));
    for (auto& x : b) {
      double y = x * gain;
      const double a = std::fabs(y);
      // Above the knee the curve bends smoothly towards the ceiling and never reaches it.
      if (a > knee) y = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), y);
      x = static_cast<float>(y);
    }
    if (std::fabs(WindowRmsDb(b, 0.05) - targetDb) < 0.1) break;
  }
}

double TruePeakDb(const Buffer& b) {
  constexpr int kFactor = 4;
  constexpr int kTaps = 16;  // samples on each side of the point
  double peak = 0;
  const int n = static_cast<int>(b.size());
  for (int i = 0; i < n; ++i) {
    peak = std::max(peak, std::fabs(static_cast<double>(b[i])));
    // Phase 0 is the sample itself, checked above. Starting at 1 also keeps x off whole numbers,
    // so the sinc never divides by zero.
    for (int phase = 1; phase < kFactor; ++phase) {
      const double t = static_cast<double>(phase) / kFactor;
      double y = 0;
      for (int k = -kTaps + 1; k <= kTaps; ++k) {
        const int j = i + k;
        if (j < 0 || j >= n) continue;
        const double x = t - k;
        const double sinc = std::sin(kPi * x) / (kPi * x);
        const double window = 0.5 + 0.5 * std::cos(kPi * x / kTaps);  // Hann
        y += b[j] * sinc * window;
      }
      peak = std::max(peak, std::fabs(y));
    }
  }
  return peak > 0 ? 20.0 * std::log10(peak) : -300.0;
}

void LimitTruePeak(Buffer& b, double ceilingDb) {
  const double over = TruePeakDb(b) - ceilingDb;
  if (over <= 0) return;
  const double gain = DbToGain(-over);
  for (auto& x : b) x = static_cast<float>(x * gain);
}

// b must hold at least length + overlap samples, and overlap must not exceed length. The output
// opens almost wholly on b[length], the sample that follows its own last one, so the seam runs on
// without a jump. The squared sine and cosine weights add up to 1, which holds the power steady
// for unrelated material such as noise.
Buffer LoopCrossfade(const Buffer& b, int length, int overlap) {
  Buffer out(b.begin(), b.begin() + length);
  for (int i = 0; i < overlap; ++i) {
    const double t = (i + 0.5) / overlap;
    out[i] = static_cast<float>(b[i] * std::sin(0.5 * kPi * t) + b[length + i] * std::cos(0.5 * kPi * t));
  }
  return out;
}

}  // namespace crux::sfx
