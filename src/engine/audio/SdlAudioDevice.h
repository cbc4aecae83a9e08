#pragma once
// The SDL back end: an audio device whose callback pulls the mixer, float32 stereo at 48 kHz.
// SDL converts to whatever the hardware wants. It initialises and quits SDL's audio subsystem
// itself (SDL counts), so it must go before a host's SDL_Quit.

#include <memory>

#include "engine/audio/Mixer.h"

namespace crux::engine::audio {

class SdlAudioDevice {
 public:
  // Opens the default output and starts pulling `mixer`; nullptr, with one log line, when no
  // device can be opened.
  static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer);
  ~SdlAudioDevice();
  // The device went away (unplugged, or the sound server quit): SDL stops calling back.
  bool Lost() const;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

 private:
  SdlAudioDevice(unsigned device, Mixer& mixer) : device_(device), mixer_(&mixer) {}
  static void Callback(void* self, unsigned char* stream, int bytes);

  unsigned device_;
  Mixer* mixer_;
};

}  // namespace crux::engine::audio
