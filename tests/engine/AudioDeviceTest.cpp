// The SDL device back end, on SDL's dummy driver: it opens, pulls the mix in real time, and the
// game carries on silent when no device opens at all.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "engine/audio/AudioSystem.h"
#include "platform/Audio.h"

namespace crux::engine::audio {
namespace {

using crux::testing::ConstantClip;
using crux::testing::LogCapture;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) {
      ::unsetenv(name_);
    } else {
      ::setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

// Runs game frames until the source falls quiet, with a generous bound on the wall clock so a
// stuck device fails the test instead of hanging it. Returns whether it fell quiet.
bool FramesUntilQuiet(AudioSystem& engine, const AudioSource& source) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source.IsPlaying()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    SDL_Delay(5);
    engine.Update(0.005);
  }
  return true;
}

TEST(AudioDevice, DummyDriverPlaysOneShotsToTheirEnd) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture log;
  AudioSystem engine;
  ASSERT_TRUE(engine.HasDevice());
  EXPECT_TRUE(log.lines.empty());
  AudioSource source(engine);
  source.PlayOneShot(ConstantClip(kMixRate / 20, 0.25f));  // 50 ms
  source.PlayOneShot(ConstantClip(kMixRate / 10, 0.25f));  // 100 ms
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(FramesUntilQuiet(engine, source));

  source.clip = ConstantClip(480, 0.25f);
  source.loop = true;
  source.Play();
  SDL_Delay(50);
  engine.Update(0.05);
  EXPECT_TRUE(source.IsPlaying()) << "a loop keeps playing on the device";
}

TEST(AudioDevice, NoDeviceMeansSilentButTimedSounds) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  AudioSystem engine;
  EXPECT_FALSE(engine.HasDevice());
  EXPECT_EQ(log.lines.size(), 1u);
  AudioSource source(engine);
  source.PlayOneShot(ConstantClip(kMixRate / 20, 0.25f));
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(FramesUntilQuiet(engine, source)) << "game time still ends the sound";
}

TEST(AudioDevice, OpensAgainAfterClosing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  for (int i = 0; i < 3; ++i) {
    AudioSystem engine;
    EXPECT_TRUE(engine.HasDevice());
  }
}

}  // namespace
}  // namespace crux::engine::audio
