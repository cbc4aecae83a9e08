// Clips from files: conversion to the mix format, and damaged files that must only ever give
// silence and one log line.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "TempDataDir.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipData.h"
#include "platform/Audio.h"
#include "platform/Files.h"

namespace crux::engine::audio {
namespace {

using crux::testing::LogCapture;
using crux::testing::MakeWav;
using crux::testing::Sine;
using crux::testing::TempDataDir;
using crux::testing::WavFormat;

const std::string kFixtures = std::string(CRUX_TEST_DATA_DIR) + "/audio/";

// Upward zero crossings of the first channel: the tone's frequency survives resampling only if
// the clip was converted at the right rate.
int RisingZeroCrossings(const AudioClip& clip) {
  // Samples are interleaved, so stepping by the channel count stays on the first channel. Each
  // frame is compared with the one before it, hence the start at 1; a tone that begins at zero
  // does not count its own beginning. The clip must have data.
  const AudioClipData& data = *clip.Data();
  int count = 0;
  for (int i = 1; i < data.Frames(); ++i)
    if (data.samples[static_cast<std::size_t>((i - 1) * data.channels)] < 0 &&
        data.samples[static_cast<std::size_t>(i * data.channels)] >= 0)
      ++count;
  return count;
}

// Takes the samples of all channels together and sums in double, as a float total would lose
// precision over tens of thousands of samples. An empty clip would divide zero by zero, so callers
// check for that first.
float Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (std::size_t i = 0; i < clip.Data()->samples.size(); ++i) sum += std::pow(clip.Data()->Sample(i), 2.0);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.Data()->samples.size())));
}

// Clips keep their recording's rate, up to the mixer's: slower recordings resample as they mix.
TEST(AudioClip, ConvertsToTheMixFormatKeepingDurationAndPitch) {
  // The channels and rate are those expected of the clip, not those of the file: the 96 kHz
  // recording must come out at 48000.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int channels;
    int rate;
  };
  const Case cases[] = {
      {"wav 22.05 kHz mono", MakeWav(Sine(22050, 1, 0.5, 441.0, 0.5f), 22050, 1), 1, 22050},
      {"wav 44.1 kHz mono", MakeWav(Sine(44100, 1, 0.5, 441.0, 0.5f), 44100, 1), 1, 44100},
      {"wav 48 kHz stereo", MakeWav(Sine(48000, 2, 0.5, 441.0, 0.5f), 48000, 2), 2, 48000},
      {"wav 96 kHz mono", MakeWav(Sine(96000, 1, 0.5, 441.0, 0.5f), 96000, 1), 1, 48000},
      {"wav 8-bit 11.025 kHz mono", MakeWav(Sine(11025, 1, 0.5, 441.0, 0.5f), 11025, 1, WavFormat::Pcm8), 1, 11025},
      {"wav float 44.1 kHz stereo", MakeWav(Sine(44100, 2, 0.5, 441.0, 0.5f), 44100, 2, WavFormat::Float32), 2,
       44100},
      {"ogg 22.05 kHz mono", *files::ReadAll(kFixtures + "sine441-22050-mono.ogg"), 1, 22050},
      {"ogg 44.1 kHz stereo", *files::ReadAll(kFixtures + "sine441-44100-stereo.ogg"), 2, 44100},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioClip clip = AudioClip::Decode(c.name, c.bytes);
    ASSERT_FALSE(clip.Empty());
    EXPECT_EQ(clip.Frequency(), c.rate);
    EXPECT_EQ(clip.Channels(), c.channels);
    // Integer arithmetic: at 22050 Hz this allows 11025 frames, give or take 22.
    EXPECT_NEAR(clip.Frames(), c.rate / 2, c.rate / 1000) << "half a second, within a millisecond";
    EXPECT_NEAR(clip.Length(), 0.5f, 0.001f);
    // 441 × 0.5 = 220.5 cycles. A wrong rate would miss by far: 22050 Hz data taken for 44100 Hz
    // would last half as long.
    EXPECT_NEAR(RisingZeroCrossings(clip), 220, 2) << "441 Hz for half a second";
    // A sine's RMS is its peak over the square root of two, here about 0.354.
    EXPECT_NEAR(Rms(clip), 0.5f / std::sqrt(2.0f), 0.02f) << "level kept";
    EXPECT_EQ(clip.Name(), c.name);
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST(AudioClip, LoadsFromAFile) {
  const AudioClip clip = AudioClip::Load(kFixtures + "sine441-22050-mono.ogg");
  EXPECT_NEAR(clip.Length(), 0.5f, 0.001f);
}

// A file loaded twice while its first clip lives is decoded once; a file rewritten since gives
// its new sound, never the old one.
TEST(AudioClip, ALiveClipIsSharedUntilItsFileChanges) {
  TempDataDir dir;
  const std::string path = dir / "tone.wav";
  ASSERT_TRUE(files::WriteAtomic(path, MakeWav(Sine(22050, 1, 0.5, 441.0, 0.5f), 22050, 1), {.sync = false}));
  const AudioClip first = AudioClip::Load(path);
  ASSERT_FALSE(first.Empty());
  // Equal data pointers show that the second load decoded nothing new. The first clip has to be
  // alive here, as sharing lasts only as long as it does.
  EXPECT_EQ(AudioClip::Load(path).Data(), first.Data());

  ASSERT_TRUE(files::WriteAtomic(path, MakeWav(Sine(22050, 1, 0.25, 441.0, 0.5f), 22050, 1), {.sync = false}));
  const AudioClip rewritten = AudioClip::Load(path);
  // The first clip still holds its data, so the new data cannot sit at the same address by chance
  // and the comparison is reliable.
  EXPECT_NE(rewritten.Data(), first.Data());
  EXPECT_NEAR(rewritten.Length(), 0.25f, 0.001f);
  EXPECT_NEAR(first.Length(), 0.5f, 0.001f) << "a clip already handed out keeps its sound";
}

TEST(AudioClip, BrokenFileGivesOneLineAndASilentClip) {
  TempDataDir dir;
  std::vector<std::uint8_t> wav = MakeWav(Sine(22050, 1, 0.5, 441.0, 0.5f), 22050, 1);
  // The header is kept whole and still announces all the samples, but half the file is gone.
  std::vector<std::uint8_t> truncated(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(wav.size() / 2));
  // Ends inside the fmt chunk, whose fields start at byte 20 and run to byte 35.
  std::vector<std::uint8_t> headerOnly(wav.begin(), wav.begin() + 30);
  std::vector<std::uint8_t> badFormat = wav;
  badFormat[20] = 0x55;  // format tag 0x55: MP3 inside a WAV
  std::vector<std::uint8_t> noChannels = wav;
  // Low byte of the 16-bit channel count; for mono the high byte is already zero, so the count
  // becomes 0.
  noChannels[22] = 0;
  const std::vector<std::uint8_t> ogg = *files::ReadAll(kFixtures + "sine441-22050-mono.ogg");
  std::vector<std::uint8_t> oggHeaderOnly(ogg.begin(), ogg.begin() + 40);
  std::vector<std::uint8_t> oggGarbage = ogg;
  // The first 60 bytes stay, so the file still opens like a real Ogg and the damage shows only
  // further in.
  for (std::size_t i = 60; i < oggGarbage.size(); ++i) oggGarbage[i] = static_cast<std::uint8_t>(i * 7);
  const std::string text = "this is not a sound\n";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // False leaves the file uncreated, which keeps a missing file apart from an empty one.
    bool write = true;
  };
  const Case cases[] = {
      {"missing.wav", {}, false},
      {"empty.wav", {}},
      {"truncated.wav", truncated},
      {"header-only.wav", headerOnly},
      {"compressed.wav", badFormat},
      {"no-channels.wav", noChannels},
      {"text.ogg", {text.begin(), text.end()}},
      {"header-only.ogg", oggHeaderOnly},
      {"garbage.ogg", oggGarbage},
  };
  // The manual backend mixes only when the test pulls, so no sound device is involved. One source
  // serves all cases, so each broken clip also replaces the one before.
  AudioSystem engine({.backend = Backend::Manual});
  AudioSource source(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    if (c.write) {
      ASSERT_TRUE(files::WriteAtomic(path, c.bytes, {.sync = false}));
    }
    // Made anew for each case, after the file is written, so the count below covers this load
    // alone.
    LogCapture log;
    const AudioClip clip = AudioClip::Load(path);
    EXPECT_TRUE(clip.Empty());
    EXPECT_EQ(clip.Frames(), 0);
    EXPECT_EQ(clip.Length(), 0.0f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    // A silent clip must be accepted by both ways of playing: nothing starts, and the 256 frames
    // pulled from the mixer are all zero.
    source.PlayOneShot(clip);
    source.clip = clip;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(crux::testing::Peak(crux::testing::Pull(engine, 256)), 0.0f);
  }
}

// The largest single allocation SDL makes while it lives.
class LargestSdlAllocation {
 public:
  // The real functions and the slot must be in place before the hooks go in, because the next SDL
  // allocation from anywhere runs through them.
  LargestSdlAllocation() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    Slot() = this;
    // SDL takes plain function pointers, so the lambdas capture nothing and reach the object
    // through Slot(). Each notes the size and passes the call on to the real function, so memory
    // taken under the hooks can still be freed after they are gone.
    SDL_SetMemoryFunctions(
        [](std::size_t n) { return Slot()->Note(n), Slot()->malloc_(n); },
        [](std::size_t count, std::size_t n) { return Slot()->Note(count * n), Slot()->calloc_(count, n); },
        [](void* p, std::size_t n) { return Slot()->Note(n), Slot()->realloc_(p, n); },
        [](void* p) { Slot()->free_(p); });
  }
  ~LargestSdlAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  std::size_t largest = 0;

 private:
  // One pointer for the whole program, so only one of these objects may live at a time.
  static LargestSdlAllocation*& Slot() {
    static LargestSdlAllocation* slot = nullptr;
    return slot;
  }
  // Keeps the largest single request, not the total, and counts it even if the allocation then
  // fails.
  void Note(std::size_t n) { largest = std::max(largest, n); }
  SDL_malloc_func malloc_ = nullptr;
  SDL_calloc_func calloc_ = nullptr;
  SDL_realloc_func realloc_ = nullptr;
  SDL_free_func free_ = nullptr;
};

TEST(AudioClip, AWavNeverAllocatesMoreThanItsFileCanHold) {
  const std::vector<std::uint8_t> wav = MakeWav(Sine(22050, 1, 0.1, 441.0, 0.5f), 22050, 1);
  // Copies the good file and overwrites the four length bytes that follow a chunk's four-letter
  // id, lowest byte first: for the data chunk at 36 those are bytes 40 to 43. The file's real size
  // does not change, so only the claim is false.
  auto claiming = [&](std::size_t chunkAt, std::uint32_t length) {
    std::vector<std::uint8_t> bytes = wav;
    for (int i = 0; i < 4; ++i) bytes[chunkAt + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    return bytes;
  };
  // The header takes 44 bytes, so the samples fill wav.size() - 44. Claiming one byte more is the
  // smallest lie there is and must be refused like the huge ones.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"data chunk claiming 4 GB", claiming(36, 0xFFFFFFF0u)},
      {"data chunk one byte past the end", claiming(36, static_cast<std::uint32_t>(wav.size() - 44 + 1))},
      {"fmt chunk claiming 2 GB", claiming(12, 0x7FFFFFF0u)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // Lives for one case only, so each starts from zero and SDL has its own functions back before
    // the next.
    LargestSdlAllocation sdl;
    EXPECT_TRUE(AudioClip::Decode(c.what, c.bytes).Empty());
    // The limit follows the size of the file, not the length it claims: a decoder may use several
    // times the file's size, but never gigabytes for a few thousand bytes.
    EXPECT_LE(sdl.largest, 16 * c.bytes.size());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("is damaged"), std::string::npos) << log.lines[0];
  }
}

TEST(AudioClip, SamplesOutOfRangeAreTamed) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> wild = {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), inf, -inf, 0.5f};
  const AudioClip clip = AudioClip::FromSamples("wild", 48000, 1, wild);
  // Finite values are clamped to the range, 2 to 1 and -3 to -1. NaN and both infinities become
  // silence instead of full volume, and 0.5 passes through.
  const std::vector<float> tamed = {1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.5f};
  // Stops here if the counts differ, since the loop indexes both lists by the same number.
  ASSERT_EQ(clip.Data()->samples.size(), tamed.size());
  for (std::size_t i = 0; i < tamed.size(); ++i) EXPECT_NEAR(clip.Data()->Sample(i), tamed[i], 1e-4) << i;
}

}  // namespace
}  // namespace crux::engine::audio
