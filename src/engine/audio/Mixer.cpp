#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace crux::engine::audio {
namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;

std::size_t NextPowerOfTwo(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Playback speed as a 32.32 step through the clip per output frame. A clip at the mix rate
// played at a pitch of 1 takes the straight copying path; a slower recording steps by less than
// a frame and is interpolated.
std::uint64_t Step(float pitch, int rate) {
  if (pitch == 1.0f && rate == kMixRate) return kOne;
  double speed = std::clamp(static_cast<double>(pitch), 1.0 / 64.0, 16.0);
  if (rate != kMixRate) speed = speed * rate / kMixRate;
  return static_cast<std::uint64_t>(std::llround(speed * static_cast<double>(kOne)));
}

}  // namespace

Mixer::Mixer(MixerLimits limits, const LimiterDef& limiter)
    : limits_(limits),
      commands_(static_cast<std::size_t>(limits.commands)),
      // The game thread empties this ring before each burst of submits (at most a ring of
      // backlog plus one); every entry since then is a voice that was sounding or a command
      // queued or submitted after it, so it never fills.
      retired_(NextPowerOfTwo(static_cast<std::size_t>(2 * limits.commands + limits.voices + 1))),
      voices_(static_cast<std::size_t>(limits.voices)),
      sources_(static_cast<std::size_t>(limits.sources)),
      targetGains_(static_cast<std::size_t>(limits.groups)),
      gains_(static_cast<std::size_t>(limits.groups), 1.0f),
      buses_(static_cast<std::size_t>(limits.groups) * static_cast<std::size_t>(limits.blockFrames) * kMixChannels),
      limiter_(limiter) {
  if (limits.voices <= 0 || limits.sources <= 0 || limits.groups <= 0 || limits.blockFrames <= 0)
    throw std::logic_error("Mixer limits must be positive");
  for (auto& gain : targetGains_) gain.store(1.0f, std::memory_order_relaxed);
}

void Mixer::SetGroupGain(std::uint32_t group, float gain) {
  // Group 0 is the dry path and has no mixer.
  if (group == 0 || group >= targetGains_.size()) return;
  targetGains_[group].store(std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f, std::memory_order_relaxed);
}

void Mixer::Retire(Voice& voice) {
  if (retired_.Push({voice.clip, voice.source, voice.serial})) {
    voice = Voice{};
  } else {
    // Cannot happen while the game thread keeps to its side of the bargain; keep the slot
    // until there is room, so the game never loses count of a playing source.
    voice.state = Voice::State::Retiring;
  }
}

void Mixer::Apply(const MixCommand& command) {
  if (command.source >= sources_.size()) {
    if (command.kind == MixCommand::Kind::Play) retired_.Push({command.clip, command.source, command.serial});
    return;
  }
  switch (command.kind) {
    case MixCommand::Kind::SetSource: {
      SourceState& source = sources_[command.source];
      source.volume = std::isfinite(command.volume) ? command.volume : 0.0f;
      source.pitch = command.pitch > 0.0f && std::isfinite(command.pitch) ? command.pitch : 1.0f;
      source.loop = command.loop;
      source.wide = command.wide;
      source.group = command.group < gains_.size() ? command.group : 0;
      return;
    }
    case MixCommand::Kind::Stop:
      for (Voice& voice : voices_)
        if (voice.state == Voice::State::Playing && voice.source == command.source) Retire(voice);
      return;
    case MixCommand::Kind::Play: {
      if (command.main)
        for (Voice& voice : voices_)
          if (voice.state == Voice::State::Playing && voice.main && voice.source == command.source) Retire(voice);
      auto free =
          std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == Voice::State::Free; });
      if (!command.clip || command.clip->Frames() == 0 || free == voices_.end()) {
        if (command.clip && command.clip->Frames() > 0) dropped_.fetch_add(1, std::memory_order_relaxed);
        retired_.Push({command.clip, command.source, command.serial});
        return;
      }
      *free = Voice{.state = Voice::State::Playing,
                    .main = command.main,
                    .clip = command.clip,
                    .source = command.source,
                    .serial = command.serial,
                    .volumeScale = std::isfinite(command.volumeScale) ? command.volumeScale : 0.0f,
                    .pan = std::isfinite(command.pan) ? std::clamp(command.pan, -1.0f, 1.0f) : 0.0f};
      return;
    }
  }
}

bool Mixer::Render(Voice& voice, const SourceState& source, float* bus, int frames) {
  const AudioClipData& clip = *voice.clip;
  const std::int16_t* data = clip.samples.data();
  const std::uint64_t length = static_cast<std::uint64_t>(clip.Frames());
  const bool stereo = clip.channels == 2;
  const bool loop = voice.main && source.loop;
  const float gain = voice.volumeScale * source.volume * kClipSampleScale;
  const float gainL = voice.pan > 0 ? gain * (1.0f - voice.pan) : gain;
  const float gainR = voice.pan < 0 ? gain * (1.0f + voice.pan) : gain;
  const std::uint64_t step = Step(source.pitch, clip.rate);

  if (!stereo && loop && source.wide && Step(source.pitch, kMixRate) == kOne && length > 1) {
    if (step == kOne) {
      std::uint64_t index = (voice.position >> 32) % length;
      const std::uint64_t half = length / 2;
      for (int k = 0; k < frames; ++k) {
        std::uint64_t other = index + half;
        if (other >= length) other -= length;
        bus[2 * k] += data[index] * gainL;
        bus[2 * k + 1] += data[other] * gainR;
        if (++index == length) index = 0;
      }
      voice.position = index << 32;
      return true;
    }
    // A slower recording: both ears interpolate, the last frame leaning towards the first, so
    // the seam sounds like any other step.
    const std::uint64_t end = length << 32;
    const std::uint64_t half = (length / 2) << 32;
    const auto at = [&](std::uint64_t position) {
      const std::uint64_t index = position >> 32;
      const std::uint64_t next = index + 1 == length ? 0 : index + 1;
      const float t = static_cast<float>(position & (kOne - 1)) * kFraction;
      return data[index] + (data[next] - data[index]) * t;
    };
    std::uint64_t position = voice.position % end;
    for (int k = 0; k < frames; ++k) {
      std::uint64_t other = position + half;
      if (other >= end) other -= end;
      bus[2 * k] += at(position) * gainL;
      bus[2 * k + 1] += at(other) * gainR;
      position += step;
      if (position >= end) position %= end;  // a step may be longer than a whole tiny loop
    }
    voice.position = position;
    return true;
  }

  if (step == kOne && (voice.position & (kOne - 1)) == 0) {
    std::uint64_t index = voice.position >> 32;
    int done = 0;
    while (done < frames) {
      if (index >= length) {
        if (!loop) break;
        index = 0;
      }
      const int n =
          static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(frames - done), length - index));
      float* o = bus + 2 * done;
      if (stereo) {
        const std::int16_t* s = data + 2 * index;
        for (int k = 0; k < n; ++k) {
          o[2 * k] += s[2 * k] * gainL;
          o[2 * k + 1] += s[2 * k + 1] * gainR;
        }
      } else {
        const std::int16_t* s = data + index;
        for (int k = 0; k < n; ++k) {
          o[2 * k] += s[k] * gainL;
          o[2 * k + 1] += s[k] * gainR;
        }
      }
      done += n;
      index += static_cast<std::uint64_t>(n);
    }
    voice.position = index << 32;
    return index < length || loop;
  }

  // Off-speed: linear interpolation between neighbouring frames.
  const std::uint64_t end = length << 32;
  std::uint64_t position = voice.position;
  int i = 0;
  while (i < frames) {
    if (position >= end) {
      if (!loop) break;
      position %= end;  // a step may be longer than a whole tiny clip
    }
    const std::uint64_t index = position >> 32;
    if (index + 1 < length) {
      // The stretch whose frames all have their right-hand neighbour inside the clip.
      const std::uint64_t lastInside = (length - 1) << 32;
      const auto n = static_cast<int>(
          std::min<std::uint64_t>(static_cast<std::uint64_t>(frames - i), (lastInside - position + step - 1) / step));
      float* o = bus + 2 * i;
      if (stereo) {
        for (int k = 0; k < n; ++k, position += step) {
          const std::int16_t* s = data + 2 * (position >> 32);
          const float t = static_cast<float>(position & (kOne - 1)) * kFraction;
          o[2 * k] += (s[0] + (s[2] - s[0]) * t) * gainL;
          o[2 * k + 1] += (s[1] + (s[3] - s[1]) * t) * gainR;
        }
      } else {
        for (int k = 0; k < n; ++k, position += step) {
          const std::int16_t* s = data + (position >> 32);
          const float t = static_cast<float>(position & (kOne - 1)) * kFraction;
          const float v = s[0] + (s[1] - s[0]) * t;
          o[2 * k] += v * gainL;
          o[2 * k + 1] += v * gainR;
        }
      }
      i += n;
      continue;
    }
    // The last frame leans towards the first again when looping, else towards silence.
    const float t = static_cast<float>(position & (kOne - 1)) * kFraction;
    for (int c = 0; c < 2; ++c) {
      const std::uint64_t channel = stereo ? static_cast<std::uint64_t>(c) : 0;
      const float s0 = data[(stereo ? 2 : 1) * index + channel];
      const float s1 = loop ? data[channel] : 0.0f;
      bus[2 * i + c] += (s0 + (s1 - s0) * t) * (c == 0 ? gainL : gainR);
    }
    ++i;
    position += step;
  }
  voice.position = position;
  return position < end || loop;
}

void Mixer::ApplyCommands() {
  for (Voice& voice : voices_)
    if (voice.state == Voice::State::Retiring) Retire(voice);
  MixCommand command;
  while (commands_.Pop(command)) Apply(command);
}

void Mixer::MixBlock(float* out, int frames) {
  ApplyCommands();

  const std::size_t busSize = static_cast<std::size_t>(limits_.blockFrames) * kMixChannels;
  const std::size_t used = static_cast<std::size_t>(frames) * kMixChannels;
  for (std::size_t g = 0; g < gains_.size(); ++g) std::fill_n(buses_.begin() + g * busSize, used, 0.0f);

  for (Voice& voice : voices_) {
    if (voice.state != Voice::State::Playing) continue;
    const SourceState& source = sources_[voice.source];
    if (!Render(voice, source, buses_.data() + source.group * busSize, frames)) Retire(voice);
  }

  std::fill_n(out, used, 0.0f);
  for (std::size_t g = 0; g < gains_.size(); ++g) {
    const float from = gains_[g];
    const float to = g == 0 ? 1.0f : targetGains_[g].load(std::memory_order_relaxed);
    gains_[g] = to;
    if (from == 0.0f && to == 0.0f) continue;
    const float* bus = buses_.data() + g * busSize;
    if (from == to) {
      for (std::size_t k = 0; k < used; ++k) out[k] += bus[k] * to;
    } else {
      // A level change glides over the block instead of clicking.
      const float slope = (to - from) / static_cast<float>(frames);
      for (int i = 0; i < frames; ++i) {
        const float gain = from + slope * static_cast<float>(i + 1);
        out[2 * i] += bus[2 * i] * gain;
        out[2 * i + 1] += bus[2 * i + 1] * gain;
      }
    }
  }
  limiter_.Process(out, frames);
}

void Mixer::Mix(float* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, limits_.blockFrames);
    MixBlock(out, n);
    out += static_cast<std::ptrdiff_t>(n) * kMixChannels;
    frames -= n;
  }
}

}  // namespace crux::engine::audio
