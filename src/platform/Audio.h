#pragma once
// Sound for the game: clips, the sources that play them, and the mixers whose exposed "Vol"
// parameter (decibels) the volume sliders drive.
//
// A source plays any number of overlapping one-shots plus one main clip (optionally looping),
// and answers whether anything of it is still audible. Sources route into a mixer group; every
// group has one exposed parameter, "Vol", its gain in decibels. The engine's audio system
// (engine/audio/AudioSystem.h) implements `AudioOutput`; game code only holds sources, clips and
// mixers.

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace crux {

// Decoded samples of a clip; the engine defines it.
struct AudioClipData;

// An immutable sound asset, cheap to copy (clips are shared by every source that plays them).
// A clip that failed to load is empty: it has no frames, and playing it plays nothing.
class AudioClip {
 public:
  AudioClip() = default;

  // Reads a WAV or OGG Vorbis file (recognised by its content, not its name) and converts it to
  // the mixer's format. A missing or broken file logs one line and gives an empty clip.
  static AudioClip Load(const std::string& path);
  // The same for bytes in memory; `name` only labels the clip and its log line.
  static AudioClip Decode(std::string name, std::span<const std::uint8_t> bytes);
  // Interleaved float samples in [-1, 1] at any rate, mono or stereo (more channels are mixed
  // down to stereo). Sounds made by code, and tests.
  static AudioClip FromSamples(std::string name, int sampleRate, int channels, std::span<const float> samples);

  bool Empty() const { return !data_; }
  // Length in sample frames at `Frequency()`.
  int Frames() const;
  int Channels() const;
  // Frames a second: the recording's own rate, or the mixer's where the recording's is higher.
  int Frequency() const;
  // Length in seconds.
  float Length() const;
  const std::string& Name() const;

  const std::shared_ptr<const AudioClipData>& Data() const { return data_; }
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

 private:
  explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}
  std::shared_ptr<const AudioClipData> data_;
};

// Where a source's sound goes: one of the audio system's mixer groups. Zero: straight to the
// output, unaffected by any mixer.
struct AudioMixerGroup {
  std::uint32_t index = 0;
  friend bool operator==(AudioMixerGroup, AudioMixerGroup) = default;
};

// A source's slot in the audio system; zero means none.
struct AudioSourceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(AudioSourceId, AudioSourceId) = default;
};

class AudioSource;

// What sources and mixers talk to. Implemented by the engine's audio system (and by fakes in
// tests); every call is made on the game thread.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // The source's `volume`, `pitch`, `loop` and `outputAudioMixerGroup` are read from it whenever
  // it plays and once per frame. The source must detach before it is destroyed.
  virtual AudioSourceId AttachSource(AudioSource& source) = 0;
  virtual void DetachSource(AudioSourceId id) = 0;
  // `main`: the source's own clip, replacing the one it played before; otherwise a one-shot.
  virtual void Play(AudioSourceId id, const AudioClip& clip, float volumeScale, bool main) = 0;
  virtual void Stop(AudioSourceId id) = 0;
  virtual bool IsPlaying(AudioSourceId id) = 0;

  // A mixer group by name ("nature", "effects"); zero when there is none of that name.
  virtual AudioMixerGroup FindGroup(std::string_view name) = 0;
  // Exposed group parameters; false when the group has no parameter of that name or the value
  // is not a number.
  virtual bool SetGroupFloat(AudioMixerGroup group, std::string_view parameter, float value) = 0;
  virtual bool GetGroupFloat(AudioMixerGroup group, std::string_view parameter, float& value) = 0;
};

// A mixer as the game sees it: one group with its exposed parameter "Vol" in decibels
// (0 dB: unchanged; -80 dB and below: silent; at most +20 dB).
class AudioMixer {
 public:
  AudioMixer() = default;
  AudioMixer(AudioOutput& output, std::string_view name) : output_(&output), group_(output.FindGroup(name)) {}

  // False (and nothing changes) for an unbound mixer, an unknown parameter or a value that is
  // not a number.
  bool SetFloat(std::string_view parameter, float value) {
    return output_ && group_.index != 0 && output_->SetGroupFloat(group_, parameter, value);
  }
  bool GetFloat(std::string_view parameter, float& value) const {
    return output_ && group_.index != 0 && output_->GetGroupFloat(group_, parameter, value);
  }
  // The group sources route into to be controlled by this mixer.
  AudioMixerGroup Group() const { return group_; }

 private:
  AudioOutput* output_ = nullptr;
  AudioMixerGroup group_;
};

// Plays clips: a component on a scene object. When it wakes up it binds to the engine's audio
// system (none: it stays silent and never reports playing); with `playOnAwake` it starts `Play`
// whenever it is enabled, and being disabled or destroyed stops it. Outside a scene (tests,
// tools) a source can be bound to an output by hand.
class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioClip clip;                         // what `Play` plays
  bool loop = false;                      // whether `Play`'s clip repeats; one-shots never do
  float volume = 1.0f;                    // scales everything this source plays, one-shots included
  float pitch = 1.0f;                     // playback speed (and pitch), > 0
  bool playOnAwake = true;                // `Play` when enabled
  AudioMixerGroup outputAudioMixerGroup;  // zero: straight to the output
  float panStereo = 0.0f;                 // -1 left .. 1 right, for what this source plays
  // One-shots are panned by where this source's object stands on the main camera's picture (on
  // top of panStereo): a stone cracking at the left edge is heard on the left. Scene sources only.
  bool panByScreen = false;
  // A mono looping clip heard in stereo, each ear a different stretch of the loop (ambience).
  bool stereoWide = false;

  AudioSource() = default;
  explicit AudioSource(AudioOutput& output) { Bind(&output); }
  // A copy (of a template) takes the settings; it binds when it wakes up.
  AudioSource(const AudioSource& other)
      : Behaviour<AudioSource>(other),
        clip(other.clip),
        loop(other.loop),
        volume(other.volume),
        pitch(other.pitch),
        playOnAwake(other.playOnAwake),
        outputAudioMixerGroup(other.outputAudioMixerGroup),
        panStereo(other.panStereo),
        panByScreen(other.panByScreen),
        stereoWide(other.stereoWide) {}
  ~AudioSource() override { Bind(nullptr); }

  // Attaches to an output, or detaches with nullptr (which stops everything the source plays).
  void Bind(AudioOutput* output) {
    if (output == output_) return;
    if (output_) output_->DetachSource(id_);
    output_ = output;
    id_ = output_ ? output_->AttachSource(*this) : AudioSourceId{};
  }
  // Called by an output that goes away before its sources.
  void OutputGone() {
    output_ = nullptr;
    id_ = {};
  }

  // Plays `oneShot` once over whatever this source already plays, at `volumeScale` x `volume`.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f) {
    if (output_) output_->Play(id_, oneShot, volumeScale, false);
  }
  // Starts `clip` from the beginning (again), looping when `loop` is set.
  void Play() {
    if (output_) output_->Play(id_, clip, 1.0f, true);
  }
  // Stops the main clip and every one-shot.
  void Stop() {
    if (output_) output_->Stop(id_);
  }
  // True while any clip of this source is still sounding, from the moment it was started.
  bool IsPlaying() const { return output_ && output_->IsPlaying(id_); }

  AudioSourceId Id() const { return id_; }
  AudioOutput* Output() const { return output_; }

 protected:
  void Awake() override;
  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Bind(nullptr); }

 private:
  AudioOutput* output_ = nullptr;
  AudioSourceId id_;
};

// The engine's audio system is an AudioOutput among its systems.
inline void AudioSource::Awake() {
  if (!output_) Bind(engine().GetSystem<AudioOutput>());
}

// Decibels below which a mixer is silent, and the level the volume sliders give at 0.
inline constexpr float kSilentDecibels = -80.0f;

// A volume slider (0..1) as a mixer level: the slider is squared, so the level is 40 log10(v)
// dB. 1 gives 0 dB, 0.5 about -12.04 dB, 0.1 gives -40 dB; 0 (and anything that is not a
// positive number) gives -80 dB. Values below 0.01 go under -80 dB, where the mixer is silent.
inline float LinearToDecibels(float slider) {
  const double level = 20.0 * std::log10(static_cast<double>(slider) * static_cast<double>(slider));
  if (!(slider > 0.0f) || !std::isfinite(level)) return kSilentDecibels;
  return static_cast<float>(level);
}

// A level in decibels as an amplitude factor: 10^(dB/20); -80 dB and below is exactly 0.
inline float DecibelsToGain(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(decibels) / 20.0));
}

}  // namespace crux
