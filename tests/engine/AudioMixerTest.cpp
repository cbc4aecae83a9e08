// The mix as the game hears it, pulled frame by frame from an engine without a device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipData.h"
#include "platform/Audio.h"

namespace crux::engine::audio {
namespace {

using crux::testing::ConstantClip;
using crux::testing::LogCapture;
using crux::testing::Pull;

AudioSystemDef Manual(MixerLimits limits = {}) { return {.backend = Backend::Manual, .limits = limits}; }

// The output stage turns the whole mix down by this, for headroom; below its limiter's threshold
// that is all it does.
constexpr float kHeadroom = LimiterDef{}.headroom;

// Clips keep 16-bit samples: each one mixed is within half a step of the level it was made with.
constexpr float kHalfStep = kClipSampleScale / 2;

// Every frame of `mix` from `from` on (both channels) equals `level` as mixed, before the headroom,
// within the rounding of the `clips` samples that sum to it.
void ExpectLevel(const std::vector<float>& mix, float level, std::size_t fromFrame = 0, int clips = 1) {
  for (std::size_t i = 2 * fromFrame; i < mix.size(); ++i)
    ASSERT_NEAR(mix[i], level * kHeadroom, 1e-5f + static_cast<float>(clips) * kHalfStep) << "sample " << i;
}

TEST(AudioDecibels, SliderToMixerLevel) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float slider;
    float decibels;
  } cases[] = {
      {1.0f, 0.0f},   {0.5f, -12.0412f}, {0.1f, -40.0f}, {0.01f, -80.0f}, {0.001f, -120.0f},
      {0.0f, -80.0f}, {-0.0f, -80.0f},   {nan, -80.0f},  {-0.5f, -80.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(LinearToDecibels(c.slider), c.decibels, 1e-3f) << "slider " << c.slider;
}

TEST(AudioDecibels, LevelToGain) {
  struct Case {
    float decibels;
    float gain;
  } cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-12.0412f, 0.25f}, {20.0f, 10.0f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, 1e-5f) << c.decibels << " dB";
}

TEST(AudioMixer, OneShotPlaysUntilItsLengthHasBeenMixed) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  const AudioClip clip = ConstantClip(4800, 0.25f);
  EXPECT_FALSE(source.IsPlaying());
  source.PlayOneShot(clip, 0.5f);
  EXPECT_TRUE(source.IsPlaying()) << "playing from the call on, before any frame is mixed";

  std::vector<float> mix = Pull(engine, 4799);
  ExpectLevel(mix, 0.125f);
  EXPECT_TRUE(source.IsPlaying());
  mix = Pull(engine, 2);
  EXPECT_NEAR(mix[0], 0.125f * kHeadroom, 1e-6f);
  EXPECT_EQ(mix[2], 0.0f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioMixer, OverlappingOneShotsAddUpAndPlayUntilTheLastEnds) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  source.volume = 0.5f;
  source.PlayOneShot(ConstantClip(4800, 0.2f));
  ExpectLevel(Pull(engine, 2400), 0.1f);
  source.PlayOneShot(ConstantClip(9600, 0.4f), 0.5f);
  ExpectLevel(Pull(engine, 2400), 0.2f);  // 0.5 x (0.2 + 0.4 x 0.5)
  ExpectLevel(Pull(engine, 9599 - 2400), 0.1f);
  EXPECT_TRUE(source.IsPlaying()) << "the second one-shot has one frame left";
  ExpectLevel(Pull(engine, 1), 0.1f);
  EXPECT_FALSE(source.IsPlaying());
  ExpectLevel(Pull(engine, 16), 0.0f);
}

TEST(AudioMixer, SourcesAreIndependent) {
  AudioSystem engine(Manual());
  AudioSource voice(engine), thud(engine);
  voice.PlayOneShot(ConstantClip(100, 0.1f));
  thud.PlayOneShot(ConstantClip(1000, 0.3f));
  Pull(engine, 200);
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_TRUE(thud.IsPlaying());
}

TEST(AudioMixer, GroupLevelInDecibelsScalesOnlyItsSources) {
  struct Case {
    float decibels;
    float level;  // of a 0.25 clip
  } cases[] = {{0.0f, 0.25f},   {-6.0206f, 0.125f}, {-12.0412f, 0.0625f},
               {6.0206f, 0.5f}, {-80.0f, 0.0f},     {-120.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decibels);
    AudioSystem engine(Manual());
    AudioMixer effects(engine, "effects"), nature(engine, "nature");
    AudioSource sfx(engine), ambient(engine), dry(engine);
    sfx.outputAudioMixerGroup = effects.Group();
    ambient.outputAudioMixerGroup = nature.Group();
    for (AudioSource* s : {&sfx, &ambient, &dry}) {
      s->clip = ConstantClip(100, 0.25f);
      s->loop = true;
    }
    ASSERT_TRUE(effects.SetFloat("Vol", c.decibels));
    sfx.Play();
    Pull(engine, 1024);  // the level glides to its new value over one block
    ExpectLevel(Pull(engine, 512), c.level);

    sfx.Stop();
    ambient.Play();
    dry.Play();
    ExpectLevel(Pull(engine, 512), 0.5f);  // nature and the dry path are untouched
  }
}

TEST(AudioMixer, LevelChangesGlideInsteadOfJumping) {
  AudioSystem engine(Manual());
  AudioMixer effects(engine, "effects");
  AudioSource source(engine);
  source.outputAudioMixerGroup = effects.Group();
  source.clip = ConstantClip(480, 0.5f);
  source.loop = true;
  source.Play();
  Pull(engine, 480);
  effects.SetFloat("Vol", -80.0f);
  const std::vector<float> mix = Pull(engine, 1024);
  for (std::size_t i = 2; i < mix.size(); i += 2) EXPECT_LE(mix[i], mix[i - 2] + 1e-7f);
  EXPECT_GT(mix[0], 0.49f * kHeadroom);
  EXPECT_EQ(mix[mix.size() - 1], 0.0f);
}

TEST(AudioMixer, MixerParameters) {
  AudioSystem engine(Manual());
  AudioMixer effects(engine, "effects");
  LogCapture log;
  float value = 1.0f;
  EXPECT_TRUE(effects.GetFloat("Vol", value));
  EXPECT_EQ(value, 0.0f) << "a mixer starts at 0 dB";
  EXPECT_TRUE(effects.SetFloat("Vol", -12.5f));
  EXPECT_TRUE(effects.GetFloat("Vol", value));
  EXPECT_EQ(value, -12.5f);
  EXPECT_TRUE(effects.SetFloat("Vol", -300.0f));
  EXPECT_TRUE(effects.GetFloat("Vol", value));
  EXPECT_EQ(value, -80.0f);
  EXPECT_TRUE(log.lines.empty());

  EXPECT_FALSE(effects.SetFloat("Volume", 0.0f));
  EXPECT_FALSE(effects.SetFloat("Vol", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(effects.GetFloat("Vol", value));
  EXPECT_EQ(value, -80.0f) << "refused values change nothing";
  EXPECT_EQ(log.lines.size(), 2u);

  EXPECT_FALSE(AudioMixer(engine, "music").SetFloat("Vol", 0.0f)) << "no such mixer";
  EXPECT_FALSE(AudioMixer().SetFloat("Vol", 0.0f)) << "unbound";
}

TEST(AudioMixer, LoopingClipRepeatsSeamlesslyUntilStopped) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  std::vector<float> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  source.clip = AudioClip::FromSamples("ramp", crux::testing::kRate, 1, ramp);
  source.loop = true;
  source.Play();
  const std::vector<float> mix = Pull(engine, 48000);
  for (std::size_t i = 0; i < 48000; ++i) ASSERT_NEAR(mix[2 * i], ramp[i % 1000] * kHeadroom, kHalfStep) << "frame " << i;
  EXPECT_TRUE(source.IsPlaying());

  source.Stop();
  EXPECT_FALSE(source.IsPlaying()) << "stopped at once, before the mixer hears of it";
  ExpectLevel(Pull(engine, 256), 0.0f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioMixer, PlayRestartsTheMainClipButKeepsOneShots) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  source.clip = ConstantClip(1000, 0.1f);
  source.PlayOneShot(ConstantClip(3000, 0.2f));
  source.Play();
  Pull(engine, 900);
  source.Play();  // from the start again: 1000 more frames
  ExpectLevel(Pull(engine, 999), 0.3f);
  ExpectLevel(Pull(engine, 1), 0.3f);
  EXPECT_TRUE(source.IsPlaying());
  ExpectLevel(Pull(engine, 1100), 0.2f);  // only the one-shot is left, until frame 3000
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioMixer, StopSilencesOneShotsAndLaterPlaysCountAgain) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  source.PlayOneShot(ConstantClip(4800, 0.2f));
  source.PlayOneShot(ConstantClip(4800, 0.2f));
  Pull(engine, 100);
  source.Stop();
  source.PlayOneShot(ConstantClip(200, 0.1f));
  EXPECT_TRUE(source.IsPlaying());
  ExpectLevel(Pull(engine, 200), 0.1f);
  EXPECT_FALSE(source.IsPlaying()) << "voices stopped earlier do not keep it playing, nor make the count go wrong";
  source.PlayOneShot(ConstantClip(10, 0.1f));
  EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioMixer, PitchChangesSpeed) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  source.pitch = 2.0f;
  source.PlayOneShot(ConstantClip(4800, 0.25f));
  ExpectLevel(Pull(engine, 2399), 0.25f);
  EXPECT_TRUE(source.IsPlaying());
  Pull(engine, 2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioMixer, OffSpeedLoopsWrapAtAnyLength) {
  struct Case {
    int frames;
    float pitch;
  } cases[] = {{1000, 2.0f}, {1000, 0.5f}, {3, 1.5f}, {1, 16.0f}, {2, 7.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frames << " frames at pitch " << c.pitch);
    AudioSystem engine(Manual());
    AudioSource source(engine);
    std::vector<float> ramp(static_cast<std::size_t>(c.frames));
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f + static_cast<float>(i) / 4096.0f;
    source.clip = AudioClip::FromSamples("ramp", crux::testing::kRate, 1, ramp);
    source.loop = true;
    source.pitch = c.pitch;
    source.Play();
    const std::vector<float> mix = Pull(engine, 4000);
    for (std::size_t i = 0; i < 4000; ++i) {
      // Where the voice is in the clip, and the frame after it (the first again at the end).
      const double at = std::fmod(static_cast<double>(i) * c.pitch, c.frames);
      const auto k = static_cast<std::size_t>(at);
      const double t = at - static_cast<double>(k);
      const double expected = ramp[k] + (ramp[(k + 1) % ramp.size()] - ramp[k]) * t;
      ASSERT_NEAR(mix[2 * i], expected * kHeadroom, 1e-4) << "frame " << i;
    }
    EXPECT_TRUE(source.IsPlaying());
  }
}

// Clips slower than the mix are resampled as they mix: a recording at 22.05 kHz sounds at its
// pitch and lasts its length, close to the ideal tone at 48 kHz, whatever the source's pitch.
TEST(AudioMixer, ClipsAtTheirOwnRateKeepPitchAndLength) {
  struct Case {
    int rate;
    int channels;
    float pitch;
  } cases[] = {{22050, 1, 1.0f}, {22050, 2, 1.0f}, {44100, 1, 1.0f}, {11025, 1, 1.0f}, {22050, 1, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels, pitch " << c.pitch);
    AudioSystem engine(Manual());
    AudioSource source(engine);
    source.pitch = c.pitch;
    const AudioClip clip =
        AudioClip::FromSamples("sine", c.rate, c.channels, crux::testing::Sine(c.rate, c.channels, 0.5, 441.0, 0.5f));
    ASSERT_EQ(clip.Frequency(), c.rate);
    source.PlayOneShot(clip);
    const std::vector<float> mix = Pull(engine, kMixRate);
    const double hz = 441.0 * c.pitch;
    const auto frames = static_cast<std::size_t>(std::lround(0.5 / c.pitch * kMixRate));
    // Up to a millisecond short of the end, every frame is close to the ideal tone; after the end, silence.
    double worst = 0;
    for (std::size_t i = 0; i + kMixRate / 1000 < frames; ++i) {
      const double ideal = 0.5 * kHeadroom * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kMixRate);
      worst = std::max({worst, std::abs(mix[2 * i] - ideal), std::abs(mix[2 * i + 1] - ideal)});
    }
    EXPECT_LT(worst, 0.01) << "of a level of 0.5";
    std::size_t last = 0;
    for (std::size_t i = 0; i < mix.size() / 2; ++i)
      if (mix[2 * i] != 0.0f) last = i;
    EXPECT_NEAR(static_cast<double>(last), static_cast<double>(frames), kMixRate / 1000.0) << "length kept";
    EXPECT_FALSE(source.IsPlaying());
  }
}

// A 22.05 kHz loop, plain and wide, wraps without a click: no step between neighbouring frames,
// the seam's included, is bigger than the tone's own steepest; the wide one's right ear is half
// the loop on from its left.
TEST(AudioMixer, LoopsAtTheirOwnRateWrapWithoutAClick) {
  constexpr int kRate = 22050;
  constexpr int kFrames = 2205;  // 45 whole cycles of 450 Hz
  constexpr double kHz = 450.0;
  const AudioClip clip = AudioClip::FromSamples("sine", kRate, 1, crux::testing::Sine(kRate, 1, 0.1, kHz, 0.5f));
  ASSERT_EQ(clip.Frames(), kFrames);
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "plain");
    AudioSystem engine(Manual());
    AudioSource source(engine);
    source.clip = clip;
    source.loop = true;
    source.stereoWide = wide;
    source.Play();
    const std::vector<float> mix = Pull(engine, kMixRate / 2);  // five times round
    const double steepest = 0.5 * kHeadroom * 2.0 * std::numbers::pi * kHz / kMixRate;
    double biggest = 0;
    for (std::size_t i = 2; i < mix.size(); ++i) biggest = std::max<double>(biggest, std::abs(mix[i] - mix[i - 2]));
    EXPECT_LT(biggest, steepest * 1.02);
    const double offset = wide ? static_cast<double>(kFrames / 2) / kRate : 0.0;
    double worst = 0;
    for (std::size_t i = 0; i < mix.size() / 2; ++i) {
      const double t = static_cast<double>(i) / kMixRate;
      const double left = 0.5 * kHeadroom * std::sin(2.0 * std::numbers::pi * kHz * t);
      const double right = 0.5 * kHeadroom * std::sin(2.0 * std::numbers::pi * kHz * (t + offset));
      worst = std::max({worst, std::abs(mix[2 * i] - left), std::abs(mix[2 * i + 1] - right)});
    }
    EXPECT_LT(worst, 0.01);
    EXPECT_TRUE(source.IsPlaying());
  }
}

TEST(AudioMixer, SourceChangesReachTheMixOnTheNextFrame) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  source.clip = ConstantClip(100, 0.5f);
  source.loop = true;
  source.Play();
  ExpectLevel(Pull(engine, 64), 0.5f);
  source.volume = 0.5f;
  engine.Update(0.0);
  ExpectLevel(Pull(engine, 64), 0.25f);
  source.loop = false;
  engine.Update(0.0);
  Pull(engine, 100);
  EXPECT_FALSE(source.IsPlaying()) << "the loop ends at the end of the clip once loop is off";
}

TEST(AudioMixer, EmptyClipPlaysNothing) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  source.PlayOneShot(AudioClip());
  source.Play();  // no clip set
  EXPECT_FALSE(source.IsPlaying());
  ExpectLevel(Pull(engine, 64), 0.0f);
}

TEST(AudioMixer, ClipLivesWhileAVoicePlaysItAndNoLonger) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  std::weak_ptr<const AudioClipData> watch;
  {
    AudioClip clip = ConstantClip(1000, 0.25f);
    watch = clip.Data();
    source.PlayOneShot(clip);
  }
  ExpectLevel(Pull(engine, 999), 0.25f);
  EXPECT_FALSE(watch.expired());
  Pull(engine, 1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(watch.expired()) << "released by the game thread once the voice was handed back";
}

TEST(AudioMixer, DestroyedSourceFallsSilent) {
  AudioSystem engine(Manual());
  {
    AudioSource source(engine);
    source.clip = ConstantClip(100, 0.25f);
    source.loop = true;
    source.Play();
    Pull(engine, 10);
  }
  ExpectLevel(Pull(engine, 64), 0.0f);
  AudioSource next(engine);  // takes the freed slot
  EXPECT_FALSE(next.IsPlaying());
}

TEST(AudioMixer, SourcesOutlivingTheEngineBecomeUnbound) {
  AudioSource source;
  {
    AudioSystem engine(Manual());
    source.Bind(&engine);
    source.PlayOneShot(ConstantClip(100, 0.25f));
  }
  EXPECT_EQ(source.Output(), nullptr);
  EXPECT_FALSE(source.IsPlaying());
  source.PlayOneShot(ConstantClip(100, 0.25f));  // harmless
}

TEST(AudioMixer, MoreOneShotsThanVoicesDropTheRest) {
  AudioSystem engine(Manual({.voices = 2}));
  AudioSource source(engine);
  LogCapture log;
  for (int i = 0; i < 3; ++i) source.PlayOneShot(ConstantClip(500, 0.1f));
  ExpectLevel(Pull(engine, 500), 0.2f);
  EXPECT_FALSE(source.IsPlaying()) << "the dropped one-shot does not linger";
  engine.Update(0.0);
  engine.Update(0.0);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioMixer, CommandsBeyondTheQueueWaitTheirTurn) {
  AudioSystem engine(Manual({.commands = 4}));
  AudioSource source(engine);
  for (int i = 0; i < 10; ++i) source.PlayOneShot(ConstantClip(100, 0.05f));
  ExpectLevel(Pull(engine, 100), 0.5f, 0, 10);
  EXPECT_FALSE(source.IsPlaying());
}

// The longest run of consecutive equal samples on one channel at or above `level`: a clamp cuts
// a loud wave's tops into such runs.
std::size_t LongestFlatRun(const std::vector<float>& mix, float level) {
  std::size_t longest = 0;
  for (std::size_t c = 0; c < 2; ++c) {
    std::size_t run = 0;
    for (std::size_t i = c + 2; i < mix.size(); i += 2) {
      run = std::fabs(mix[i]) >= level && mix[i] == mix[i - 2] ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

TEST(AudioMixer, APileOfLoudSoundsIsTurnedDownNeverCutFlat) {
  AudioSystem engine(Manual());
  AudioSource source(engine);
  // Eight loud tones at once, and eight full-scale levels of one sign: far past full scale.
  for (int k = 0; k < 8; ++k) {
    source.PlayOneShot(AudioClip::FromSamples(
        "tone", crux::testing::kRate, 1, crux::testing::Sine(crux::testing::kRate, 1, 0.5, 110.0 * (k + 1), 0.9f)));
  }
  const std::vector<float> tones = Pull(engine, crux::testing::kRate / 2);
  EXPECT_LT(crux::testing::Peak(tones), 1.0f);
  EXPECT_EQ(LongestFlatRun(tones, 0.5f), 0u) << "every wave keeps its own shape";
  for (int k = 0; k < 8; ++k) source.PlayOneShot(ConstantClip(4800, 0.9f));
  const std::vector<float> flat = Pull(engine, 4800);
  EXPECT_LT(crux::testing::Peak(flat), 1.0f);
  EXPECT_NEAR(flat.back(), LimiterDef{}.threshold, 0.01f) << "held at the limiter's threshold";
  // Two loud sounds fit in the headroom untouched; the limiter lets go after a loud burst.
  Pull(engine, 2 * crux::testing::kRate);
  source.PlayOneShot(ConstantClip(4800, 0.75f));
  source.PlayOneShot(ConstantClip(4800, 0.75f));
  ExpectLevel(Pull(engine, 4800), 1.5f);
}

TEST(AudioMixer, PanFadesTheFarSideAndAWideLoopDiffersBetweenTheEars) {
  AudioSystem engine(Manual());
  struct Case {
    float pan, left, right;
  } cases[] = {{0, 0.4f, 0.4f}, {0.5f, 0.2f, 0.4f}, {-1, 0.4f, 0}, {3, 0, 0.4f}};
  for (const Case& c : cases) {
    AudioSource source(engine);
    source.panStereo = c.pan;
    source.PlayOneShot(ConstantClip(64, 0.4f));
    const std::vector<float> mix = Pull(engine, 64);
    EXPECT_NEAR(mix[0], c.left * kHeadroom, kHalfStep) << c.pan;
    EXPECT_NEAR(mix[1], c.right * kHeadroom, kHalfStep) << c.pan;
  }
  // A mono loop, wide: the right ear hears the loop half a length on from the left.
  AudioSource ambience(engine);
  std::vector<float> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
  ambience.clip = AudioClip::FromSamples("ramp", crux::testing::kRate, 1, ramp);
  ambience.loop = true;
  ambience.stereoWide = true;
  ambience.Play();
  const std::vector<float> mix = Pull(engine, 3000);
  for (std::size_t i = 0; i < 3000; ++i) {
    ASSERT_NEAR(mix[2 * i], ramp[i % 1000] * kHeadroom, kHalfStep) << "frame " << i;
    ASSERT_NEAR(mix[2 * i + 1], ramp[(i + 500) % 1000] * kHeadroom, kHalfStep) << "frame " << i;
  }
}

TEST(AudioMixer, HeadlessFramesAdvanceSoundsByGameTime) {
  // No device: each game frame mixes its own length away, so a one-shot ends after the same
  // number of frames on every run.
  AudioSystem engine(Manual());
  AudioSource source(engine);
  source.PlayOneShot(ConstantClip(kMixRate / 4, 0.25f));  // 0.25 s
  int frames = 0;
  while (source.IsPlaying() && frames < 100) {
    engine.Update(1.0 / 30.0);
    ++frames;
  }
  EXPECT_EQ(frames, 8);  // 7/30 s < 0.25 s <= 8/30 s
}

}  // namespace
}  // namespace crux::engine::audio
