// Audio sources as components of scene objects, with the audio system added to the engine.

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "SceneTestKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/HeadlessHost.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace crux::engine::audio {
namespace {

using crux::testing::ConstantClip;
using crux::testing::LoadTestScene;

// A headless host whose engine has a manual audio system: every frame mixes its own length.
struct AudioHost {
  HeadlessHost host;
  AudioSystem& audio = host.engine().AddSystem<AudioSystem>(AudioSystemDef{.backend = Backend::Manual});

  AudioHost() { host.SetFrameTime(1.0f / 30.0f); }
  float Level() { return crux::testing::Peak(crux::testing::Pull(audio, 64)); }
};

TEST(AudioScene, SourcePlaysOnAwakeAndStopsWithItsScene) {
  AudioHost h;
  AudioSource* ambient = nullptr;
  AudioSource* kept = nullptr;
  LoadTestScene(h.host, [&](Scene& scene) {
    ambient = &scene.CreateObject("Nature").AddComponent<AudioSource>();
    ambient->clip = ConstantClip(480, 0.25f);
    ambient->loop = true;
    GameObject& carrier = scene.CreateObject("Carrier");
    kept = &carrier.AddComponent<AudioSource>();
    h.host.engine().DontDestroyOnLoad(carrier);
  });
  h.host.engine().scenes().Register("Other", [](Scene& scene) { scene.CreateObject("Empty"); });
  h.host.RunFrames(2);
  ASSERT_TRUE(ambient->IsPlaying());
  EXPECT_NEAR(h.Level(), 0.25f, 1e-5f);

  kept->PlayOneShot(ConstantClip(crux::testing::kRate, 0.1f));  // one second
  h.host.engine().scenes().LoadScene("Other");
  h.host.RunFrame();
  EXPECT_NEAR(h.Level(), 0.1f, 1e-5f) << "the nature loop went with its scene, the kept source plays on";
  EXPECT_TRUE(kept->IsPlaying());
  h.host.RunFrames(30);
  EXPECT_FALSE(kept->IsPlaying());
  EXPECT_EQ(h.Level(), 0.0f);
}

TEST(AudioScene, DisablingStopsAndEnablingPlaysAgain) {
  AudioHost h;
  AudioSource* source = nullptr;
  LoadTestScene(h.host, [&](Scene& scene) {
    source = &scene.CreateObject("Source").AddComponent<AudioSource>();
    source->clip = ConstantClip(480, 0.25f);
    source->loop = true;
  });
  h.host.RunFrame();
  ASSERT_TRUE(source->IsPlaying());
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  source->playOnAwake = false;
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioScene, CopiedSourceBindsOnItsOwn) {
  AudioHost h;
  GameObject* templ = nullptr;
  LoadTestScene(h.host, [&](Scene& scene) {
    templ = &scene.CreateObject(ObjectDef{.name = "Template", .active = false});
    AudioSource& source = templ->AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.volume = 0.5f;
  });
  h.host.RunFrame();
  GameObject& copy = h.host.engine().Instantiate(*templ);
  copy.SetActive(true);
  AudioSource* source = copy.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Output(), &h.audio);
  source->PlayOneShot(ConstantClip(64, 0.5f));
  EXPECT_NEAR(h.Level(), 0.25f, 1e-5f);
}

TEST(AudioScene, WithoutAnAudioSystemSourcesAreSilent) {
  HeadlessHost host;
  AudioSource* source = nullptr;
  LoadTestScene(host, [&](Scene& scene) {
    source = &scene.CreateObject("Source").AddComponent<AudioSource>();
    source->clip = ConstantClip(480, 0.25f);
  });
  host.RunFrame();
  source->PlayOneShot(ConstantClip(480, 0.25f));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Output(), nullptr);
}

TEST(AudioScene, MixersOfTheSystemScaleTheirSources) {
  AudioHost h;
  AudioMixer effects(h.audio, "effects");
  AudioSource* source = nullptr;
  LoadTestScene(h.host, [&](Scene& scene) {
    source = &scene.CreateObject("Source").AddComponent<AudioSource>();
    source->clip = ConstantClip(480, 0.5f);
    source->loop = true;
    source->outputAudioMixerGroup = effects.Group();
  });
  h.host.RunFrame();
  ASSERT_TRUE(effects.SetFloat("Vol", LinearToDecibels(0.5f)));
  h.host.RunFrame();
  EXPECT_NEAR(h.Level(), 0.125f, 1e-5f);  // slider 0.5: a quarter of the amplitude
}

}  // namespace
}  // namespace crux::engine::audio
