// Audio sources as components of scene objects, with the audio system added to the engine.

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "SceneTestKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/HeadlessHost.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace crux::engine::audio {
namespace {

using crux::testing::ConstantClip;
using crux::testing::LoadTestScene;

// A headless host whose engine has a manual audio system: every frame mixes its own length.
struct AudioHost {
  HeadlessHost host;
  // Initialized from host, so host must stay declared above it. With the manual back end, sound
  // moves on only when a frame runs or a test pulls the mix.
  AudioSystem& audio = host.engine().AddSystem<AudioSystem>(AudioSystemDef{.backend = Backend::Manual});

  AudioHost() { host.SetFrameTime(1.0f / 30.0f); }
  // The level as mixed, before the output stage's headroom.
  float Level() { return crux::testing::Peak(crux::testing::Pull(audio, 64)) / engine::audio::LimiterDef{}.headroom; }
};

// Both pointers are filled in while the scene loads. Once "Other" has replaced that scene, ambient
// must not be touched again, so from there the test judges the loop by the mixed level alone.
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
    // The object that carries kept has to outlive the scene it was created in, or its one-shot
    // would end with the loop.
    h.host.engine().DontDestroyOnLoad(carrier);
  });
  h.host.engine().scenes().Register("Other", [](Scene& scene) { scene.CreateObject("Empty"); });
  h.host.RunFrames(2);
  // Nothing here calls Play: the loop runs because playOnAwake is on unless a source turns it off.
  ASSERT_TRUE(ambient->IsPlaying());
  EXPECT_NEAR(h.Level(), 0.25f, 1e-5f);

  kept->PlayOneShot(ConstantClip(crux::testing::kRate, 0.1f));  // one second
  h.host.engine().scenes().LoadScene("Other");
  // The level is measured only after a frame has run, which gives the requested scene change time
  // to happen.
  h.host.RunFrame();
  EXPECT_NEAR(h.Level(), 0.1f, 1e-5f) << "the nature loop went with its scene, the kept source plays on";
  EXPECT_TRUE(kept->IsPlaying());
  // Thirty frames of 1/30 s make a full second. With the frame and the samples already mixed
  // above, the one-second clip is certain to have run out.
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
  // No frame runs between the switch and the check, so stopping and starting must both show at
  // once.
  EXPECT_FALSE(source->IsPlaying());
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  source->playOnAwake = false;
  // This time the component is switched rather than its object; with playOnAwake off, enabling it
  // must not start the clip.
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
  // The template is inactive, so its copy is woken here before its binding is checked.
  copy.SetActive(true);
  AudioSource* source = copy.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Output(), &h.audio);
  source->PlayOneShot(ConstantClip(64, 0.5f));
  // Clip level 0.5 times the copied volume 0.5 gives 0.25, so the setting came along with the
  // copy.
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
  // The clip set above and this one-shot both have nowhere to play; the call must simply do
  // nothing.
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
  // A new mixer level glides in, so this frame mixes the glide away before the level is measured.
  h.host.RunFrame();
  EXPECT_NEAR(h.Level(), 0.125f, 1e-5f);  // slider 0.5: a quarter of the amplitude
}

TEST(AudioScene, OneShotsArePannedByWhereTheirSourceIsOnThePicture) {
  // An orthographic camera 5 units high on a 9:16 picture: its edges are 2.8125 to each side.
  struct Case {
    // The far ear loses up to 70 percent in proportion to the distance from the middle. At
    // -1.40625, half way to the edge, the right ear gets 1 - 0.7 x 0.5 = 0.65 of 0.4; at -9, past
    // the edge, it stays at the edge's 0.3, which is 0.12.
    float x;
    float left, right;
  } cases[] = {{0, 0.4f, 0.4f}, {2.8125f, 0.4f * 0.3f, 0.4f}, {-1.40625f, 0.4f, 0.4f * 0.65f}, {-9, 0.4f, 0.12f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    AudioHost h;
    AudioSource* source = nullptr;
    AudioSource* fixed = nullptr;
    LoadTestScene(h.host, [&](Scene& scene) {
      GameObject& eye = scene.CreateObject(ObjectDef{.name = "Main Camera", .position = {0, 0, -10}});
      eye.SetTag("MainCamera");
      eye.AddComponent<Camera>().orthographicSize = 5;
      GameObject& at = scene.CreateObject(ObjectDef{.name = "Voices", .position = {c.x, 3, 0}});
      source = &at.AddComponent<AudioSource>();
      source->playOnAwake = false;
      source->panByScreen = true;
      // Sits on the same object as source, so panByScreen is the only setting that can make their
      // balance differ.
      fixed = &at.AddComponent<AudioSource>();
      fixed->playOnAwake = false;
    });
    h.host.RunFrame();
    source->PlayOneShot(ConstantClip(64, 0.4f));
    // Samples alternate left and right. Pulling all 64 frames also finishes this one-shot, so the
    // next pull hears only fixed.
    std::vector<float> mix = crux::testing::Pull(h.audio, 64);
    const float headroom = LimiterDef{}.headroom;
    EXPECT_NEAR(mix[0], c.left * headroom, 1e-5f);
    EXPECT_NEAR(mix[1], c.right * headroom, 1e-5f);
    fixed->PlayOneShot(ConstantClip(64, 0.4f));
    mix = crux::testing::Pull(h.audio, 64);
    EXPECT_EQ(mix[0], mix[1]) << "a source that does not follow the picture stays in the middle";
  }
}

}  // namespace
}  // namespace crux::engine::audio
