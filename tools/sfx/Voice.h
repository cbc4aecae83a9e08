#pragma once
// A small formant voice: a harmonic glottal source with jitter, shimmer and breath, shaped by a
// cascade of five vocal-tract resonators. Efforts are written as keyframes (pitch, voicing,
// breath, brightness, vowel) that the renderer glides between, which is what keeps a grunt or a
// scream from sounding like a word read out.

#include <array>
#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace crux::sfx {

// Formant frequencies and bandwidths of an adult male vocal tract, in Hz.
struct Vowel {
  std::array<double, 5> hz;
  std::array<double, 5> bandwidth;
};

namespace vowels {
extern const Vowel kAh;      // "aah"
extern const Vowel kUh;      // "uh", "hup"
extern const Vowel kSchwa;   // relaxed "ə"
extern const Vowel kOo;      // "oo", "w"
extern const Vowel kOh;      // "aw"
extern const Vowel kAe;      // "a" in "cat"
extern const Vowel kNg;      // nasal murmur, "hngh"
extern const Vowel kClosed;  // lips shut, "p"
extern const Vowel kScream;  // "aah" shouted: the jaw drops, F1 climbs
}  // namespace vowels

struct VoiceKey {
  double t;       // seconds
  double f0;      // Hz, for the male speaker; the speaker scales it
  double voice;   // 0..1 voiced amplitude
  double breath;  // 0..1 aspiration amplitude
  double tilt;    // harmonic slope: 0.7 shouted, 1.2 normal, 1.7 soft
  const Vowel* vowel;
};

struct Speaker {
  double pitch = 1.0;    // multiplies every key's f0
  double formant = 1.0;  // vocal-tract scale: 1.17 for a woman, 1.3 for a child
  double breathiness = 0.12;
  double jitter = 0.010;  // relative pitch wander
  double tempo = 1.0;     // multiplies every key's time
};

namespace speakers {
extern const Speaker kMan;
extern const Speaker kWoman;
extern const Speaker kYoung;
}  // namespace speakers

struct VoiceStyle {
  double vibratoHz = 5.5;
  double vibratoDepth = 0.0;  // relative
  double roughness = 0.0;     // 0..1, period-doubling rasp of a strained throat
  double shimmer = 0.08;      // relative amplitude wander
  double noise = 0.0;         // extra breath under the tone: screams and gasps are not clean
};

Buffer RenderVoice(const std::vector<VoiceKey>& keys, const Speaker& speaker, const VoiceStyle& style,
                   std::uint64_t seed);

}  // namespace crux::sfx
