// Mixing cost: 32 voices sounding at once, for one 10 ms block (480 frames at 48 kHz), the
// work the audio callback does about every 10 ms; with clips at the mix rate and, like the
// game's recordings, at 22.05 kHz.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "platform/Audio.h"
#include "platform/Files.h"

namespace {

using crux::AudioClip;
using crux::AudioMixer;
using crux::AudioSource;
using namespace crux::engine::audio;

constexpr int kVoices = 32;
constexpr int kBlock = kMixRate / 100;

AudioClip Noise(int rate, int channels, unsigned seed) {
  std::vector<float> samples(static_cast<std::size_t>(rate * channels));
  for (float& s : samples) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  return AudioClip::FromSamples("noise", rate, channels, samples);
}

void MixVoices(benchmark::State& state, float pitch, int rate = kMixRate) {
  AudioSystem engine({.backend = Backend::Manual});
  AudioMixer nature(engine, "nature"), effects(engine, "effects");
  effects.SetFloat("Vol", -6.0f);
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < kVoices; ++i) {
    auto& source = sources.emplace_back(std::make_unique<AudioSource>(engine));
    // Three in four voices are mono, like the game's one-shots.
    source->clip = Noise(rate, i % 4 == 0 ? 2 : 1, static_cast<unsigned>(i + 1));
    source->loop = true;  // so every voice sounds in every block
    source->pitch = pitch;
    source->outputAudioMixerGroup = (i % 2 ? nature : effects).Group();
    source->Play();
  }
  std::vector<float> out(static_cast<std::size_t>(kBlock) * kMixChannels);
  for (auto _ : state) {
    engine.Pull(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kVoices * kBlock);
}

void BM_Mix32Voices10ms(benchmark::State& state) { MixVoices(state, 1.0f); }
void BM_Mix32PitchedVoices10ms(benchmark::State& state) { MixVoices(state, 1.07f); }
void BM_Mix32Voices22kHz10ms(benchmark::State& state) { MixVoices(state, 1.0f, 22050); }

BENCHMARK(BM_Mix32Voices10ms);
BENCHMARK(BM_Mix32PitchedVoices10ms);
BENCHMARK(BM_Mix32Voices22kHz10ms);

}  // namespace

namespace {

// Decoding at scene load: the 20-second nature loop, and a short voice.
void LoadClip(benchmark::State& state, const char* name) {
  const std::string path = crux::files::ContentPath() + "/sounds/" + name + ".wav";
  for (auto _ : state) {
    AudioClip clip = AudioClip::Load(path);
    benchmark::DoNotOptimize(clip.Frames());
  }
}
void BM_LoadNatureLoop(benchmark::State& state) { LoadClip(state, "nature_loop"); }
void BM_LoadFallVoice(benchmark::State& state) { LoadClip(state, "fall_1"); }
BENCHMARK(BM_LoadNatureLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFallVoice)->Unit(benchmark::kMicrosecond);

}  // namespace
