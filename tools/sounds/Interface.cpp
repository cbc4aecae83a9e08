#include "Interface.h"

#include <cmath>
#include <vector>

namespace crux::sounds {
namespace {

// Equal-tempered pitch: 69 is A4 (440 Hz).
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A struck bell or glockenspiel bar: inharmonic partials, the higher ones dying first.
Buffer Bell(double hz, double seconds, float level = 1.0f) {
  Buffer b = Silence(seconds);
  const double ratios[] = {1.0, 2.76, 5.40, 8.93};
  const float gains[] = {1.0f, 0.45f, 0.22f, 0.1f};
  for (int k = 0; k < 4; ++k) MixInto(b, Mode(hz * ratios[k], seconds / (1.0 + 2.5 * k) * 0.35, seconds, gains[k]), 0);
  Fade(b, 0.001, 0.02);
  Scale(b, level);
  return b;
}

// A soft brassy note: harmonics whose brightness swells in and dies back.
Buffer Horn(double hz, double seconds, double attack = 0.03) {
  Buffer b = Silence(seconds);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double envelope = std::min(1.0, t / attack) * std::exp(-t / (seconds * 0.6));
    const double bright = 0.3 + 0.7 * std::min(1.0, t / (attack * 2));
    double v = 0;
    for (int h = 1; h <= 8; ++h)
      v += std::pow(bright * 0.62, h - 1) / h * std::sin(2 * kPi * hz * h * t + 0.1 * std::sin(2 * kPi * 5.0 * t));
    b[i] = static_cast<float>(envelope * v);
  }
  Fade(b, 0.002, 0.05);
  return b;
}

Buffer Sequence(const std::vector<Buffer>& notes, double step) {
  Buffer b;
  for (std::size_t i = 0; i < notes.size(); ++i) MixInto(b, notes[i], Samples(step * static_cast<double>(i)));
  return b;
}

Buffer Finished(Buffer b, float peak) {
  HighPass(b, 60);
  Fade(b, 0.001, 0.05);
  NormalizePeak(b, peak);
  return b;
}

}  // namespace

Buffer Swipe() {
  // Air pushed aside: noise through a band-pass that sweeps up and back.
  Buffer b = Silence(0.28);
  Biquad band;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(b.size());
    if (i % 16 == 0) band.BandPass(500 + 2800 * std::sin(kPi * u), 1.4);
    b[i] = band.Process(Noise()) * static_cast<float>(std::sin(kPi * u) * std::sin(kPi * u));
  }
  return Finished(std::move(b), 0.4f);
}

Buffer Bing() { return Finished(Bell(Midi(88), 0.7), 0.5f); }

Buffer Finish() {
  return Finished(Sequence({Bell(Midi(76), 0.6), Bell(Midi(81), 0.6), Bell(Midi(84), 0.9)}, 0.09), 0.55f);
}

Buffer WinJingle() {
  // A rising major arpeggio that lands on a held chord.
  Buffer b = Sequence({Horn(Midi(72), 0.3), Horn(Midi(76), 0.3), Horn(Midi(79), 0.3)}, 0.13);
  Buffer chord;
  for (int note : {72, 76, 79, 84}) MixInto(chord, Horn(Midi(note), 1.1, 0.02), 0, 0.5f);
  MixInto(b, chord, Samples(0.39));
  MixInto(b, Sequence({Bell(Midi(84), 0.8, 0.3f), Bell(Midi(88), 0.8, 0.3f)}, 0.1), Samples(0.39));
  return Finished(std::move(b), 0.7f);
}

Buffer LoseJingle() {
  // Two falling notes, the second one sagging: the trombone's "wah-wah".
  Buffer b = Sequence({Horn(Midi(70), 0.4), Horn(Midi(67), 0.8)}, 0.35);
  return Finished(std::move(b), 0.6f);
}

Buffer DieJingle() {
  // A low minor chord dying away under a slow tremolo.
  Buffer b;
  for (int note : {57, 60, 64}) MixInto(b, Horn(Midi(note), 1.6, 0.08), 0, 0.5f);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] *= static_cast<float>(0.75 + 0.25 * std::sin(2 * kPi * 4.0 * static_cast<double>(i) / kRate));
  LowPass(b, 2500);
  return Finished(std::move(b), 0.6f);
}

Buffer Shutter() {
  // The blades open and close: two clicks, each a short noise burst over a metallic ring.
  Buffer b = Silence(0.2);
  for (double at : {0.0, 0.07}) {
    Buffer click = NoiseBurst(0.0, 0.004, 0.03);
    HighPass(click, 1500);
    MixInto(b, click, Samples(at));
    MixInto(b, Mode(Uniform(3200, 3600), 0.006, 0.04, 0.4f), Samples(at));
    MixInto(b, Mode(Uniform(900, 1100), 0.01, 0.05, 0.3f), Samples(at));
  }
  return Finished(std::move(b), 0.55f);
}

Buffer CoinsReceived() {
  // Two bright coin rings, up a fourth.
  return Finished(Sequence({Bell(Midi(83), 0.35), Bell(Midi(88), 0.6)}, 0.08), 0.55f);
}

Buffer CoinsReady() {
  // A sparkle: quick high chimes climbing.
  std::vector<Buffer> notes;
  for (int note : {84, 88, 91, 96, 100}) notes.push_back(Bell(Midi(note), 0.45, 0.7f));
  return Finished(Sequence(notes, 0.055), 0.5f);
}

}  // namespace crux::sounds
