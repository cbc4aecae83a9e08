/*
 * Synthesises the game's sound effects by layering filtered noise, ringing modes, horn tones and a
 * formant voice into a Buffer, then shaping its ends. Catalogue lists the clips with their names,
 * levels and a function for each; no samples are made until that function is called. Where a clip
 * uses chance, it seeds its own Rng and passes it by reference to the helpers, so a clip comes out
 * the same on each run. Adding, removing or reordering a draw therefore changes everything drawn
 * after it in that clip, but leaves the other clips alone.
 */
#include "Clips.h"

#include <algorithm>
#include <cmath>

#include "Voice.h"

namespace crux::sfx {

namespace {

// ---------------------------------------------------------------- shared gestures

// Filtered noise under an attack-decay envelope; `shape` sets the filter for time t.
template <typename Shape>
Buffer NoiseBurst(Rng& rng, double length, double attack, double decay, Shape shape) {
  // The envelope is applied after the filter, so a moving filter does not disturb the timing of
  // the attack and decay.
  Buffer b(Samples(length), 0.0f);
  Biquad f;
  for (int i = 0; i < static_cast<int>(b.size()); ++i) {
    const double t = Seconds(i);
    // Filter settings are refreshed every 16 samples, which is cheaper than each sample. Sample 0
    // is included, so the filter is set before it is first used.
    if (i % 16 == 0) shape(f, t);
    b[i] = static_cast<float>(f.Process(static_cast<float>(rng.Noise())) * AttackDecay(t, attack, decay));
  }
  return b;
}

// A small stone striking rock: two inharmonic ringing modes and a tick of grit.
void AddStoneTick(Buffer& b, Rng& rng, double at, double gain, double lowHz = 1800, double highHz = 6500) {
  // The second mode is placed relative to the first: a 2000 Hz stone gets its partner between 2700
  // and 4400 Hz, mostly off the octave, so the pair sounds like a hard object and not a note.
  const double hz = rng.Uniform(lowHz, highHz);
  AddMode(b, at, {hz, rng.Uniform(0.006, 0.025), gain, 1.0, rng.Uniform(0, 2 * kPi)});
  AddMode(b, at, {hz * rng.Uniform(1.35, 2.2), rng.Uniform(0.004, 0.012), gain * 0.5, 1.0, rng.Uniform(0, 2 * kPi)});
  Buffer grit = NoiseBurst(rng, 0.006, 0.0005, 0.003, [](Biquad& f, double) { f.SetHighPass(3000); });
  Mix(b, grit, at, gain * 0.6);
}

// A drop of water or a rising bubble: a sine whose pitch climbs as it decays.
void AddBubble(Buffer& b, Rng& rng, double at, double gain, double lowHz, double highHz) {
  // The last value, above 1, is what makes the pitch climb.
  AddMode(b, at, {rng.Uniform(lowHz, highHz), rng.Uniform(0.012, 0.045), gain, rng.Uniform(1.3, 2.0)});
}

Buffer Trim(Buffer b, double seconds) {
  // Only shortens: a buffer already under the given time keeps its length.
  b.resize(std::min(b.size(), static_cast<std::size_t>(Samples(seconds))));
  return b;
}

// ---------------------------------------------------------------- impacts

// A hand or foot meeting rock: a short scuff of band-passed noise with grainy texture, the
// dull knock of the limb and a few grains of grit.
Buffer Footstep(std::uint64_t seed) {
  Rng rng(seed);
  const double length = 0.26;
  // Pitch and decay are drawn once per clip, which is what sets the footsteps apart from one
  // another beyond their noise.
  const double centre = rng.Uniform(900, 1700), decay = rng.Uniform(0.07, 0.13);
  Buffer b(Samples(length), 0.0f);
  Biquad band, grainLp;
  // Noise this slow, once rectified below, becomes an irregular bumpy level of a few hundred bumps
  // a second at most.
  grainLp.SetLowPass(rng.Uniform(120, 260));
  for (int i = 0; i < static_cast<int>(b.size()); ++i) {
    const double t = Seconds(i);
    // The scuff darkens as it goes: a centre of 1000 Hz ends near 650.
    if (i % 16 == 0) band.SetBandPass(centre * (1 - 0.35 * t / length), 1.1);
    // Grains: the scuff is a run of tiny catches on rough rock, not a smooth hiss.
    const double grain = std::fabs(grainLp.Process(static_cast<float>(rng.Noise()))) * 6.0;
    // The grain term is capped, so texture scales the envelope between 0.45 and 1.95: the scuff
    // never drops out between grains and a rare peak cannot spike.
    const double env = AttackDecay(t, 0.003, decay) * (0.45 + std::min(1.5, grain));
    b[i] = static_cast<float>(band.Process(static_cast<float>(rng.Noise())) * env);
  }
  // A low-pass at 260 Hz removes most of the noise's energy, hence a mixing gain above 1.
  Buffer knock = NoiseBurst(rng, 0.12, 0.002, 0.05, [](Biquad& f, double) { f.SetLowPass(260); });
  Mix(b, knock, 0.0, 1.6);
  AddMode(b, 0.0, {rng.Uniform(95, 140), 0.06, 0.25, 0.85});
  const int grit = rng.Int(2, 6);
  for (int k = 0; k < grit; ++k) {
    // Both values are drawn into locals before the call. The order in which function arguments are
    // evaluated is not fixed, so drawing them inside the call could give a different sound from
    // another compiler.
    const double at = rng.Uniform(0.005, 0.09), gain = rng.Uniform(0.04, 0.12);
    AddStoneTick(b, rng, at, gain);
  }
  Fade(b, 0.001, 0.03);
  return Trim(b, length);
}

// A bone giving way: a hard broadband snap, the woody ring of the break and a brittle crackle
// that dies away, over a muffled knock of flesh.
Buffer BoneCrack(std::uint64_t seed) {
  Rng rng(seed);
  const double length = 0.42;
  Buffer b(Samples(length), 0.0f);
  Buffer snap = NoiseBurst(rng, 0.05, 0.0004, 0.012, [](Biquad& f, double) { f.SetHighPass(1200); });
  Mix(b, snap, 0.0, 1.0);
  // The three ranges do not overlap, so the modes stay apart whatever is drawn.
  for (double hz : {rng.Uniform(2400, 3200), rng.Uniform(4200, 5600), rng.Uniform(6800, 8800)})
    AddMode(b, 0.0, {hz, rng.Uniform(0.006, 0.014), 0.35, 1.0, rng.Uniform(0, 2 * kPi)});
  AddMode(b, 0.0, {rng.Uniform(380, 620), rng.Uniform(0.035, 0.06), 0.45, 0.9});
  AddMode(b, 0.0, {rng.Uniform(1100, 1800), rng.Uniform(0.02, 0.035), 0.35, 0.95});
  // Crackle: the splinters let go one after another, sparser and softer as they go.
  const int splinters = rng.Int(7, 14);
  // The crackle starts a little after the snap so that the two are heard separately.
  double at = rng.Uniform(0.008, 0.02);
  for (int k = 0; k < splinters; ++k) {
    // Loudness falls with time and not with the splinter's number: one at 60 ms has about 37% of
    // the strength of one at the start, before its random share.
    const double gain = 0.55 * std::exp(-at / 0.06) * rng.Uniform(0.4, 1.0);
    Buffer s =
        NoiseBurst(rng, 0.01, 0.0003, rng.Uniform(0.0015, 0.004), [](Biquad& f, double) { f.SetHighPass(1800); });
    Mix(b, s, at, gain);
    AddMode(b, at, {rng.Uniform(1500, 5200), rng.Uniform(0.004, 0.01), gain * 0.4, 1.0, rng.Uniform(0, 2 * kPi)});
    // Gaps widen as time passes. At 0.15 s the factor is 3, so the next splinter comes 18 to 90 ms
    // later instead of 6 to 30.
    at += rng.Uniform(0.006, 0.03) * (1 + 2.0 * at / 0.15);
    // No splinter starts after 0.25 s, so fewer may sound than were drawn, and the last one is
    // over before the closing fade begins at 0.38 s.
    if (at > 0.25) break;
  }
  Buffer flesh = NoiseBurst(rng, 0.2, 0.002, 0.07, [](Biquad& f, double) { f.SetLowPass(300); });
  Mix(b, flesh, 0.0, 1.4);
  Fade(b, 0.0003, 0.04);
  return Trim(b, length);
}

// Pebbles shaken loose: a few stones, each bouncing down with shorter and softer hops, over a
// trickle of sand.
Buffer Pebbles(std::uint64_t seed) {
  Rng rng(seed);
  const double length = 1.0;
  Buffer b(Samples(length), 0.0f);
  const int stones = rng.Int(3, 6);
  for (int s = 0; s < stones; ++s) {
    double at = rng.Uniform(0.0, 0.3), hop = rng.Uniform(0.07, 0.16), gain = rng.Uniform(0.5, 1.0);
    // Each stone keeps its own pitch range through all its bounces, so the ear can follow it as
    // one object.
    const double low = rng.Uniform(1600, 3000), high = low * rng.Uniform(1.5, 2.4);
    // The start is replaced after it has been drawn, which leaves the later draws of the sequence
    // where they were.
    if (s == 0) at = 0.002;  // something must strike at once: the clip plays as the pebbles fall
    // A stone stops when its hops get too short, its strikes too soft or the clip's end too near.
    // With a first hop of 0.1 s shrinking by 0.7 and a gain of 1 shrinking by 0.65, it strikes six
    // times in 0.28 s; the next hop would be 0.0118 s, under the limit.
    while (at < length - 0.05 && gain > 0.05) {
      AddStoneTick(b, rng, at, gain, low, high);
      at += hop;
      hop *= rng.Uniform(0.6, 0.78);
      gain *= rng.Uniform(0.55, 0.75);
      if (hop < 0.012) break;
    }
  }
  Buffer sand = NoiseBurst(rng, 0.8, 0.05, 0.5, [](Biquad& f, double) { f.SetBandPass(4200, 1.2); });
  Mix(b, sand, 0.0, 0.12);
  Fade(b, 0.0005, 0.08);
  return Trim(b, length);
}

// A body landing: low-passed noise with a sagging pitched body, the slap of cloth and skin and a
// little scattered gravel.
Buffer BodyFall(std::uint64_t seed) {
  Rng rng(seed);
  const double length = 0.6;
  Buffer b(Samples(length), 0.0f);
  // The cutoff slides from 320 Hz to 140 Hz over the first 0.15 s and stays there, so the impact
  // is brightest at contact.
  Buffer thud = NoiseBurst(rng, length, 0.003, rng.Uniform(0.14, 0.2),
                           [](Biquad& f, double t) { f.SetLowPass(320 - 180 * std::min(1.0, t / 0.15), 0.9); });
  Mix(b, thud, 0.0, 2.2);
  // The last value, below 1, makes the pitch sag as the mode rings.
  AddMode(b, 0.0, {rng.Uniform(62, 92), rng.Uniform(0.16, 0.24), 0.7, 0.7});
  AddMode(b, 0.0, {rng.Uniform(140, 190), 0.08, 0.3, 0.8});
  Buffer slap = NoiseBurst(rng, 0.08, 0.001, 0.025, [&](Biquad& f, double) { f.SetBandPass(1000, 1.0); });
  Mix(b, slap, 0.0, 0.5);
  const int grit = rng.Int(3, 7);
  for (int k = 0; k < grit; ++k) {
    // Gravel begins at 30 ms at the earliest, after the thud, as something the landing has set
    // moving.
    const double at = rng.Uniform(0.03, 0.3), gain = rng.Uniform(0.03, 0.1);
    AddStoneTick(b, rng, at, gain);
  }
  Fade(b, 0.0005, 0.1);
  return Trim(b, length);
}

// ---------------------------------------------------------------- water

// Falling into the pool: a broadband splash, a swell of churned water, a cloud of bubbles that
// thins out and drops raining back.
Buffer WaterIn() {
  // The seed is fixed because there is a single clip of this sound; the numbered sets take theirs
  // as a parameter.
  Rng rng(7101);
  const double length = 1.4;
  Buffer b(Samples(length), 0.0f);
  // The band falls from 2400 Hz to 1200 Hz in 0.3 s, as the spray gives way to heavier water.
  Buffer splash = NoiseBurst(rng, length, 0.006, 0.35,
                             [](Biquad& f, double t) { f.SetBandPass(2400 - 1200 * std::min(1.0, t / 0.3), 0.8); });
  Mix(b, splash, 0.0, 1.0);
  Buffer slosh = NoiseBurst(rng, length, 0.08, 0.9, [](Biquad& f, double) { f.SetLowPass(650); });
  Mix(b, slosh, 0.0, 1.2);
  AddMode(b, 0.0, {rng.Uniform(110, 140), 0.15, 0.35, 0.8});
  // Squaring the uniform draw crowds the bubbles towards the start: a draw of 0.5 lands at 0.02 +
  // 0.25 × 1.1 = 0.295 s, so about half of them come before 0.3 s.
  for (int k = 0; k < 110; ++k) {
    const double at = 0.02 + std::pow(rng.Uniform(0, 1), 2.0) * 1.1;  // dense at first
    AddBubble(b, rng, at, rng.Uniform(0.03, 0.12) * std::exp(-at / 0.8), 400, 1900);
  }
  // The drops use the same gesture as the bubbles, but higher, and not before 0.3 s.
  for (int k = 0; k < 16; ++k) {
    const double at = rng.Uniform(0.3, 1.2), gain = rng.Uniform(0.03, 0.07);
    AddBubble(b, rng, at, gain, 1500, 3400);
  }
  Fade(b, 0.001, 0.2);
  return Trim(b, length);
}

// Climbing out: water pulled along with the body, streaming off, then the last drips.
Buffer WaterOut() {
  Rng rng(7202);
  const double length = 1.3;
  Buffer b(Samples(length), 0.0f);
  // The opposite of the splash: the band rises from 500 Hz to 1900 Hz in 0.25 s while a slow
  // attack swells the level.
  Buffer pull = NoiseBurst(rng, length, 0.16, 0.55,
                           [](Biquad& f, double t) { f.SetBandPass(500 + 1400 * std::min(1.0, t / 0.25), 0.9); });
  Mix(b, pull, 0.0, 1.2);
  Buffer stream = NoiseBurst(rng, length, 0.2, 0.8, [](Biquad& f, double) { f.SetBandPass(3000, 1.5); });
  // The stream is as long as the clip and starts 50 ms late, so its last 50 ms fall past the end.
  Mix(b, stream, 0.05, 0.35);
  for (int k = 0; k < 45; ++k) {
    const double at = 0.05 + rng.Uniform(0, 0.5);
    AddBubble(b, rng, at, rng.Uniform(0.03, 0.09), 500, 1700);
  }
  // The power of 1.5 thins the drips towards the end: a draw of 0.5 lands near 0.65 s, before the
  // middle of their range. Their loudness decays from 0.35 s, where the first may fall.
  for (int k = 0; k < 14; ++k) {
    const double at = 0.35 + std::pow(rng.Uniform(0, 1), 1.5) * 0.85;
    AddBubble(b, rng, at, rng.Uniform(0.05, 0.12) * std::exp(-(at - 0.35) / 0.6), 1200, 3000);
  }
  Fade(b, 0.005, 0.15);
  return Trim(b, length);
}

// ---------------------------------------------------------------- ambience

// One bird call: a few frequency-swept sine grains with a fast vibrato and a faint overtone.
void AddBirdPhrase(Buffer& b, Rng& rng, double at) {
  // The time comes in by value, so moving it on from chirp to chirp leaves the caller's clock
  // alone. The caller may start its next phrase while this one is still sounding.
  const int chirps = rng.Int(2, 6);
  const double base = rng.Uniform(2600, 4200);
  // One sweep serves the whole phrase, so its chirps all rise or all fall and sound like the same
  // bird.
  const double sweep = rng.Uniform(-0.45, 0.5);
  const double vibHz = rng.Uniform(22, 45), vibDepth = rng.Uniform(0.02, 0.06);
  for (int c = 0; c < chirps; ++c) {
    const double dur = rng.Uniform(0.05, 0.13);
    // Even the strongest downward sweep, 1 - 0.45 × 1.2 = 0.46, leaves the end pitch well above
    // zero.
    const double start = base * rng.Uniform(0.92, 1.08), end = start * (1 + sweep * rng.Uniform(0.6, 1.2));
    const double gain = rng.Uniform(0.5, 1.0);
    const int first = Samples(at), n = Samples(dur);
    // Grows the buffer when a chirp runs past its end, since samples are written directly below.
    if (static_cast<int>(b.size()) < first + n) b.resize(first + n, 0.0f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
      const double u = static_cast<double>(i) / n;
      const double hz = (start + (end - start) * u) * (1 + vibDepth * std::sin(2 * kPi * vibHz * u * dur));
      // The phase is summed sample by sample because the pitch keeps changing; computing it from
      // time and the current pitch would give the wrong pitch.
      phase += 2 * kPi * hz / kRate;
      // A squared sine is zero at both ends of the chirp, so it neither starts nor stops with a
      // click.
      const double env = std::pow(std::sin(kPi * u), 2.0);
      b[first + i] += static_cast<float>(gain * env * (std::sin(phase) + 0.12 * std::sin(2 * phase)));
    }
    at += dur + rng.Uniform(0.03, 0.12);
  }
}

// Wind over the crag with birds far off: three bands of noise whose level and pitch drift slowly
// (gusts), birds dulled by distance and a wide outdoor reverb. The overhang is folded into the
// start so the loop never seams.
Buffer NatureLoop() {
  Rng rng(9001);
  const double loop = 20.0, overhang = 2.0;
  const int n = Samples(loop + overhang);
  Buffer wind(n, 0.0f);
  Biquad body, whistle, rumble, air;
  rumble.SetLowPass(180);
  air.SetLowPass(1800, 0.6);
  // Each slow wave gets its own starting phase, so the gusts do not all begin at the same point.
  const double p[6] = {rng.Uniform(0, 6.3), rng.Uniform(0, 6.3), rng.Uniform(0, 6.3),
                       rng.Uniform(0, 6.3), rng.Uniform(0, 6.3), rng.Uniform(0, 6.3)};
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    // Never quite still: the lulls keep a third of the gusts' strength.
    const double gust = 0.62 + 0.2 * std::sin(2 * kPi * t / 8.7 + p[0]) + 0.1 * std::sin(2 * kPi * t / 3.3 + p[1]) +
                        0.06 * std::sin(2 * kPi * t / 1.7 + p[2]);
    // With gusts between 0.26 and 0.98, the body's centre wanders between about 428 and 735 Hz and
    // the whistle's between about 947 and 1511 Hz.
    if (i % 16 == 0) {
      body.SetBandPass(420 + 260 * gust + 60 * std::sin(2 * kPi * t / 5.1 + p[3]), 0.9);
      whistle.SetBandPass(950 + 450 * gust + 120 * std::sin(2 * kPi * t / 2.3 + p[4]), 7.0);
    }
    // Body and whistle filter the same noise, while the rumble draws its own. The whistle is
    // scaled by the gust squared, so it all but vanishes in a lull and comes forward in a strong
    // gust.
    const double x = rng.Noise();
    const double y =
        body.Process(static_cast<float>(x)) * gust + 0.35 * whistle.Process(static_cast<float>(x)) * gust * gust +
        0.8 * rumble.Process(static_cast<float>(rng.Noise())) * (0.6 + 0.4 * std::sin(2 * kPi * t / 6.1 + p[5]));
    wind[i] = air.Process(static_cast<float>(y));
  }
  Buffer birds(n, 0.0f);
  // Birds stay clear of the folded ends so no call is cut in half by the crossfade.
  double at = rng.Uniform(2.5, 3.5);
  // A phrase lasts at most 6 × 0.13 + 5 × 0.12 = 1.38 s, so one started just before 18 s is over
  // by 19.4 s, inside the 20 s loop. Only its echo can reach the overhang.
  while (at < loop - 2.0) {
    AddBirdPhrase(birds, rng, at);
    at += rng.Uniform(0.8, 2.6);
  }
  Biquad distance;
  distance.SetLowPass(5000);
  // The birds are dulled before the reverb, so the echoes are dull as well.
  for (auto& x : birds) x = distance.Process(x);
  birds = Reverb(birds, 1.6, 1.4, 0.45, 9002);
  // Whatever length the reverb returns, the birds are brought back to the wind's 22 s.
  birds.resize(n);
  Mix(wind, birds, 0.0, 0.2);
  // There is no Fade here, unlike in the other ambient and water clips: silence at the ends would
  // be heard as a gap on every pass of the loop.
  return LoopCrossfade(wind, Samples(loop), Samples(overhang));
}

// ---------------------------------------------------------------- interface

struct Note {
  // Times are in seconds. For plucks and bells the length is the decay of the lowest partial; for
  // a horn it is how long the note is held.
  double at, hz, length, gain;
};

// A soft struck tone: harmonic partials, the higher ones dying first.
void AddPluck(Buffer& b, const Note& n, double brightness = 1.0) {
  // Decay is divided by 1 + 0.6k, so a 0.9 s pluck has its top partial dying in about 0.26 s.
  // Brightness scales the overtones and leaves the fundamental as it is.
  const double ratios[5] = {1.0, 2.0, 3.0, 4.0, 6.0};
  const double gains[5] = {1.0, 0.45 * brightness, 0.22 * brightness, 0.12 * brightness, 0.05 * brightness};
  for (int k = 0; k < 5; ++k) AddMode(b, n.at, {n.hz * ratios[k], n.length / (1 + 0.6 * k), n.gain * gains[k]});
}

// A small bell: inharmonic partials.
void AddBell(Buffer& b, const Note& n) {
  // The uneven ratios give the metallic colour, and the top partial keeps just 17% of the note's
  // length, so the strike is bright and the tail nearly pure.
  const double ratios[5] = {1.0, 2.0, 2.76, 4.07, 5.4};
  const double gains[5] = {1.0, 0.35, 0.3, 0.12, 0.08};
  const double decays[5] = {1.0, 0.65, 0.45, 0.28, 0.17};
  for (int k = 0; k < 5; ++k) AddMode(b, n.at, {n.hz * ratios[k], n.length * decays[k], n.gain * gains[k]});
}

// A held brassy note: harmonics with a 1/k slope, a quick swell, late vibrato and a bend.
// `wah` opens and closes the tone like a plunger mute over the note.
void AddHorn(Buffer& b, const Note& n, double bend = 1.0, double cutoffHz = 4000, bool wah = false) {
  const int first = Samples(n.at), count = Samples(n.length);
  // Samples are added directly, so the buffer must reach the note's end first. Notes may overlap,
  // as chords do.
  if (static_cast<int>(b.size()) < first + count) b.resize(first + count, 0.0f);
  Biquad tone;
  tone.SetLowPass(cutoffHz, 0.8);
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = Seconds(i), u = t / n.length;
    // The cutoff starts at 0.35 of cutoffHz, opens to 1.25 of it about 36% into the note and is
    // shut again from 71% on. For 1600 Hz that is 560, 2000 and 560 Hz.
    if (wah && i % 16 == 0) tone.SetLowPass(cutoffHz * (0.35 + 0.9 * std::sin(kPi * std::min(1.0, u * 1.4))), 1.4);
    // Notes under 0.18 s, such as the quick ones of a fanfare, end before any vibrato begins.
    const double vib = t > 0.18 ? 0.006 * std::sin(2 * kPi * 5.2 * t) : 0.0;
    // The bend is reached at the note's end and moves by equal musical steps on the way: 0.89
    // takes 329.63 Hz down to about 293 Hz.
    const double hz = n.hz * std::pow(bend, u) * (1 + vib);
    phase += 2 * kPi * hz / kRate;
    double s = 0;
    // Harmonics stop short of half the sample rate, above which they would fold back as false
    // tones.
    for (int k = 1; k <= 8 && k * hz < 0.45 * kRate; ++k) s += std::sin(k * phase) / k;
    // The note rises in 30 ms, holds until 70% of its length and then falls in a straight line to
    // zero, so consecutive notes stay separate.
    const double env = std::min(1.0, t / 0.03) * (u < 0.7 ? 1.0 : 1 - (u - 0.7) / 0.3);
    b[first + i] += static_cast<float>(n.gain * env * tone.Process(static_cast<float>(s)));
  }
}

// The modes are fixed and only the tick uses noise. All of them decay within a few hundredths of a
// second, which keeps repeated presses from blurring.
Buffer Click() {
  Rng rng(5101);
  Buffer b(Samples(0.07), 0.0f);
  AddMode(b, 0.0, {2300, 0.014, 0.6});
  AddMode(b, 0.0, {4600, 0.007, 0.3});
  AddMode(b, 0.0, {720, 0.02, 0.35});
  Buffer tick = NoiseBurst(rng, 0.01, 0.0003, 0.003, [](Biquad& f, double) { f.SetHighPass(2500); });
  Mix(b, tick, 0.0, 0.5);
  Fade(b, 0.0003, 0.01);
  return Trim(b, 0.07);
}

// Needs no Fade, because its envelope starts at zero and has sunk almost to zero by the last
// sample.
Buffer Swipe() {
  Rng rng(5202);
  const double length = 0.36;
  Buffer b(Samples(length), 0.0f);
  Biquad band, air;
  air.SetHighPass(4000);
  for (int i = 0; i < static_cast<int>(b.size()); ++i) {
    const double u = Seconds(i) / length;
    // The sweep is exponential, three octaves at an even pace: 450 Hz at the start, 900 a third of
    // the way in and 3600 at the end.
    if (i % 16 == 0) band.SetBandPass(450 * std::pow(8.0, u), 1.6);
    // The power of 0.7 moves the peak forward, to about 37% of the length or 0.13 s, so the swipe
    // comes quickly and trails off.
    const double env = std::pow(std::sin(kPi * std::pow(u, 0.7)), 2.0);
    const float x = static_cast<float>(rng.Noise());
    b[i] = static_cast<float>(env * (band.Process(x) + 0.15 * air.Process(x)));
  }
  return b;
}

// Pure modes with no noise, so there is no Rng to seed.
Buffer Bing() {
  Buffer b(Samples(1.0), 0.0f);
  AddBell(b, {0.0, 1318.5, 0.9, 1.0});
  Fade(b, 0.001, 0.1);
  return Trim(b, 1.0);
}

// Notes start 0.11 s apart and the first three ring on under the next. The last is held longest
// and has the bell an octave above it, struck at the same moment, 0.33 s.
Buffer Finish() {
  Buffer b(Samples(1.3), 0.0f);
  const double notes[4] = {523.25, 659.26, 783.99, 1046.5};
  for (int k = 0; k < 4; ++k) AddPluck(b, {0.11 * k, notes[k], k == 3 ? 0.9 : 0.35, 0.8});
  AddBell(b, {0.33, 2093.0, 0.7, 0.25});
  Fade(b, 0.001, 0.12);
  return Trim(b, 1.3);
}

// Start times leave 10 to 20 ms of silence after each held note, which makes the horn sound
// tongued. The chord's voices are quieter than the single notes because four of them add up.
Buffer Win() {
  Buffer b(Samples(2.2), 0.0f);
  const double g4 = 392.0, c5 = 523.25, e5 = 659.26, g5 = 783.99;
  AddHorn(b, {0.00, g4, 0.13, 0.5});
  AddHorn(b, {0.14, c5, 0.13, 0.5});
  AddHorn(b, {0.28, e5, 0.13, 0.5});
  AddHorn(b, {0.42, g5, 0.30, 0.55});
  AddHorn(b, {0.74, e5, 0.12, 0.5});
  for (double hz : {c5, e5, g5, 1046.5}) AddHorn(b, {0.88, hz, 1.25, 0.3});
  // The sparkle climbs in whole tones, 2/12 of an octave each, from 2093 Hz to about 3729 Hz.
  for (int k = 0; k < 6; ++k) AddBell(b, {0.9 + 0.09 * k, 2093.0 * std::pow(2.0, k / 12.0 * 2), 0.5, 0.08});
  Fade(b, 0.002, 0.3);
  return Trim(b, 2.2);
}

// The notes sit on a 0.3 s grid and last 0.27 s, so each "wah" closes before the next opens. The
// last has a lower cutoff and a deeper bend, which makes it the darkest.
Buffer Lose() {
  Buffer b(Samples(1.8), 0.0f);
  // "Wah, wah, wah, waaah": muted horn falling by semitones, the last note bending down.
  const double notes[4] = {392.0, 369.99, 349.23, 329.63};
  for (int k = 0; k < 3; ++k) AddHorn(b, {0.3 * k, notes[k], 0.27, 0.6}, 0.98, 1600, true);
  AddHorn(b, {0.9, notes[3], 0.85, 0.6}, 0.89, 1300, true);
  Fade(b, 0.002, 0.15);
  return Trim(b, 1.8);
}

Buffer Die() {
  Rng rng(5404);
  Buffer b(Samples(2.4), 0.0f);
  Buffer drum = NoiseBurst(rng, 0.6, 0.003, 0.35, [](Biquad& f, double) { f.SetLowPass(220); });
  Mix(b, drum, 0.0, 1.6);
  AddMode(b, 0.0, {58, 0.9, 0.8, 0.8});
  // A minor chord that sinks: A, C, E falling to G#, B, D#.
  for (double hz : {220.0, 261.63, 329.63}) AddHorn(b, {0.05, hz, 1.1, 0.22}, 1.0, 1200);
  // The second chord enters at 1.05 s, while the first is still dying away until 1.15 s, so the
  // harmony slides instead of stopping. Its cutoff is lower too, so the sound darkens as it sinks.
  for (double hz : {207.65, 246.94, 311.13}) AddHorn(b, {1.05, hz, 1.3, 0.22}, 0.97, 900);
  Fade(b, 0.002, 0.5);
  return Trim(b, 2.4);
}

Buffer Photo() {
  Rng rng(5505);
  const double length = 0.34;
  Buffer b(Samples(length), 0.0f);
  // Shutter opening, the mirror's flap with a short motor buzz, then the shutter closing.
  auto clack = [&](double at, double gain, double hz) {
    // The noise comes from the clip's shared generator, so the closing clack is not a copy of the
    // opening one.
    Buffer n = NoiseBurst(rng, 0.02, 0.0003, 0.006, [](Biquad& f, double) { f.SetHighPass(1500); });
    Mix(b, n, at, gain);
    AddMode(b, at, {hz, 0.012, gain * 0.5, 1.0, rng.Uniform(0, 2 * kPi)});
    AddMode(b, at, {hz * 1.61, 0.008, gain * 0.3, 1.0, rng.Uniform(0, 2 * kPi)});
    AddMode(b, at, {hz * 0.29, 0.02, gain * 0.4});
  };
  clack(0.002, 1.0, 3300);
  Buffer buzz = NoiseBurst(rng, 0.09, 0.01, 0.08, [](Biquad& f, double) { f.SetBandPass(1900, 2.5); });
  // The level swings between 0.2 and 1.0 at 110 times a second, which turns steady noise into a
  // motor. The buzz ends at 0.11 s, just before the second clack.
  for (int i = 0; i < static_cast<int>(buzz.size()); ++i)
    buzz[i] *= static_cast<float>(0.6 + 0.4 * std::sin(2 * kPi * 110 * Seconds(i)));
  Mix(b, buzz, 0.02, 0.35);
  clack(0.12, 0.8, 2700);
  Fade(b, 0.0003, 0.05);
  return Trim(b, length);
}

Buffer Coins() {
  Rng rng(5606);
  Buffer b(Samples(1.0), 0.0f);
  // The classic two-note award, then coins tumbling onto the pile.
  AddPluck(b, {0.0, 987.77, 0.12, 0.5}, 1.4);
  AddPluck(b, {0.08, 1318.5, 0.55, 0.55}, 1.4);
  const double ratios[4] = {1.0, 1.47, 2.09, 2.56};
  for (int c = 0; c < 7; ++c) {
    // Coins are 70 ms apart and shifted by at most 15 ms, so they sound uneven without ever
    // changing order; the last strikes by 0.555 s.
    const double at = 0.12 + 0.07 * c + rng.Uniform(-0.015, 0.015);
    const double base = rng.Uniform(1900, 2900), gain = 0.22 * rng.Uniform(0.6, 1.0);
    // Every coin has the same ratios over a base of its own, so they differ in pitch but share one
    // metal. Higher partials are softer and shorter.
    for (int k = 0; k < 4; ++k)
      AddMode(b, at,
              {base * ratios[k], rng.Uniform(0.12, 0.3) / (1 + 0.5 * k), gain / (1 + k), 1.0, rng.Uniform(0, 2 * kPi)});
  }
  Fade(b, 0.001, 0.12);
  return Trim(b, 1.0);
}

Buffer Unlock() {
  Rng rng(5707);
  Buffer b(Samples(1.1), 0.0f);
  // The lock's clack, then a rising chime.
  Buffer clack = NoiseBurst(rng, 0.03, 0.0005, 0.01, [](Biquad& f, double) { f.SetBandPass(1800, 1.2); });
  Mix(b, clack, 0.0, 0.8);
  AddMode(b, 0.0, {900, 0.025, 0.4});
  // A few milliseconds behind the first mode, so the lock is heard as two parts meeting.
  AddMode(b, 0.004, {1850, 0.018, 0.25});
  const double notes[3] = {523.25, 783.99, 1046.5};
  for (int k = 0; k < 3; ++k) AddBell(b, {0.09 + 0.08 * k, notes[k], k == 2 ? 0.9 : 0.4, 0.6});
  // Struck together with the last bell, at 0.25 s, and about a fifth above it.
  AddPluck(b, {0.25, 1567.98, 0.6, 0.25});
  Fade(b, 0.0005, 0.12);
  return Trim(b, 1.1);
}

// ---------------------------------------------------------------- voices

using vowels::kAe;
using vowels::kAh;
using vowels::kClosed;
using vowels::kNg;
using vowels::kOh;
using vowels::kOo;
using vowels::kSchwa;
using vowels::kScream;
using vowels::kUh;

struct Utterance {
  // Keys run in order of time, and the last one holds both sound levels at zero so that the voice
  // ends in silence.
  std::vector<VoiceKey> keys;
  VoiceStyle style;
  double drive;           // throat strain
  double frication;       // 'f' of "oof": level of the hiss at the end, 0 for none
  double presenceDb = 0;  // lift around 3 kHz: the cutting edge of a shout
};

// Each climber's take differs a little in pitch and pace, so two clips of one set never sound
// like copies.
std::vector<VoiceKey> Vary(std::vector<VoiceKey> keys, Rng& rng) {
  // One factor for pitch and one for pace apply to all the keys, so the melody and rhythm of the
  // cry keep their proportions. At the limits, 150 Hz becomes 141 or 159.
  const double pitch = rng.Uniform(0.94, 1.06), pace = rng.Uniform(0.94, 1.06);
  for (auto& k : keys) {
    k.f0 *= pitch;
    k.t *= pace;
  }
  return keys;
}

// Jump efforts: short, pushed from the belly.
Utterance JumpEffort(int shape) {
  // Any shape other than 0 and 1 gives the third cry. None of the three sets a presence lift, so
  // Voice skips that filter for jumps.
  switch (shape) {
    case 0:  // "hup!"
      // The "p" is made by the stretch from 0.215 to 0.25 s, where both levels are zero behind
      // closed lips, and the short puff at 0.262 s.
      return {{{0.00, 150, 0.0, 0.00, 1.0, &kUh},
               {0.03, 150, 0.0, 0.45, 1.0, &kUh},
               {0.07, 158, 0.9, 0.12, 0.9, &kUh},
               {0.15, 172, 1.0, 0.08, 0.85, &kUh},
               {0.20, 160, 0.7, 0.05, 1.0, &kClosed},
               {0.215, 150, 0.0, 0.0, 1.2, &kClosed},
               {0.25, 150, 0.0, 0.0, 1.2, &kClosed},
               {0.262, 150, 0.0, 0.22, 1.2, &kSchwa},
               {0.30, 150, 0.0, 0.0, 1.2, &kSchwa},
               {0.36, 150, 0.0, 0.0, 1.2, &kSchwa}},
              {.vibratoDepth = 0.0, .roughness = 0.08},
              1.2,
              0};
    case 1:  // "hah!"
      return {{{0.00, 165, 0.0, 0.00, 1.0, &kAh},
               {0.04, 165, 0.0, 0.50, 1.0, &kAh},
               {0.08, 178, 1.0, 0.20, 0.85, &kAh},
               {0.16, 170, 0.9, 0.20, 0.9, &kAh},
               {0.26, 140, 0.2, 0.35, 1.3, &kAh},
               {0.33, 130, 0.0, 0.04, 1.5, &kSchwa},
               {0.38, 130, 0.0, 0.0, 1.5, &kSchwa}},
              {.roughness = 0.05},
              1.0,
              0};
    default:  // "hngh!": held breath forced through the nose
      return {{{0.00, 130, 0.0, 0.0, 0.9, &kNg},
               {0.015, 135, 0.8, 0.05, 0.8, &kNg},
               {0.10, 162, 1.0, 0.05, 0.75, &kNg},
               {0.17, 152, 0.9, 0.10, 0.8, &kUh},
               {0.24, 120, 0.3, 0.30, 1.2, &kUh},
               {0.30, 110, 0.0, 0.08, 1.4, &kSchwa},
               {0.34, 110, 0.0, 0.0, 1.4, &kSchwa}},
              {.roughness = 0.25},
              1.6,
              0};
  }
}

// Fall screams: a gasp, then an open-throated "aah" that wavers and sinks as the climber drops.
Utterance FallScream(int shape) {
  // The screams carry the strongest drive and presence of the three groups, so they stay piercing.
  switch (shape) {
    case 0:  // "hh-AAAaah"
      return {{{0.00, 300, 0.0, 0.00, 1.0, &kAe},
               {0.05, 300, 0.0, 0.30, 1.0, &kAe},
               {0.11, 300, 0.0, 0.10, 1.0, &kAh},
               {0.15, 310, 1.0, 0.15, 0.75, &kScream},
               {0.45, 335, 1.0, 0.15, 0.7, &kScream},
               {0.80, 305, 0.95, 0.18, 0.75, &kScream},
               {1.02, 245, 0.6, 0.25, 0.95, &kAh},
               {1.18, 205, 0.0, 0.06, 1.3, &kAh},
               {1.22, 205, 0.0, 0.0, 1.3, &kAh}},
              {.vibratoHz = 6.0, .vibratoDepth = 0.025, .roughness = 0.22, .noise = 0.3},
              1.8,
              0,
              6};
    case 1:  // "waaAAH"
      return {{{0.00, 250, 0.0, 0.00, 1.0, &kOo},
               {0.03, 255, 0.8, 0.10, 0.9, &kOo},
               {0.16, 320, 1.0, 0.12, 0.75, &kScream},
               {0.50, 372, 1.0, 0.12, 0.7, &kScream},
               {0.88, 340, 0.9, 0.15, 0.75, &kScream},
               {1.08, 260, 0.4, 0.30, 1.0, &kAh},
               {1.22, 220, 0.0, 0.05, 1.3, &kAh},
               {1.26, 220, 0.0, 0.0, 1.3, &kAh}},
              {.vibratoHz = 5.4, .vibratoDepth = 0.03, .roughness = 0.18, .noise = 0.25},
              1.8,
              0,
              6};
    default:  // "AAH-aaugh": the voice breaks halfway
      // The break is the drop from 362 to 292 Hz in 50 ms, between 0.30 and 0.35 s; the other
      // pitch changes take much longer.
      return {{{0.00, 350, 0.0, 0.00, 0.8, &kScream},
               {0.02, 350, 1.0, 0.10, 0.75, &kScream},
               {0.30, 362, 1.0, 0.12, 0.7, &kScream},
               {0.35, 292, 0.9, 0.15, 0.8, &kAh},
               {0.70, 285, 0.9, 0.18, 0.85, &kOh},
               {0.95, 218, 0.5, 0.25, 1.0, &kOh},
               {1.08, 180, 0.0, 0.05, 1.3, &kOh},
               {1.12, 180, 0.0, 0.0, 1.3, &kOh}},
              {.vibratoHz = 6.5, .vibratoDepth = 0.02, .roughness = 0.3, .noise = 0.35},
              2.0,
              0,
              7};
  }
}

// Hits: the air knocked out with a pained sound.
Utterance HitPain(int shape) {
  switch (shape) {
    case 0:  // "ugh", ending in a creak
      // The creak comes from letting the pitch sink from 142 Hz to 55 Hz, where single pulses can
      // be heard.
      return {{{0.00, 140, 0.0, 0.00, 0.8, &kUh},
               {0.012, 142, 1.0, 0.30, 0.8, &kUh},
               {0.10, 125, 0.9, 0.15, 0.9, &kUh},
               {0.22, 90, 0.6, 0.10, 1.1, &kSchwa},
               {0.30, 62, 0.3, 0.05, 1.3, &kSchwa},
               {0.36, 55, 0.0, 0.0, 1.4, &kSchwa},
               {0.38, 55, 0.0, 0.0, 1.4, &kSchwa}},
              {.roughness = 0.4, .shimmer = 0.15, .noise = 0.15},
              1.5,
              0,
              3};
    case 1:  // "ow!"
      return {{{0.00, 210, 0.0, 0.00, 0.8, &kAh},
               {0.02, 218, 1.0, 0.20, 0.8, &kAh},
               {0.14, 202, 1.0, 0.10, 0.85, &kAh},
               {0.30, 150, 0.8, 0.10, 1.0, &kOo},
               {0.42, 120, 0.0, 0.08, 1.3, &kOo},
               {0.46, 120, 0.0, 0.0, 1.3, &kOo}},
              {.vibratoDepth = 0.01, .roughness = 0.15, .noise = 0.12},
              1.4,
              0,
              4};
    default:  // "oof"
      // The one cry with frication. Its voice fades out between 0.15 and 0.20 s, where the "f"
      // comes in, and the silent key at 0.36 s leaves room for that hiss.
      return {{{0.00, 130, 0.0, 0.00, 1.0, &kOo},
               {0.01, 130, 0.2, 0.80, 1.0, &kOo},
               {0.05, 136, 0.9, 0.30, 0.9, &kOo},
               {0.15, 116, 0.7, 0.20, 1.0, &kOo},
               {0.20, 110, 0.0, 0.05, 1.2, &kOo},
               {0.36, 110, 0.0, 0.0, 1.2, &kOo}},
              {.roughness = 0.2, .noise = 0.15},
              1.3,
              0.5,
              2};
  }
}

// The order of the steps matters: the hiss is mixed in first, so it goes through the same filter,
// drive and echo as the voice and belongs to the same mouth.
Buffer Voice(Utterance u, const Speaker& speaker, std::uint64_t seed) {
  Rng rng(seed);
  Buffer b = RenderVoice(Vary(u.keys, rng), speaker, u.style, seed * 31 + 7);
  if (u.frication > 0) {
    // Scaled by the speaker's tempo, so that the hiss comes in as this speaker's vowel dies away.
    const double start = 0.17 * speaker.tempo;
    Buffer f = NoiseBurst(rng, 0.2, 0.04, 0.12, [](Biquad& q, double) { q.SetBandPass(5200, 0.9); });
    // There is no fade-in, since the burst has a 40 ms attack of its own.
    Fade(f, 0.0, 0.04);
    Mix(b, f, start, u.frication * 0.3);
  }
  if (u.presenceDb != 0) {
    Biquad presence;
    // The lift moves with the speaker's formants, so it strengthens the same part of the voice for
    // each of them.
    presence.SetPeak(3000 * speaker.formant, 0.9, u.presenceDb);
    for (auto& x : b) x = presence.Process(x);
  }
  // The level is evened out before the drive, so that a given amount of drive strains every voice
  // alike however loud it was rendered.
  Normalise(b, -12.0, -1.0);
  Drive(b, u.drive);
  // Open air against a rock face: a short, thin slap of reflections.
  b = Reverb(b, 0.9, 0.3, 0.12, seed + 1);
  // Faded after the reverb, whose tail would otherwise be cut off at the end.
  Fade(b, 0.004, 0.06);
  return b;
}

}  // namespace

std::vector<Clip> Catalogue() {
  std::vector<Clip> clips;
  // The loop flag comes last here so that it can default to false, and is put back in its place in
  // the Clip.
  auto add = [&](std::string file, std::vector<std::string> arrays, double db, std::function<Buffer()> make,
                 std::string how, bool loop = false) {
    clips.push_back({std::move(file), std::move(arrays), db, loop, std::move(make), std::move(how)});
  };
  for (int i = 0; i < 4; ++i)
    add(
        "footstep_" + std::to_string(i + 1) + ".wav", {"footsteps"}, -15, [i] { return Footstep(1100 + i); },
        "grainy band-passed scuff, low knock, grit ticks");

  // The first suffix goes into file names and the second into array names: the second set's first
  // jump is jump_w_1.wav in jumpsW.
  struct VoiceSet {
    const char* suffix;
    const char* arraySuffix;
    const Speaker* speaker;
    std::uint64_t seed;
  };
  // Base seeds are 100 apart, and within a set the jumps, falls and hits start at 0, 10 and 20. A
  // group can grow to ten takes before its seeds run into the next.
  const VoiceSet sets[3] = {
      {"", "", &speakers::kMan, 100}, {"_w", "W", &speakers::kWoman, 200}, {"_z", "Z", &speakers::kYoung, 300}};
  for (const auto& set : sets) {
    const std::string s = set.suffix, a = set.arraySuffix;
    const char* who = a.empty() ? "man" : a == "W" ? "woman" : "young";
    // The three description lists must follow the order of the cases in JumpEffort, FallScream and
    // HitPain, as the same index picks both.
    const char* jumpNames[3] = {"\"hup!\"", "\"hah!\"", "\"hngh!\""};
    const char* fallNames[3] = {"gasp + \"aaah\"", "\"waaah\"", "\"aah-augh\" with a voice break"};
    const char* hitNames[3] = {"\"ugh\" into a creak", "\"ow!\" (ah-oo glide)", "\"oof\" with breath and f"};
    for (int i = 0; i < 3; ++i) {
      // The lambda runs after Catalogue has returned, so it captures copies of the pointer, the
      // seed and the index. The pointer leads to a speaker outside this function, which outlives
      // it.
      const Speaker* sp = set.speaker;
      const std::uint64_t seed = set.seed + i;
      add(
          "jump" + s + "_" + std::to_string(i + 1) + ".wav", {"jumps" + a}, -14,
          [=] { return Voice(JumpEffort(i), *sp, seed); }, std::string("formant voice, ") + who + ", " + jumpNames[i]);
    }
    for (int i = 0; i < 3; ++i) {
      const Speaker* sp = set.speaker;
      const std::uint64_t seed = set.seed + 10 + i;
      add(
          "fall" + s + "_" + std::to_string(i + 1) + ".wav", {"fallvoices" + a}, -13,
          [=] { return Voice(FallScream(i), *sp, seed); }, std::string("formant voice, ") + who + ", " + fallNames[i]);
    }
    for (int i = 0; i < 3; ++i) {
      const Speaker* sp = set.speaker;
      const std::uint64_t seed = set.seed + 20 + i;
      add(
          "hit" + s + "_" + std::to_string(i + 1) + ".wav", {"hitvoices" + a}, -13,
          [=] { return Voice(HitPain(i), *sp, seed); }, std::string("formant voice, ") + who + ", " + hitNames[i]);
    }
  }
  for (int i = 0; i < 3; ++i)
    add(
        "bonecrack_" + std::to_string(i + 1) + ".wav", {"bonescracks"}, -12, [i] { return BoneCrack(1300 + i); },
        "broadband snap, woody modes, splinter crackle, flesh knock");
  // Several clips may feed one array, and one clip may feed several: each pebble clip is listed
  // under both names.
  for (int i = 0; i < 3; ++i)
    add(
        "pebbles_" + std::to_string(i + 1) + ".wav", {"droppedstones", "stonedrops"}, -16,
        [i] { return Pebbles(1400 + i); }, "3-6 stones bouncing: resonant ticks of random pitch, sand hiss");
  for (int i = 0; i < 3; ++i)
    add(
        "bodyfall_" + std::to_string(i + 1) + ".wav", {"bodyfalls", "bodydrops"}, -12,
        [i] { return BodyFall(1500 + i); }, "low-passed noise thud, sagging 60-90 Hz body, slap, gravel");
  // From here on the functions take no arguments, because each renders one clip.
  add("water_in.wav", {"waterIn"}, -14, WaterIn, "splash burst, low slosh, 110 rising bubbles, drops");
  add("water_out.wav", {"waterOut"}, -15, WaterOut, "rising pull-out swell, streaming, bubbles, drips");
  add("nature_loop.wav", {"nature"}, -21, NatureLoop,
      "three drifting wind bands, distant bird chirps in reverb, 2 s end folded into the start", true);
  add("click.wav", {"click"}, -15, Click, "two short modes and a tick");
  add("swipe.wav", {"swipe"}, -17, Swipe, "noise through a band-pass sweeping 450 Hz-3.6 kHz");
  add("bing.wav", {"bing"}, -16, Bing, "bell partials on E6");
  add("finish.wav", {"finish"}, -15, Finish, "plucked C-E-G-C arpeggio and a bell");
  add("win.wav", {"winClip"}, -14, Win, "horn fanfare G-C-E-G, C major chord, bell sparkle");
  add("lose.wav", {"loseClip"}, -14, Lose, "plunger-muted horn (wah filter) falling by semitones, last note bent down");
  add("die.wav", {"dieClip"}, -14, Die, "low drum, A minor chord sinking a semitone");
  add("photo.wav", {"makePhoto"}, -14, Photo, "shutter clack, mirror buzz, second clack");
  add("coins.wav", {"getcoinSound"}, -15, Coins, "two-note award pluck and seven metallic coin pings");
  add("unlock.wav", {"havecoinSound"}, -15, Unlock, "lock clack and a rising bell chime C-G-C");
  return clips;
}

}  // namespace crux::sfx
