#pragma once
// OGG Vorbis files through libvorbisenc: small enough to keep every sound in the repository.

#include <string>
#include <vector>

namespace crux::sounds {

// `interleaved`: `channels` x frames samples in [-1, 1] at `rate`. Quality is Vorbis's -0.1..1
// scale. The output is the same for the same input: the stream serial number is fixed.
bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate, float quality);

}  // namespace crux::sounds
