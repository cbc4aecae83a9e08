#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <string>
#include <type_traits>

#include "platform/Log.h"

namespace crux::engine::audio {

static_assert(std::is_same_v<SDL_AudioDeviceID, Uint32> && sizeof(unsigned) == sizeof(Uint32));

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning(std::string("audio: no audio driver (") + SDL_GetError() + "); the game runs silent");
    return nullptr;
  }
  // Ask for exactly the mixer's format and let SDL convert: the callback then never has to.
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = 512;  // about 11 ms: short enough for footsteps to land on the contact
  want.callback = &SdlAudioDevice::Callback;
  // The device starts paused, so the object exists before the first callback reads it.
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(0, mixer));
  want.userdata = device.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    log::Warning(std::string("audio: cannot open an audio device (") + SDL_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->device_ = id;
  SDL_PauseAudioDevice(id, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Waits for a running callback to return; nothing reads the mixer afterwards.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Lost() const { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  device->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * kMixChannels));
}

}  // namespace crux::engine::audio
