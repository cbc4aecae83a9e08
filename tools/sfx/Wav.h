#pragma once
// 16-bit PCM mono WAV files: what the game's clip loader reads without conversion.

#include <optional>
#include <string>

#include "Dsp.h"

namespace crux::sfx {

// Writes `samples` (expected within [-1, 1]; anything beyond is clamped) at kRate.
bool WriteWav(const std::string& path, const Buffer& samples);

// Reads a file this tool wrote (or any 16-bit PCM mono WAV); nothing on any other layout.
std::optional<Buffer> ReadWav(const std::string& path, int* rate = nullptr);

}  // namespace crux::sfx
