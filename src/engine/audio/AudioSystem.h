#pragma once
// The audio system: the engine system that owns the mixer, the game-thread half of it (sources,
// mixer groups) and the back end that pulls the mix. Added to the Engine once at start (which
// opens the device); AudioSource components find it there when they wake up. Once per frame it
// passes source changes on and takes finished voices back; when a scene unloads, its sources
// stop before any of its components goes.
//
// Two back ends share every line of mixing code:
// - Device: an SDL audio device pulls the mix from its own thread in real time. With
//   SDL_AUDIODRIVER=dummy it opens and consumes audio at the real rate without sound. When no
//   device opens at all, or the device is lost later, the system logs one line and carries on as
//   the manual back end, driven by `Update`, so sounds still end on time and the game never
//   notices.
// - Manual: nothing pulls by itself. Tests pull exact numbers of frames with `Pull`; headless
//   runs let `Update(frame seconds)` mix and discard the frames of each game frame, so when a
//   one-shot ends depends only on game time and the run stays reproducible.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Mixer.h"
#include "platform/Audio.h"
#include "platform/EngineSystem.h"

namespace crux::engine::audio {

class SdlAudioDevice;

enum class Backend { Device, Manual };

struct AudioSystemDef {
  Backend backend = Backend::Device;
  // The mixer groups, each with an exposed "Vol" in decibels, in the order of their indexes 1..n.
  std::vector<std::string> groups = {"nature", "effects"};
  MixerLimits limits = {};
};

class AudioSystem final : public EngineSystem, public AudioOutput {
 public:
  explicit AudioSystem(const AudioSystemDef& def = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // True while an SDL device pulls the mix.
  bool HasDevice() const { return device_ != nullptr; }

  // Once per game frame: passes the sources' volume, pitch, loop and group changes on, takes
  // back finished voices, and without a device mixes `seconds` of audio into nothing.
  void Update(double seconds);
  // Without a device: mixes the next frames into `out` (interleaved stereo). A programming error
  // while a device runs.
  void Pull(std::span<float> out);

  // EngineSystem: Update with the frame's real (unscaled) length; pausing the game by time
  // scale does not pause sound.
  void OnFrameEnd() override;
  void OnSceneUnload(Scene& scene) override;

  // AudioOutput
  AudioSourceId AttachSource(AudioSource& source) override;
  void DetachSource(AudioSourceId id) override;
  void Play(AudioSourceId id, const AudioClip& clip, float volumeScale, bool main) override;
  void Stop(AudioSourceId id) override;
  bool IsPlaying(AudioSourceId id) override;
  AudioMixerGroup FindGroup(std::string_view name) override;
  bool SetGroupFloat(AudioMixerGroup group, std::string_view parameter, float value) override;
  bool GetGroupFloat(AudioMixerGroup group, std::string_view parameter, float& value) override;

 private:
  struct Slot {
    AudioSource* owner = nullptr;
    std::uint32_t generation = 0;
    // Bumped by every stop, so voices stopped before it no longer count as playing.
    std::uint32_t serial = 0;
    int sounding = 0;  // voices started and not yet handed back, of the current serial
    // What the mixer was last told about the source.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool wide = false;
    std::uint32_t group = 0;
  };
  struct Hold {
    std::shared_ptr<const AudioClipData> clip;
    int voices = 0;
  };
  struct Group {
    std::string name;
    float decibels = 0.0f;
  };

  Slot* Find(AudioSourceId id);
  void Send(const MixCommand& command);
  void SyncSource(std::uint32_t index, Slot& slot, bool force);
  void TakeRetired();
  void FlushBacklog();
  void MixAway(double seconds);

  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<SdlAudioDevice> device_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Group> groups_;  // index 0 unused: the dry path
  // Keeps every clip that a voice may still read alive, and frees it here, never on the audio thread.
  std::unordered_map<const AudioClipData*, Hold> holds_;
  // Commands that found the ring full; sent, in order, before any newer one.
  std::deque<MixCommand> backlog_;
  std::vector<float> scratch_;
  double owedFrames_ = 0.0;
  std::uint64_t droppedLogged_ = 0;
};

}  // namespace crux::engine::audio
