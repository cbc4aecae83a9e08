#pragma once
// Small fixtures for the audio tests: clips made from numbers, WAV files made from samples,
// and pulling mixed frames from an engine without a device.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "platform/Audio.h"

namespace crux::testing {

inline constexpr int kRate = engine::audio::kMixRate;

// A constant ("DC") mono clip: every mixed frame shows its level exactly, scaled by the gains.
inline AudioClip ConstantClip(int frames, float level, std::string name = "constant") {
  std::vector<float> samples(static_cast<std::size_t>(frames), level);
  return AudioClip::FromSamples(std::move(name), kRate, 1, samples);
}

inline std::vector<float> Sine(int rate, int channels, double seconds, double hz, float amplitude) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return samples;
}

// A canonical RIFF/WAVE file: 16-bit PCM (format 1), 8-bit unsigned PCM, or 32-bit float (format 3).
enum class WavFormat { Pcm16, Pcm8, Float32 };
inline std::vector<std::uint8_t> MakeWav(const std::vector<float>& samples, int rate, int channels,
                                         WavFormat format = WavFormat::Pcm16) {
  const int bytesPerSample = format == WavFormat::Pcm16 ? 2 : format == WavFormat::Pcm8 ? 1 : 4;
  std::vector<std::uint8_t> data;
  for (float s : samples) {
    if (format == WavFormat::Pcm16) {
      const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
      data.push_back(static_cast<std::uint8_t>(v & 0xff));
      data.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    } else if (format == WavFormat::Pcm8) {
      data.push_back(static_cast<std::uint8_t>(std::lround(128.0f + s * 127.0f)));
    } else {
      std::uint8_t b[4];
      std::memcpy(b, &s, 4);
      data.insert(data.end(), b, b + 4);
    }
  }
  std::vector<std::uint8_t> out;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  put32(static_cast<std::uint32_t>(36 + data.size()));
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(format == WavFormat::Float32 ? 3 : 1);
  put16(static_cast<std::uint16_t>(channels));
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate * channels * bytesPerSample));
  put16(static_cast<std::uint16_t>(channels * bytesPerSample));
  put16(static_cast<std::uint16_t>(8 * bytesPerSample));
  tag("data");
  put32(static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Mixes the next `frames` stereo frames of a manual engine.
inline std::vector<float> Pull(engine::audio::AudioSystem& engine, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  engine.Pull(out);
  return out;
}

inline float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace crux::testing
