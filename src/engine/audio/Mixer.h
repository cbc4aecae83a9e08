#pragma once
// The real-time half of the audio system: voices, per-source state and mixer groups, mixed into
// interleaved stereo float frames at 48 kHz.
//
// Why our own mixer and not SDL_mixer: the game needs per-source bookkeeping (any number of
// overlapping one-shots on one source, and whether any of them still sounds), per-group gain in
// decibels, and a mix that a test or a headless run can pull frame by frame with no device at
// all. SDL_mixer's fixed channels map onto none of that and it owns the device and its thread.
// This mixer is plain C++ with no SDL in it: the SDL device back end (SdlAudioDevice.h) only
// calls `Mix` from its callback, and without a device the game pulls the same mix itself.
//
// Threads: the game thread submits commands and takes back finished voices through two
// lock-free single-producer single-consumer rings; whoever pulls audio (the SDL callback, or the
// game thread when there is no device) calls `Mix`. `Mix` never locks and never allocates.
// Clip data is never freed here: a finished voice hands its clip pointer back, and the game
// thread drops its reference.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/ClipData.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/SpscRing.h"

namespace crux::engine::audio {

struct MixerLimits {
  int voices = 64;  // voices sounding at once; a one-shot beyond that is dropped
  int sources = 256;
  int groups = 3;          // group 0 goes straight to the output; the named mixers follow
  int commands = 1024;     // power of two
  int blockFrames = 1024;  // the largest piece mixed in one go (bigger pulls are split)
};

struct MixCommand {
  enum class Kind : std::uint8_t { Play, Stop, SetSource };
  Kind kind = Kind::Play;
  std::uint32_t source = 0;  // slot index, below MixerLimits::sources
  std::uint32_t serial = 0;  // the game side's count of the source's stops, echoed on retirement
  // Play
  const AudioClipData* clip = nullptr;
  float volumeScale = 1.0f;
  bool main = false;
  float pan = 0.0f;  // -1 all left .. 1 all right; the far side fades, the near one keeps its level
  // SetSource
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  std::uint32_t group = 0;
  // A mono loop heard in stereo: the right ear hears the loop half a length on from the left, so
  // a seamless bed of wind or water surrounds the player instead of sitting in the middle.
  bool wide = false;
};

// A voice that ended (ran out, was stopped, was replaced or never got a slot).
struct RetiredVoice {
  const AudioClipData* clip = nullptr;
  std::uint32_t source = 0;
  std::uint32_t serial = 0;
};

class Mixer {
 public:
  explicit Mixer(MixerLimits limits = {}, const LimiterDef& limiter = {});
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  const MixerLimits& Limits() const { return limits_; }

  // Game thread. False when the command ring is full (the caller keeps the command for later).
  bool Submit(const MixCommand& command) { return commands_.Push(command); }
  bool TakeRetired(RetiredVoice& voice) { return retired_.Pop(voice); }
  // Amplitude factor of a group; reached smoothly over the next mixed block.
  void SetGroupGain(std::uint32_t group, float gain);
  // One-shots dropped so far because every voice was busy.
  std::uint64_t DroppedVoices() const { return dropped_.load(std::memory_order_relaxed); }

  // Audio thread: mixes `frames` stereo frames into `out` (overwriting it).
  void Mix(float* out, int frames);
  // Audio thread: carries out the submitted commands now rather than at the next block. Lets a
  // caller that both submits and pulls (no device) empty a full ring without mixing.
  void ApplyCommands();

 private:
  struct Voice {
    enum class State : std::uint8_t { Free, Playing, Retiring };
    State state = State::Free;
    bool main = false;
    const AudioClipData* clip = nullptr;
    std::uint32_t source = 0;
    std::uint32_t serial = 0;
    float volumeScale = 1.0f;
    float pan = 0.0f;
    std::uint64_t position = 0;  // in clip frames, 32.32 fixed point
  };
  struct SourceState {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool wide = false;
    std::uint32_t group = 0;
  };

  void Apply(const MixCommand& command);
  void Retire(Voice& voice);
  void MixBlock(float* out, int frames);
  // Adds the voice into `bus` and advances it; false once it has ended.
  bool Render(Voice& voice, const SourceState& source, float* bus, int frames);

  MixerLimits limits_;
  SpscRing<MixCommand> commands_;
  SpscRing<RetiredVoice> retired_;
  std::vector<Voice> voices_;
  std::vector<SourceState> sources_;
  std::vector<std::atomic<float>> targetGains_;
  std::vector<float> gains_;  // audio thread: the gain each group ended the last block with
  std::vector<float> buses_;  // groups x blockFrames x 2
  Limiter limiter_;
  std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace crux::engine::audio
