#pragma once
// Building blocks of the sound generator: noise, filters, envelopes, a small reverb, a limiter.
// Mono float throughout; every clip is rendered at one rate so the files need no resampling step
// of their own.

#include <cstdint>
#include <numbers>
#include <vector>

namespace crux::sfx {

inline constexpr int kRate = 22050;
inline constexpr double kPi = std::numbers::pi;

using Buffer = std::vector<float>;

int Samples(double seconds);
double Seconds(int samples);

// xoshiro128** seeded through splitmix64: the same seed gives the same clip on every build.
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint32_t Next();
  double Uniform(double a, double b);  // [a, b)
  double Noise();                      // uniform white noise in [-1, 1)
  double Gauss();                      // approximately normal, mean 0, deviation 1
  int Int(int a, int b);               // a..b, both included

 private:
  std::uint32_t s_[4];
};

// RBJ biquad; Set* may be called every sample for sweeps (state is kept).
class Biquad {
 public:
  void SetLowPass(double hz, double q = 0.7071);
  void SetHighPass(double hz, double q = 0.7071);
  void SetBandPass(double hz, double q);  // 0 dB at the centre
  void SetPeak(double hz, double q, double db);
  float Process(float x);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Two-pole resonator with unity gain at DC (Klatt's form): cascaded, a chain of these shapes a
// vowel's spectral envelope the way a vocal tract does.
class Resonator {
 public:
  void Set(double hz, double bandwidth);
  float Process(float x);

 private:
  double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// Ringing mode excited by impulses: a struck stone, a bubble, a bell partial. `glide`
// multiplies the frequency over the decay (a bubble's pitch rises as it nears the surface, a
// thud's body sags).
struct Mode {
  double hz;
  double decaySeconds;  // time to fall by 60 dB
  double gain;
  double glide = 1.0;
  double phase = 0.0;
};

// Adds a decaying sine starting at `start` seconds. Random draws for a mode belong in its braced
// initialiser, which runs left to right; function arguments have no such order, and a clip
// must come out the same whichever compiler built the tool.
void AddMode(Buffer& out, double start, const Mode& mode);

// Exponential attack-decay envelope value at time t: linear rise over `attack`, then falls by
// 60 dB per `decay` seconds.
double AttackDecay(double t, double attack, double decay);

// Short raised-cosine fades so no clip starts or stops on a step.
void Fade(Buffer& b, double inSeconds, double outSeconds);

void Mix(Buffer& dst, const Buffer& src, double startSeconds, double gain);
Buffer Concat(const Buffer& a, const Buffer& b);

// Schroeder reverb (four combs, two all-passes); `size` scales the delays (0.4 small room,
// 1 outdoor slap), `wet` is the reverb's share. The tail is appended.
Buffer Reverb(const Buffer& dry, double size, double decaySeconds, double wet, std::uint64_t seed);

// Cuts a tail that stays below `floorDb` relative to the peak, keeping `keepSeconds` of it.
void TrimTail(Buffer& b, double floorDb, double keepSeconds);

// Gentle saturation for strained voices.
void Drive(Buffer& b, double amount);

// Brings the loudest 50 ms window to `targetDb` dBFS and keeps the peak at or below
// `ceilingDb` with a soft knee, repeating until both hold.
void Normalise(Buffer& b, double targetDb, double ceilingDb = -1.5);

// Loop join: renders of `length + overlap` samples become `length` samples whose end runs on
// into their start (equal-power crossfade of the overhang into the head).
Buffer LoopCrossfade(const Buffer& b, int length, int overlap);

double PeakDb(const Buffer& b);
// The peak between the samples as well (4x oversampled with a windowed sinc): what a resampler
// or a DAC may reach. Sharp transients can sit several dB above their sample peak.
double TruePeakDb(const Buffer& b);
// Scales the clip down, if needed, so that its true peak stays at or below `ceilingDb`.
void LimitTruePeak(Buffer& b, double ceilingDb);
double RmsDb(const Buffer& b);
double WindowRmsDb(const Buffer& b, double windowSeconds);

}  // namespace crux::sfx
