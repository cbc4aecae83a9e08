#pragma once
// Building blocks of the sound generator: buffers, noise, filters, envelopes and measures.
// Everything is mono float at 48 kHz, the game's mix rate, so clips load without resampling.

#include <cstdint>
#include <string>
#include <vector>

namespace crux::sounds {

inline constexpr int kRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

int Samples(double seconds);
Buffer Silence(double seconds);

// Deterministic noise from the game's generator; reseeded per sound so each file can be made on
// its own and always comes out the same.
void SeedFor(const std::string& name);
float Noise();  // uniform in [-1, 1]
float Uniform(float a, float b);
int Between(int a, int b);  // both ends included

// RBJ biquads, direct form I, coefficients recomputable per sample for sweeps.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void LowPass(double hz, double q = 0.7071);
  void HighPass(double hz, double q = 0.7071);
  void BandPass(double hz, double q);  // 0 dB at the centre
  float Process(float x);
};

// A formant resonator with unity gain at 0 Hz (Klatt's form), for voices.
struct Resonator {
  double a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  void Set(double hz, double bandwidth);
  float Process(float x);
};

// Filters a whole buffer.
void LowPass(Buffer& b, double hz, double q = 0.7071);
void HighPass(Buffer& b, double hz, double q = 0.7071);
void BandPass(Buffer& b, double hz, double q);

// Adds `what` into `into` from sample `at` on, growing `into` when needed.
void MixInto(Buffer& into, const Buffer& what, int at, float gain = 1.0f);
// A decaying sine: a struck mode of stone, bone or body.
Buffer Mode(double hz, double decaySeconds, double seconds, float amplitude = 1.0f, double phase = 0.0);
// White noise shaped by an attack and an exponential decay.
Buffer NoiseBurst(double attackSeconds, double decaySeconds, double seconds);
// Early reflections of an open rock face: a few late, dull copies.
void RockFaceEcho(Buffer& b, float amount);

void Scale(Buffer& b, float gain);
void NormalizePeak(Buffer& b, float peak);
// Raised-cosine fades at both ends, so no clip starts or stops with a click.
void Fade(Buffer& b, double inSeconds, double outSeconds);
void TrimSilence(Buffer& b, float threshold);

struct Measures {
  double seconds = 0;
  double peakDb = 0;
  double rmsDb = 0;
  double centroidHz = 0;  // spectral centre of gravity, power weighted
  double lowShare = 0;    // share of power below 300 Hz
  double highShare = 0;   // share of power above 3 kHz
  double dcOffset = 0;
  double edgeJump = 0;  // |last - first| sample: matters for loops
};
Measures Measure(const Buffer& b);

}  // namespace crux::sounds
