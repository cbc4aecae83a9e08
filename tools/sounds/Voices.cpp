#include "Voices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace crux::sounds {
namespace {

struct Vowel {
  std::array<double, 5> f;
  std::array<double, 5> bw;
};

// Adult male formants (Hz) and bandwidths.
const Vowel kA{{730, 1090, 2440, 3400, 4000}, {80, 90, 120, 175, 250}};
const Vowel kUh{{640, 1190, 2390, 3400, 4000}, {80, 90, 120, 175, 250}};
const Vowel kSchwa{{500, 1500, 2500, 3400, 4000}, {70, 90, 120, 175, 250}};
const Vowel kU{{300, 870, 2240, 3300, 3900}, {60, 90, 120, 175, 250}};
const Vowel kO{{570, 840, 2410, 3300, 3900}, {70, 90, 120, 175, 250}};
const Vowel kAe{{660, 1720, 2410, 3400, 4000}, {80, 100, 120, 175, 250}};
const Vowel kN{{260, 1100, 2300, 3300, 4000}, {100, 300, 300, 300, 300}};

// One breakpoint of an utterance; everything glides linearly to the next one.
struct Point {
  double t;          // seconds
  double f0;         // Hz, before the voice set's scaling
  float voice;       // voiced loudness
  float aspiration;  // "h" noise through the vocal tract
  Vowel vowel;
  float creak = 0.0f;         // 0..1: irregular, period-doubled phonation of strain
  float frication = 0.0f;     // "f" noise at the lips
  double openQuotient = 0.5;  // shorter open phase: pressed, effortful voice
};

// Glottal flow of one period (Rosenberg's pulse): opening, faster closing, closed.
double GlottalFlow(double phase, double open) {
  const double rise = open * 0.72, fall = open * 0.28;
  if (phase < rise) return 0.5 * (1.0 - std::cos(kPi * phase / rise));
  if (phase < rise + fall) return std::cos(0.5 * kPi * (phase - rise) / fall);
  return 0.0;
}

double Smooth(double u) { return u * u * (3.0 - 2.0 * u); }

Buffer Speak(const std::vector<Point>& points, const VoiceSet& set, double vibratoHz = 0.0, double vibratoDepth = 0.0) {
  const int n = Samples(points.back().t);
  Buffer out(static_cast<std::size_t>(n));
  std::array<Resonator, 5> tract;
  Biquad aspirationColour, fricationColour, fricationTop, presence;
  aspirationColour.HighPass(400);
  // The five resonances alone roll the top off too steeply and sound muffled; the higher
  // formants of a real voice come back through a parallel branch.
  presence.HighPass(3000 * set.tract, 0.9);
  fricationColour.HighPass(1600);
  fricationTop.LowPass(7500);
  double phase = 0.0, previousFlow = 0.0, wander = 0.0, periodJitter = 0.0;
  float periodGain = 1.0f;
  bool alternate = false;
  std::size_t segment = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    while (segment + 2 < points.size() && t >= points[segment + 1].t) ++segment;
    const Point& a = points[segment];
    const Point& b = points[segment + 1];
    const double u = std::clamp((t - a.t) / std::max(b.t - a.t, 1e-6), 0.0, 1.0);
    const double s = Smooth(u);
    auto mix = [&](double x, double y) { return x + (y - x) * s; };

    const float creak = static_cast<float>(mix(a.creak, b.creak));
    wander = 0.999 * wander + 0.001 * Noise() * 30.0 * set.jitter;  // slow drift of pitch
    const double vibrato = 1.0 + vibratoDepth * std::sin(2.0 * kPi * vibratoHz * t);
    const double f0 = std::exp(std::log(a.f0) + (std::log(b.f0) - std::log(a.f0)) * u) * set.pitch * vibrato *
                      (1.0 + wander + periodJitter);
    if (i % 16 == 0)
      for (std::size_t k = 0; k < tract.size(); ++k)
        tract[k].Set(mix(a.vowel.f[k], b.vowel.f[k]) * set.tract, mix(a.vowel.bw[k], b.vowel.bw[k]));

    phase += f0 / kRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      alternate = !alternate;
      periodJitter = set.jitter * Noise() * (1.0 + 8.0 * creak);
      periodGain = static_cast<float>(1.0 + set.shimmer * Noise()) * (alternate ? 1.0f - 0.75f * creak : 1.0f);
    }
    const double open = mix(a.openQuotient, b.openQuotient);
    const double flow = GlottalFlow(phase, open);
    // The radiated pulse is the flow's slope; dividing by f0 keeps loudness level across pitch.
    const double pulse = (flow - previousFlow) * kRate / (f0 * 6.0);
    previousFlow = flow;

    const float voice = static_cast<float>(mix(a.voice, b.voice));
    const float aspiration = static_cast<float>(mix(a.aspiration, b.aspiration));
    const float noise = aspirationColour.Process(Noise());
    float excitation = static_cast<float>(pulse) * voice * periodGain +
                       noise * (aspiration + static_cast<float>(set.breath) * voice * static_cast<float>(0.3 + flow));
    float y = excitation;
    for (Resonator& r : tract) y = r.Process(y);
    y += presence.Process(excitation) * 3.0f;
    const float frication = static_cast<float>(mix(a.frication, b.frication));
    if (frication > 0.0f) y += fricationTop.Process(fricationColour.Process(Noise())) * frication;
    out[static_cast<std::size_t>(i)] = y;
  }
  HighPass(out, 75.0);
  LowPass(out, 9000.0);
  RockFaceEcho(out, 0.5f);
  Fade(out, 0.004, 0.03);
  NormalizePeak(out, 0.6f);
  return out;
}

}  // namespace

std::vector<VoiceSet> VoiceSets() {
  return {
      {.suffix = "", .pitch = 1.0, .tract = 1.0, .jitter = 0.008, .shimmer = 0.05, .breath = 0.05},
      {.suffix = "W", .pitch = 1.75, .tract = 1.17, .jitter = 0.008, .shimmer = 0.05, .breath = 0.09},
      {.suffix = "Z", .pitch = 0.8, .tract = 0.93, .jitter = 0.022, .shimmer = 0.12, .breath = 0.08},
  };
}

std::vector<Buffer> JumpVoices(const VoiceSet& set) {
  std::vector<Buffer> clips;
  // "Hup!": a breath, a short rising vowel cut off by closed lips.
  clips.push_back(Speak({{0.00, 115, 0.0f, 0.5f, kUh},
                         {0.05, 115, 0.0f, 0.4f, kUh},
                         {0.07, 118, 1.0f, 0.05f, kUh, 0, 0, 0.4},
                         {0.17, 138, 0.9f, 0.05f, kUh, 0, 0, 0.4},
                         {0.20, 130, 0.0f, 0.0f, kSchwa}},
                        set));
  // "Hah!": open vowel thrown out and falling.
  clips.push_back(Speak({{0.00, 130, 0.0f, 0.6f, kA},
                         {0.06, 130, 0.0f, 0.5f, kA},
                         {0.08, 132, 1.0f, 0.1f, kA, 0, 0, 0.4},
                         {0.22, 108, 0.8f, 0.1f, kA, 0.2f, 0, 0.45},
                         {0.30, 100, 0.0f, 0.05f, kA, 0.4f}},
                        set));
  // "Hnngh!": strained, through the nose, ending in creak.
  clips.push_back(Speak({{0.00, 105, 0.0f, 0.3f, kN},
                         {0.03, 105, 0.7f, 0.05f, kN, 0.1f, 0, 0.35},
                         {0.12, 118, 1.0f, 0.05f, kUh, 0.1f, 0, 0.35},
                         {0.26, 98, 0.8f, 0.1f, kUh, 0.6f, 0, 0.35},
                         {0.34, 90, 0.0f, 0.0f, kSchwa, 0.8f}},
                        set));
  return clips;
}

std::vector<Buffer> FallVoices(const VoiceSet& set) {
  std::vector<Buffer> clips;
  // "Aaaah!": a cry that rises, then sinks away as the climber drops.
  clips.push_back(Speak({{0.00, 200, 0.0f, 0.2f, kA},
                         {0.05, 215, 1.0f, 0.05f, kA, 0, 0, 0.45},
                         {0.25, 265, 1.0f, 0.05f, kA, 0, 0, 0.45},
                         {0.90, 215, 0.8f, 0.08f, kAe, 0, 0, 0.5},
                         {1.20, 170, 0.5f, 0.1f, kAe, 0.1f},
                         {1.35, 160, 0.0f, 0.0f, kAe}},
                        set, 5.5, 0.018));
  // "Whoa-aah!": a surprised glide into the cry.
  clips.push_back(Speak({{0.00, 170, 0.2f, 0.1f, kU},
                         {0.06, 175, 1.0f, 0.05f, kU, 0, 0, 0.5},
                         {0.22, 200, 1.0f, 0.05f, kO, 0, 0, 0.5},
                         {0.40, 250, 1.0f, 0.05f, kA, 0, 0, 0.45},
                         {0.95, 200, 0.7f, 0.08f, kA, 0, 0, 0.5},
                         {1.20, 165, 0.0f, 0.0f, kA, 0.2f}},
                        set, 6.0, 0.02));
  // "Noooo!": a long, sinking protest.
  clips.push_back(Speak({{0.00, 195, 0.6f, 0.0f, kN},
                         {0.10, 205, 0.8f, 0.02f, kN},
                         {0.18, 225, 1.0f, 0.05f, kO, 0, 0, 0.45},
                         {0.70, 215, 0.9f, 0.05f, kO, 0, 0, 0.5},
                         {1.05, 160, 0.6f, 0.08f, kU, 0.15f},
                         {1.20, 150, 0.0f, 0.0f, kU}},
                        set, 5.0, 0.025));
  return clips;
}

std::vector<Buffer> HitVoices(const VoiceSet& set) {
  std::vector<Buffer> clips;
  // "Ugh!": the breath knocked out, pitch collapsing into creak.
  clips.push_back(Speak({{0.00, 160, 0.3f, 0.6f, kUh, 0, 0, 0.35},
                         {0.02, 165, 1.0f, 0.2f, kUh, 0, 0, 0.35},
                         {0.12, 120, 0.9f, 0.1f, kSchwa, 0.3f, 0, 0.4},
                         {0.24, 90, 0.4f, 0.05f, kSchwa, 0.8f},
                         {0.30, 85, 0.0f, 0.0f, kSchwa, 0.9f}},
                        set));
  // "Oof!": a rounded grunt and the air leaving through the lips.
  clips.push_back(Speak({{0.00, 140, 0.4f, 0.4f, kU, 0, 0, 0.4},
                         {0.02, 145, 1.0f, 0.1f, kU, 0, 0, 0.4},
                         {0.13, 112, 0.8f, 0.1f, kO, 0.2f, 0, 0.45},
                         {0.17, 105, 0.0f, 0.05f, kU, 0, 0.5f},
                         {0.30, 100, 0.0f, 0.0f, kU, 0, 0.0f}},
                        set));
  // "Ow!": sharp, gliding from open to rounded.
  clips.push_back(Speak({{0.00, 180, 0.5f, 0.2f, kA, 0, 0, 0.4},
                         {0.02, 190, 1.0f, 0.05f, kA, 0, 0, 0.4},
                         {0.16, 175, 1.0f, 0.05f, kAe, 0, 0, 0.45},
                         {0.32, 130, 0.7f, 0.05f, kU, 0.1f},
                         {0.40, 120, 0.0f, 0.0f, kU, 0.2f}},
                        set, 6.5, 0.01));
  return clips;
}

}  // namespace crux::sounds
