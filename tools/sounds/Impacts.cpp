#include "Impacts.h"

#include <algorithm>
#include <cmath>

namespace crux::sounds {
namespace {

// Grit: sparse random clicks, the texture of skin or rubber dragging over rough stone.
Buffer Grit(double seconds, double density, double decaySeconds, double bandHz) {
  Buffer b = Silence(seconds);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double envelope = std::exp(-t / decaySeconds);
    if (Uniform(0.0f, 1.0f) < density / kRate * envelope) b[i] = Noise() * static_cast<float>(0.3 + envelope);
  }
  Buffer noise = NoiseBurst(0.002, decaySeconds, seconds);
  MixInto(b, noise, 0, 0.15f);
  BandPass(b, bandHz, 0.9);
  return b;
}

// One small stone striking rock: a few bright, quickly dying modes.
Buffer StoneTap(float size) {
  Buffer b = Silence(0.08);
  const double base = Uniform(2600.0f, 4200.0f) / size;
  const double ratios[] = {1.0, 1.59, 2.31, 3.1};
  for (double r : ratios)
    MixInto(b,
            Mode(base * r * Uniform(0.97f, 1.03f), Uniform(0.006f, 0.018f) * size, 0.08, Uniform(0.3f, 1.0f) / r,
                 Uniform(0.0f, 6.28f)),
            0);
  Buffer click = NoiseBurst(0.0, 0.0015, 0.01);
  HighPass(click, 2000);
  MixInto(b, click, 0, 0.8f);
  return b;
}

}  // namespace

std::vector<Buffer> Footsteps() {
  std::vector<Buffer> clips;
  for (int v = 0; v < 4; ++v) {
    // Hands slap (brighter, shorter), feet scuff (a duller thump and a longer drag).
    const bool hand = v % 2 == 0;
    Buffer b = Silence(0.22);
    MixInto(b, Mode(hand ? Uniform(220, 300) : Uniform(150, 210), hand ? 0.012 : 0.022, 0.12, hand ? 0.35f : 0.5f), 0);
    Buffer slap = NoiseBurst(0.001, hand ? 0.012 : 0.02, 0.08);
    BandPass(slap, hand ? Uniform(1800, 2600) : Uniform(900, 1400), 0.8);
    MixInto(b, slap, 0, hand ? 2.2f : 1.6f);
    Buffer drag = Grit(hand ? 0.12 : 0.2, hand ? 900 : 1400, hand ? 0.035 : 0.06, hand ? 2200 : 1600);
    MixInto(b, drag, Samples(Uniform(0.004f, 0.012f)), 0.8f);
    for (int k = Between(1, 3); k > 0; --k) MixInto(b, StoneTap(1.2f), Samples(Uniform(0.01f, 0.09f)), 0.05f);
    HighPass(b, 60);
    LowPass(b, 9000);
    TrimSilence(b, 0.0005f);
    Fade(b, 0.0005, 0.03);
    NormalizePeak(b, 0.45f);
    clips.push_back(std::move(b));
  }
  return clips;
}

std::vector<Buffer> BoneCracks() {
  std::vector<Buffer> clips;
  for (int v = 0; v < 3; ++v) {
    Buffer b = Silence(0.35);
    // A main snap and a few splinters within some 30 ms, then a dull crunch.
    const int snaps = Between(2, 4);
    double at = 0.0;
    for (int s = 0; s < snaps; ++s) {
      const float strength = s == 0 ? 1.0f : Uniform(0.35f, 0.7f);
      Buffer snap = NoiseBurst(0.0, Uniform(0.0015f, 0.004f), 0.03);
      HighPass(snap, 900);
      MixInto(b, snap, Samples(at), strength);
      for (double hz : {Uniform(1100, 1500), Uniform(2300, 2900), Uniform(3600, 4400)})
        MixInto(b, Mode(hz, Uniform(0.004f, 0.009f), 0.04, 0.5f * strength, Uniform(0, 6.28f)), Samples(at));
      at += Uniform(0.006f, 0.014f);
    }
    Buffer crunch = Grit(0.16, 2500, 0.04, 1800);
    MixInto(b, crunch, Samples(at), 0.8f);
    // The body behind the bone: a short knock.
    MixInto(b, Mode(Uniform(180, 240), 0.015, 0.1, 0.25f), 0);
    HighPass(b, 80);
    RockFaceEcho(b, 0.35f);
    Fade(b, 0.0003, 0.05);
    NormalizePeak(b, 0.85f);
    clips.push_back(std::move(b));
  }
  return clips;
}

std::vector<Buffer> DroppedStones() {
  std::vector<Buffer> clips;
  for (int v = 0; v < 3; ++v) {
    Buffer b = Silence(1.0);
    const int stones = Between(2, 4);
    for (int s = 0; s < stones; ++s) {
      // Each stone bounces down the face: ever shorter hops, ever softer taps.
      double at = Uniform(0.0f, 0.12f) + (s == 0 ? 0.0 : 0.03 * s);
      double hop = Uniform(0.09f, 0.16f);
      float level = Uniform(0.6f, 1.0f);
      const float size = Uniform(0.8f, 1.4f);
      const int bounces = Between(3, 6);
      for (int bounce = 0; bounce < bounces && at < 0.85; ++bounce) {
        MixInto(b, StoneTap(size), Samples(at), level);
        at += hop * Uniform(0.8f, 1.2f);
        hop *= Uniform(0.55f, 0.75f);
        level *= Uniform(0.5f, 0.75f);
      }
    }
    HighPass(b, 300);
    RockFaceEcho(b, 0.5f);
    TrimSilence(b, 0.0005f);
    Fade(b, 0.0005, 0.04);
    NormalizePeak(b, 0.5f);
    clips.push_back(std::move(b));
  }
  return clips;
}

std::vector<Buffer> BodyFalls() {
  std::vector<Buffer> clips;
  for (int v = 0; v < 3; ++v) {
    Buffer b = Silence(0.6);
    // The chest lands: a low thump whose pitch drops as the body flattens.
    const double f0 = Uniform(110, 140);
    Buffer thump = Silence(0.4);
    double phase = 0;
    for (std::size_t i = 0; i < thump.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      phase += 2 * kPi * f0 * (0.6 + 0.4 * std::exp(-t / 0.05)) / kRate;
      thump[i] = static_cast<float>(std::exp(-t / 0.07) * std::sin(phase));
    }
    MixInto(b, thump, 0, 1.0f);
    // Flesh and clothes: the part a small speaker can play.
    Buffer body = NoiseBurst(0.002, 0.05, 0.3);
    BandPass(body, Uniform(350, 550), 0.7);
    MixInto(b, body, 0, 3.0f);
    // Clothes and limbs slapping down just after.
    for (int k = Between(1, 3); k > 0; --k) {
      Buffer slap = NoiseBurst(0.001, 0.015, 0.06);
      BandPass(slap, Uniform(900, 1800), 0.9);
      MixInto(b, slap, Samples(Uniform(0.02f, 0.14f)), Uniform(0.3f, 0.6f));
    }
    MixInto(b, Grit(0.3, 600, 0.08, 2200), Samples(0.01), 0.3f);
    HighPass(b, 40);
    RockFaceEcho(b, 0.3f);
    Fade(b, 0.001, 0.08);
    NormalizePeak(b, 0.8f);
    clips.push_back(std::move(b));
  }
  return clips;
}

namespace {
// A bubble rings at its size's resonance, rising in pitch as it reaches the surface.
Buffer Bubble(double hz, double decaySeconds) {
  Buffer b = Silence(decaySeconds * 5);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * hz * (1.0 + 1.6 * t / (decaySeconds * 5)) / kRate;
    b[i] = static_cast<float>(std::exp(-t / decaySeconds) * std::sin(phase));
  }
  Fade(b, 0.001, 0.002);
  return b;
}

Buffer Splash(double seconds, double decaySeconds, double centreHz) {
  Buffer b = Silence(seconds);
  Biquad colour;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The spray's centre sinks as the droplets fall back.
    if (i % 32 == 0) colour.BandPass(centreHz * (0.55 + 0.45 * std::exp(-t / (decaySeconds * 0.8))), 0.6);
    const double envelope = std::min(1.0, t / 0.015) * std::exp(-t / decaySeconds);
    const float grain = Uniform(0.0f, 1.0f) < 0.3f ? 1.0f : 0.35f;  // droplets, not hiss
    b[i] = colour.Process(Noise() * grain) * static_cast<float>(envelope);
  }
  return b;
}
}  // namespace

Buffer WaterIn() {
  Buffer b = Silence(1.4);
  // The body breaks the surface: a dull slap, then spray and a cloud of bubbles.
  Buffer slap = NoiseBurst(0.001, 0.03, 0.15);
  LowPass(slap, 1200);
  MixInto(b, slap, 0, 1.2f);
  MixInto(b, Mode(70, 0.06, 0.3, 0.8f), 0);
  MixInto(b, Splash(1.1, 0.28, 3200), Samples(0.01), 1.6f);
  for (int k = 0; k < 45; ++k) {
    const double at = 0.03 + std::pow(Uniform(0.0f, 1.0f), 1.8) * 0.9;
    MixInto(b, Bubble(Uniform(350, 1500), Uniform(0.008f, 0.03f)), Samples(at), Uniform(0.1f, 0.35f));
  }
  HighPass(b, 45);
  Fade(b, 0.001, 0.2);
  NormalizePeak(b, 0.7f);
  return b;
}

Buffer WaterOut() {
  Buffer b = Silence(1.1);
  // Climbing out: water sloshing off, then drips.
  MixInto(b, Splash(0.6, 0.18, 1500), 0, 1.0f);
  Buffer slosh = NoiseBurst(0.06, 0.2, 0.6);
  LowPass(slosh, 700);
  MixInto(b, slosh, 0, 0.8f);
  for (int k = 0; k < 14; ++k) {
    const double at = 0.05 + Uniform(0.0f, 0.9f);
    MixInto(b, Bubble(Uniform(900, 2400), Uniform(0.006f, 0.015f)), Samples(at), Uniform(0.2f, 0.45f));
  }
  HighPass(b, 60);
  Fade(b, 0.01, 0.15);
  NormalizePeak(b, 0.55f);
  return b;
}

Buffer Click() {
  // A soft, woody tick: a bright short mode over a lower one, no tail.
  Buffer b = Silence(0.045);
  MixInto(b, Mode(2100, 0.004, 0.045, 1.0f), 0);
  MixInto(b, Mode(780, 0.007, 0.045, 0.6f), 0);
  Buffer tick = NoiseBurst(0.0, 0.0008, 0.01);
  HighPass(tick, 3000);
  MixInto(b, tick, 0, 0.5f);
  Fade(b, 0.0002, 0.01);
  NormalizePeak(b, 0.5f);
  return b;
}

}  // namespace crux::sounds
