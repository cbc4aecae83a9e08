// The game's own sound files: all there, all decodable, none silent or clipped, each about as
// long as its kind of sound, and the nature loop seamless.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipData.h"
#include "platform/Audio.h"
#include "platform/Files.h"

namespace crux::engine::audio {
namespace {

using crux::testing::Pull;

struct Kind {
  std::string array;  // a key of content/sounds/sounds.json
  float minSeconds, maxSeconds;
};

const Kind kKinds[] = {
    {"footsteps", 0.05f, 0.4f},   {"bonescracks", 0.1f, 0.6f},   {"droppedstones", 0.2f, 1.2f},
    {"bodyfalls", 0.2f, 1.0f},    {"jumps", 0.15f, 0.6f},        {"jumpsW", 0.15f, 0.6f},
    {"jumpsZ", 0.15f, 0.6f},      {"hitvoices", 0.15f, 0.7f},    {"hitvoicesW", 0.15f, 0.7f},
    {"hitvoicesZ", 0.15f, 0.7f},  {"fallvoices", 0.6f, 2.0f},    {"fallvoicesW", 0.6f, 2.0f},
    {"fallvoicesZ", 0.6f, 2.0f},  {"waterIn", 0.5f, 2.0f},       {"waterOut", 0.4f, 2.0f},
    {"click", 0.01f, 0.15f},      {"nature", 20.0f, 30.0f},      {"swipe", 0.1f, 0.6f},
    {"bing", 0.2f, 1.5f},         {"finish", 0.3f, 2.0f},        {"winClip", 0.8f, 3.0f},
    {"loseClip", 0.5f, 3.0f},     {"dieClip", 0.5f, 3.0f},       {"makePhoto", 0.05f, 0.5f},
    {"getcoinSound", 0.2f, 1.5f}, {"havecoinSound", 0.2f, 1.5f},
};

std::string SoundPath(const std::string& file) { return files::ContentPath() + "/sounds/" + file; }

// The files of one clip array, as the scene builders read them from the index.
std::vector<std::string> ArrayFiles(const std::string& array) {
  const auto text = files::ReadText(files::ContentPath() + "/sounds/sounds.json");
  if (!text) return {};
  const nlohmann::json index = nlohmann::json::parse(*text, nullptr, false);
  if (!index.is_object() || !index.contains(array) || !index[array].is_array()) return {};
  return index[array].get<std::vector<std::string>>();
}

TEST(AudioContent, EverySoundIsThereAudibleAndUnclipped) {
  testing::LogCapture log;
  for (const Kind& kind : kKinds) {
    const std::vector<std::string> names = ArrayFiles(kind.array);
    EXPECT_FALSE(names.empty()) << kind.array;
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const AudioClip clip = AudioClip::Load(SoundPath(name));
      ASSERT_FALSE(clip.Empty());
      EXPECT_GE(clip.Length(), kind.minSeconds);
      EXPECT_LE(clip.Length(), kind.maxSeconds);
      double peak = 0, sum = 0;
      for (std::size_t i = 0; i < clip.Data()->samples.size(); ++i) {
        const float s = clip.Data()->Sample(i);
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        sum += static_cast<double>(s) * s;
      }
      const double rmsDb = 10 * std::log10(sum / static_cast<double>(clip.Data()->samples.size()));
      EXPECT_GT(20 * std::log10(peak), -20.0) << "too quiet to hear over the rest";
      EXPECT_LT(peak, 0.98) << "clipped";
      EXPECT_GT(rmsDb, -45.0);
    }
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST(AudioContent, NatureLoopIsSeamless) {
  const std::vector<std::string> names = ArrayFiles("nature");
  ASSERT_EQ(names.size(), 1u);
  const AudioClip clip = AudioClip::Load(SoundPath(names.front()));
  ASSERT_FALSE(clip.Empty());
  const std::size_t channels = static_cast<std::size_t>(clip.Channels());
  const std::size_t frames = clip.Data()->samples.size() / channels;
  auto s = [&](std::size_t i) { return clip.Data()->Sample(i); };
  for (std::size_t c = 0; c < channels; ++c) {
    // The step from the last frame to the first must look like any other step of the sound.
    double meanStep = 0;
    for (std::size_t i = 1; i < frames; ++i) meanStep += std::fabs(s(channels * i + c) - s(channels * (i - 1) + c));
    meanStep /= static_cast<double>(frames - 1);
    EXPECT_LT(std::fabs(s(c) - s(channels * (frames - 1) + c)), 6 * meanStep + 1e-4) << "channel " << c;
  }
}

// A bad fall with every sound it makes at full volume over the wind: at each of six strikes a few
// milliseconds apart a body thud, a bone crack, a pain cry and falling stones, the scream over
// them all. The mix comes out with headroom to spare and no wave cut flat.
TEST(AudioContent, ABusyFallNeverFlattens) {
  AudioSystem system(AudioSystemDef{.backend = Backend::Manual});
  AudioSource wind(system), voice(system);
  std::vector<std::unique_ptr<AudioSource>> strikes;
  wind.clip = AudioClip::Load(SoundPath(ArrayFiles("nature").at(0)));
  wind.loop = true;
  wind.stereoWide = true;
  wind.Play();
  voice.PlayOneShot(AudioClip::Load(SoundPath(ArrayFiles("fallvoices").at(0))));
  std::vector<float> mix;
  for (int strike = 0; strike < 6; ++strike) {
    for (const char* array : {"bodyfalls", "bonescracks", "hitvoices", "droppedstones"}) {
      const std::vector<std::string> names = ArrayFiles(array);
      ASSERT_FALSE(names.empty()) << array;
      strikes.push_back(std::make_unique<AudioSource>(system));
      strikes.back()->panStereo = static_cast<float>(strike % 3 - 1) * 0.5f;
      strikes.back()->PlayOneShot(AudioClip::Load(SoundPath(names[static_cast<std::size_t>(strike) % names.size()])));
    }
    const std::vector<float> gap = Pull(system, kMixRate / 25);  // 40 ms to the next strike
    mix.insert(mix.end(), gap.begin(), gap.end());
  }
  const std::vector<float> tail = Pull(system, kMixRate * 2);
  mix.insert(mix.end(), tail.begin(), tail.end());

  float peak = 0;
  std::size_t flat = 0;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    peak = std::max(peak, std::fabs(mix[i]));
    if (i >= 2 && std::fabs(mix[i]) > 0.5f && mix[i] == mix[i - 2]) ++flat;
  }
  const double peakDb = 20.0 * std::log10(static_cast<double>(peak));
  RecordProperty("peakDbfs", std::to_string(peakDb));
  std::printf("busy fall: peak %.4f (%.2f dBFS), %zu repeated loud samples\n", peak, peakDb, flat);
  EXPECT_LT(peak, 0.95f) << "room left under full scale";
  EXPECT_GT(peak, 0.1f) << "and still loud";
  EXPECT_EQ(flat, 0u);
}

}  // namespace
}  // namespace crux::engine::audio
