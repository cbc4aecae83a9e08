// The game's own sound files: all there, all decodable, none silent or clipped, each about as
// long as its kind of sound, and the nature loop seamless.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/audio/ClipData.h"
#include "platform/Audio.h"
#include "platform/Files.h"

namespace crux::engine::audio {
namespace {

struct Kind {
  std::string array;
  int count;  // files <array>_1 .. <array>_<count>; 0 for a single <array>.ogg
  float minSeconds, maxSeconds;
};

const Kind kKinds[] = {
    {"footsteps", 4, 0.05f, 0.4f},   {"bonescracks", 3, 0.1f, 0.6f},   {"droppedstones", 3, 0.2f, 1.2f},
    {"bodyfalls", 3, 0.2f, 1.0f},    {"jumps", 3, 0.15f, 0.6f},        {"jumpsW", 3, 0.15f, 0.6f},
    {"jumpsZ", 3, 0.15f, 0.6f},      {"hitvoices", 3, 0.15f, 0.7f},    {"hitvoicesW", 3, 0.15f, 0.7f},
    {"hitvoicesZ", 3, 0.15f, 0.7f},  {"fallvoices", 3, 0.6f, 2.0f},    {"fallvoicesW", 3, 0.6f, 2.0f},
    {"fallvoicesZ", 3, 0.6f, 2.0f},  {"waterIn", 0, 0.5f, 2.0f},       {"waterOut", 0, 0.4f, 2.0f},
    {"click", 0, 0.01f, 0.15f},      {"nature", 0, 20.0f, 30.0f},      {"swipe", 0, 0.1f, 0.6f},
    {"bing", 0, 0.2f, 1.5f},         {"finish", 0, 0.3f, 2.0f},        {"winClip", 0, 0.8f, 3.0f},
    {"loseClip", 0, 0.5f, 3.0f},     {"dieClip", 0, 0.5f, 3.0f},       {"makePhoto", 0, 0.05f, 0.5f},
    {"getcoinSound", 0, 0.2f, 1.5f}, {"havecoinSound", 0, 0.2f, 1.5f},
};

std::string SoundPath(const std::string& name) { return files::ContentPath() + "/sounds/" + name + ".ogg"; }

TEST(AudioContent, EverySoundIsThereAudibleAndUnclipped) {
  testing::LogCapture log;
  for (const Kind& kind : kKinds) {
    for (int i = kind.count ? 1 : 0; i <= kind.count; ++i) {
      const std::string name = kind.count ? kind.array + "_" + std::to_string(i) : kind.array;
      SCOPED_TRACE(name);
      const AudioClip clip = AudioClip::Load(SoundPath(name));
      ASSERT_FALSE(clip.Empty());
      EXPECT_GE(clip.Length(), kind.minSeconds);
      EXPECT_LE(clip.Length(), kind.maxSeconds);
      double peak = 0, sum = 0;
      for (float s : clip.Data()->samples) {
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

TEST(AudioContent, NatureLoopIsStereoAndSeamless) {
  const AudioClip clip = AudioClip::Load(SoundPath("nature"));
  ASSERT_EQ(clip.Channels(), 2);
  const std::vector<float>& s = clip.Data()->samples;
  const std::size_t frames = s.size() / 2;
  for (std::size_t c = 0; c < 2; ++c) {
    // The step from the last frame to the first must look like any other step of the sound.
    double meanStep = 0;
    for (std::size_t i = 1; i < frames; ++i) meanStep += std::fabs(s[2 * i + c] - s[2 * (i - 1) + c]);
    meanStep /= static_cast<double>(frames - 1);
    EXPECT_LT(std::fabs(s[c] - s[2 * (frames - 1) + c]), 6 * meanStep + 1e-4) << "channel " << c;
  }
}

}  // namespace
}  // namespace crux::engine::audio
