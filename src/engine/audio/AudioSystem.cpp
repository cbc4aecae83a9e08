/*
 * Turns what game code does to its sources into commands for the mixer and keeps count of the
 * voices that come back. Each attached source owns a slot, and Play, Stop and changed settings go
 * through Send, which queues in order whatever the mixer cannot take yet. Finished voices return
 * through TakeRetired, which lowers the playing counts and lets go of clips. Update ties this
 * together once a frame: settings first, then retired voices and the backlog, and lastly, when no
 * device pulls, the mixing itself.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "common/Math.h"
#include "engine/audio/SdlAudioDevice.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace crux::engine::audio {
namespace {

constexpr float kMaxDecibels = 20.0f;
// However long a frame took, it mixes at most this much away: a stalled headless run must not
// spend minutes mixing silence. Only clips longer than this notice.
constexpr double kMaxUpdateSeconds = 60.0;

// How far to its side a sound at the very edge of the picture is heard: never quite all in one ear.
constexpr float kScreenPanDepth = 0.7f;

// Where a scene source stands across the main camera's picture: -1 the left edge, 1 the right.
float ScreenPan(const AudioSource& source) {
  Engine& engine = source.engine();
  const Camera* camera = Camera::main(engine);
  if (!camera) return 0.0f;
  const Vec3 eye = camera->transform().position();
  const Vec3 at = source.transform().position();
  const std::optional<gfx::TextureSize> target = camera->TargetSize();
  const float aspect = target && target->height > 0 ? float(target->width) / float(target->height) : 9.0f / 16.0f;
  // Half the picture's height at the source's depth, measured along z only. With a 60 degree view
  // 10 units away it is 5.77, so at 9:16 the half width is 3.25, and a source 1.62 to the right
  // pans to about 0.35.
  const float halfHeight = camera->orthographic
                               ? camera->orthographicSize
                               : std::tan(camera->fieldOfView * 0.5f * kDegToRad) * std::fabs(at.z - eye.z);
  const float halfWidth = halfHeight * aspect;
  // Written as a negation so that NaN also ends up centred, as does a source level with the eye,
  // whose half width is zero.
  if (!(halfWidth > 0.0f)) return 0.0f;
  return std::clamp((at.x - eye.x) / halfWidth, -1.0f, 1.0f) * kScreenPanDepth;
}

MixerLimits WithGroups(MixerLimits limits, std::size_t groups) {
  // One more than the named groups, because index 0 is the dry path: two names make three groups.
  limits.groups = static_cast<int>(groups) + 1;
  return limits;
}

}  // namespace

AudioSystem::AudioSystem(const AudioSystemDef& def)
    : mixer_(std::make_unique<Mixer>(WithGroups(def.limits, def.groups.size()))),
      slots_(static_cast<std::size_t>(def.limits.sources)),
      scratch_(static_cast<std::size_t>(def.limits.blockFrames) * kMixChannels) {
  groups_.push_back({});
  for (const std::string& name : def.groups) groups_.push_back({.name = name});
  // Filled backwards, so that taking from the back hands out slot 0 first.
  for (std::size_t i = slots_.size(); i-- > 0;) freeSlots_.push_back(static_cast<std::uint32_t>(i));
  // Comes last because the device is given the finished mixer.
  if (def.backend == Backend::Device) device_ = SdlAudioDevice::Open(*mixer_);
}

AudioSystem::~AudioSystem() {
  // The device's thread reads clips and the mixer: stop it before either goes.
  device_.reset();
  for (Slot& slot : slots_)
    if (slot.owner) slot.owner->OutputGone();
}

AudioSystem::Slot* AudioSystem::Find(AudioSourceId id) {
  // Ids count from 1, so index 0 means no source. Attaching and detaching both raise the
  // generation, so an id from generation 1 finds nothing once its slot has been reused at
  // generation 3.
  if (id.index == 0 || id.index > slots_.size()) return nullptr;
  Slot& slot = slots_[id.index - 1];
  return slot.owner && slot.generation == id.generation ? &slot : nullptr;
}

AudioSourceId AudioSystem::AttachSource(AudioSource& source) {
  if (freeSlots_.empty()) {
    log::Warning("audio: more than " + std::to_string(slots_.size()) + " sources; this one stays silent");
    return {};
  }
  const std::uint32_t index = freeSlots_.back();
  freeSlots_.pop_back();
  Slot& slot = slots_[index];
  slot.owner = &source;
  slot.sounding = 0;
  ++slot.generation;
  // Forced, because the slot still remembers the settings of its previous owner.
  SyncSource(index, slot, true);
  return {index + 1, slot.generation};
}

void AudioSystem::DetachSource(AudioSourceId id) {
  Slot* slot = Find(id);
  if (!slot) return;
  // Must come before the owner is cleared, since Stop looks the slot up by the same id. It also
  // raises the serial, so late voices of this owner never count for the next one.
  Stop(id);
  slot->owner = nullptr;
  ++slot->generation;
  freeSlots_.push_back(id.index - 1);
}

void AudioSystem::Play(AudioSourceId id, const AudioClip& clip, float volumeScale, bool main) {
  Slot* slot = Find(id);
  if (!slot || clip.Empty()) return;
  const std::uint32_t index = id.index - 1;
  SyncSource(index, *slot, false);
  Hold& hold = holds_[clip.Data().get()];
  if (!hold.clip) hold.clip = clip.Data();
  // Counted before Send, which takes back retired voices: if the clip's previous last voice came
  // back there, the hold would otherwise be erased while the new command still points at the clip.
  ++hold.voices;
  const AudioSource& source = *slot->owner;
  float pan = source.panStereo;
  // Worked out once, at the start of the voice; SyncSource does not send pan, so later movement
  // leaves it as it is.
  if (!main && source.panByScreen) pan += ScreenPan(source);
  Send({.kind = MixCommand::Kind::Play,
        .source = index,
        .serial = slot->serial,
        .clip = clip.Data().get(),
        .volumeScale = volumeScale,
        .main = main,
        .pan = std::clamp(pan, -1.0f, 1.0f)});
  ++slot->sounding;
}

void AudioSystem::Stop(AudioSourceId id) {
  Slot* slot = Find(id);
  if (!slot) return;
  // Carries the serial its voices were started under, so it has to be sent before the bump.
  Send({.kind = MixCommand::Kind::Stop, .source = id.index - 1, .serial = slot->serial});
  // Whatever the mixer hands back from before this stop no longer counts.
  ++slot->serial;
  slot->sounding = 0;
}

bool AudioSystem::IsPlaying(AudioSourceId id) {
  TakeRetired();
  const Slot* slot = Find(id);
  return slot && slot->sounding > 0;
}

void AudioSystem::SyncSource(std::uint32_t index, Slot& slot, bool force) {
  const AudioSource& source = *slot.owner;
  // An index outside the known groups falls back to the dry path.
  const std::uint32_t group =
      source.outputAudioMixerGroup.index < groups_.size() ? source.outputAudioMixerGroup.index : 0;
  if (!force && source.volume == slot.volume && source.pitch == slot.pitch && source.loop == slot.loop &&
      group == slot.group && source.stereoWide == slot.wide)
    return;
  slot.volume = source.volume;
  slot.pitch = source.pitch;
  slot.loop = source.loop;
  slot.wide = source.stereoWide;
  slot.group = group;
  Send({.kind = MixCommand::Kind::SetSource,
        .source = index,
        .serial = slot.serial,
        .volume = slot.volume,
        .pitch = slot.pitch,
        .loop = slot.loop,
        .group = slot.group,
        .wide = slot.wide});
}

void AudioSystem::Send(const MixCommand& command) {
  // Emptying the retired ring before every submit is what keeps it from ever filling.
  TakeRetired();
  while (!backlog_.empty() && mixer_->Submit(backlog_.front())) backlog_.pop_front();
  // A new command may go straight in only when nothing waits; otherwise a Stop could overtake the
  // Play it is meant to end.
  if (backlog_.empty() && mixer_->Submit(command)) return;
  backlog_.push_back(command);
}

void AudioSystem::FlushBacklog() {
  while (!backlog_.empty()) {
    if (mixer_->Submit(backlog_.front())) {
      backlog_.pop_front();
    } else if (!device_) {
      // This thread is also the one that mixes: make room by carrying the queued commands out.
      mixer_->ApplyCommands();
      TakeRetired();
    } else {
      return;  // the device's next callback makes room
    }
  }
}

void AudioSystem::TakeRetired() {
  RetiredVoice voice;
  while (mixer_->TakeRetired(voice)) {
    // The clip's hold drops for every returned voice, but the playing count below only for the
    // current serial. After two plays, a stop and a third play, the two old voices take the hold
    // from 3 to 1 and leave the count at 1.
    if (auto it = holds_.find(voice.clip); it != holds_.end() && --it->second.voices == 0) holds_.erase(it);
    if (voice.source >= slots_.size()) continue;
    Slot& slot = slots_[voice.source];
    if (voice.serial == slot.serial && slot.sounding > 0) --slot.sounding;
  }
}

void AudioSystem::Update(double seconds) {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].owner) SyncSource(i, slots_[i], false);
  if (device_ && device_->Lost()) {
    // Nothing pulls the mix any more; game time takes over, so sounds still end.
    log::Warning("audio: the audio device was lost; the game carries on silent");
    device_.reset();
  }
  TakeRetired();
  FlushBacklog();
  if (!device_) MixAway(seconds);
  // Logged once: after the first report droppedLogged_ stays above zero.
  if (const std::uint64_t dropped = mixer_->DroppedVoices(); dropped > 0 && droppedLogged_ == 0) {
    droppedLogged_ = dropped;
    log::Warning("audio: all " + std::to_string(mixer_->Limits().voices) +
                 " voices were busy; one-shots are dropped while they are");
  }
}

void AudioSystem::OnFrameEnd() { Update(engine().time().unscaledDeltaTime()); }

void AudioSystem::OnSceneUnload(Scene& scene) {
  for (AudioSource* source : scene.FindObjectsOfType<AudioSource>()) source->Stop();
}

void AudioSystem::MixAway(double seconds) {
  if (!(seconds > 0.0)) return;
  // Fractions carry over to later frames: 1/144 s is 333.33 frames, so 333 are mixed and 0.33
  // stays owed.
  owedFrames_ += std::min(seconds, kMaxUpdateSeconds) * kMixRate;
  auto frames = static_cast<std::int64_t>(std::floor(owedFrames_));
  owedFrames_ -= static_cast<double>(frames);
  const std::int64_t block = mixer_->Limits().blockFrames;
  while (frames > 0) {
    // The scratch buffer holds one block, so longer stretches are mixed in pieces.
    const auto n = static_cast<int>(std::min(frames, block));
    mixer_->Mix(scratch_.data(), n);
    frames -= n;
  }
  TakeRetired();
}

void AudioSystem::Pull(std::span<float> out) {
  if (device_) throw std::logic_error("AudioSystem::Pull while a device pulls the mix");
  FlushBacklog();
  mixer_->Mix(out.data(), static_cast<int>(out.size() / kMixChannels));
  TakeRetired();
}

AudioMixerGroup AudioSystem::FindGroup(std::string_view name) {
  for (std::uint32_t i = 1; i < groups_.size(); ++i)
    if (groups_[i].name == name) return {i};
  return {};
}

bool AudioSystem::SetGroupFloat(AudioMixerGroup group, std::string_view parameter, float value) {
  if (group.index == 0 || group.index >= groups_.size()) return false;
  if (parameter != "Vol") {
    log::Warning("audio: mixer '" + groups_[group.index].name + "' has no parameter '" + std::string(parameter) + "'");
    return false;
  }
  // Checked before the clamp, which would let NaN through.
  if (std::isnan(value)) {
    log::Warning("audio: mixer '" + groups_[group.index].name + "' ignores a volume that is not a number");
    return false;
  }
  const float decibels = std::clamp(value, kSilentDecibels, kMaxDecibels);
  groups_[group.index].decibels = decibels;
  // Goes directly to the mixer, not through the ordered command queue.
  mixer_->SetGroupGain(group.index, DecibelsToGain(decibels));
  return true;
}

bool AudioSystem::GetGroupFloat(AudioMixerGroup group, std::string_view parameter, float& value) {
  if (group.index == 0 || group.index >= groups_.size() || parameter != "Vol") return false;
  value = groups_[group.index].decibels;
  return true;
}

}  // namespace crux::engine::audio
