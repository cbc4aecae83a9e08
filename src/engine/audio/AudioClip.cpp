// Clips from WAV (SDL's reader) and OGG Vorbis (libvorbisfile), converted once, when they are
// made, to 16-bit at their own rate (or the mix rate, if theirs is higher) with SDL's audio
// stream. Every failure is one log line and an empty clip: a broken sound file must never take
// the game down.

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <stdexcept>

#include "engine/audio/ClipData.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace crux {
namespace {

using engine::audio::kMixRate;

// Longer sounds are refused: a tiny but hostile file must not decode into gigabytes.
constexpr double kMaxSeconds = 10.0 * 60.0;
// Nor may a short one with many channels at a high rate: ten minutes of stereo at the mix rate,
// in float as a decoder hands it over, is the most any clip may decode to (230 MB). Eight
// channels at 384 kHz would be 7.4 GB for the same ten minutes.
constexpr std::size_t kMaxDecodedBytes = static_cast<std::size_t>(kMaxSeconds * kMixRate) * 2 * sizeof(float);

constexpr int kPaddingFrames = 4096;

struct Failure {
  std::string reason;
};

// `frames` frames of silence in an SDL sample format (unsigned formats are silent mid-range).
std::vector<std::uint8_t> Silence(SDL_AudioFormat format, int channels, int frames) {
  const int sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sampleBytes * channels * frames), 0);
  if (!SDL_AUDIO_ISSIGNED(format)) {
    // The top bit of the most significant byte marks the middle.
    const std::size_t high = SDL_AUDIO_ISBIGENDIAN(format) ? 0 : static_cast<std::size_t>(sampleBytes - 1);
    for (std::size_t i = high; i < bytes.size(); i += static_cast<std::size_t>(sampleBytes)) bytes[i] = 0x80;
  }
  return bytes;
}

// Converts interleaved samples of any SDL format, rate and channel count to 16-bit, mono or
// stereo, at the source's rate or the mix rate, whichever is lower. Throws Failure.
std::shared_ptr<AudioClipData> Convert(std::string name, SDL_AudioFormat format, int channels, int rate,
                                       const std::uint8_t* bytes, std::size_t length) {
  if (channels < 1 || channels > 8) throw Failure{"has " + std::to_string(channels) + " channels"};
  if (rate < 1000 || rate > 384000) throw Failure{"has a sample rate of " + std::to_string(rate) + " Hz"};
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  if (static_cast<double>(length / static_cast<std::size_t>(frameBytes)) > kMaxSeconds * rate)
    throw Failure{"is longer than ten minutes"};

  auto clip = std::make_shared<AudioClipData>();
  clip->name = std::move(name);
  clip->channels = channels >= 2 ? 2 : 1;
  clip->rate = std::min(rate, kMixRate);
  // Whatever a float source held, the mixer only ever sees numbers within full scale.
  std::vector<float> tamed;
  if (format == AUDIO_F32SYS) {
    tamed.assign(reinterpret_cast<const float*>(bytes), reinterpret_cast<const float*>(bytes) + length / sizeof(float));
    for (float& s : tamed) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    bytes = reinterpret_cast<const std::uint8_t*>(tamed.data());
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                               static_cast<Uint8>(clip->channels), clip->rate);
  if (!stream) throw Failure{std::string("cannot be converted (") + SDL_GetError() + ")"};
  const auto inFrames = static_cast<double>(length / static_cast<std::size_t>(frameBytes));
  const auto outFrames = static_cast<std::size_t>(std::llround(inFrames * clip->rate / rate));
  const std::size_t wanted = outFrames * static_cast<std::size_t>(clip->channels);
  clip->samples.reserve(wanted);
  // Taken out as it comes, a piece at a time: the whole sound never waits as floats beside its
  // 16-bit copy (the nature loop's would be 4 MB, and SDL's own queue as much again).
  std::vector<float> piece;
  const auto drain = [&] {
    const int available = SDL_AudioStreamAvailable(stream);
    if (available <= 0) return true;
    piece.resize(static_cast<std::size_t>(available) / sizeof(float));
    if (SDL_AudioStreamGet(stream, piece.data(), available) != available) return false;
    // Rounded, so 16-bit recordings come back exactly and levels such as a half stay exact.
    for (float v : piece)
      if (clip->samples.size() < wanted)
        clip->samples.push_back(static_cast<std::int16_t>(std::clamp(std::lround(v / kClipSampleScale), -32768L, 32767L)));
    return true;
  };
  bool ok = true;
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  for (std::size_t at = 0; ok && at < length; at += kChunk) {
    const std::size_t n = std::min(kChunk, length - at);
    ok = SDL_AudioStreamPut(stream, bytes + at, static_cast<int>(n)) == 0 && drain();
  }
  // SDL 2.26's resampler keeps the last 512 input frames back even when flushed: feed it
  // silence behind the sound and cut the result to the length the sound really has.
  const std::vector<std::uint8_t> padding = Silence(format, channels, kPaddingFrames);
  ok = ok && SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size())) == 0;
  ok = ok && SDL_AudioStreamFlush(stream) == 0 && drain();
  std::string error = ok ? "" : SDL_GetError();
  SDL_FreeAudioStream(stream);
  if (!ok) throw Failure{"cannot be converted (" + error + ")"};
  clip->samples.resize(clip->samples.size() - clip->samples.size() % static_cast<std::size_t>(clip->channels));
  if (clip->samples.empty()) throw Failure{"holds no samples"};
  clip->samples.shrink_to_fit();
  return clip;
}

std::uint32_t Little32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// SDL sizes its buffers from the chunk lengths a file states, before it reads a byte of them: a
// 5 KB file whose data chunk claims 4 GB would have it allocate 4 GB. Every chunk up to the data
// must fit in what the file really holds.
void CheckWavChunks(std::span<const std::uint8_t> bytes) {
  std::size_t at = 12;  // past "RIFF", its size and "WAVE"
  while (at + 8 <= bytes.size()) {
    const std::uint32_t length = Little32(bytes.data() + at + 4);
    const std::size_t left = bytes.size() - at - 8;
    if (length > left)
      throw Failure{"is damaged: a chunk claims " + std::to_string(length) + " bytes where " + std::to_string(left) +
                    " remain"};
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) return;
    at += 8 + static_cast<std::size_t>(length) + (length & 1);  // chunks keep to even offsets
  }
}

std::shared_ptr<AudioClipData> DecodeWav(std::string name, std::span<const std::uint8_t> bytes) {
  CheckWavChunks(bytes);
  // A file cut short is a damaged file, not a shorter sound.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw Failure{SDL_GetError()};
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length))
    throw Failure{std::string("is not a readable WAV file (") + SDL_GetError() + ")"};
  try {
    if (length > kMaxDecodedBytes) throw Failure{"decodes to more than " + std::to_string(kMaxDecodedBytes >> 20) + " MB"};
    auto clip = Convert(std::move(name), format.format, format.channels, format.freq, buffer, length);
    SDL_FreeWAV(buffer);
    return clip;
  } catch (...) {
    SDL_FreeWAV(buffer);
    throw;
  }
}

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;

  static std::size_t Read(void* out, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<MemoryReader*>(self);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (r->bytes.size() - r->at) / size);
    std::memcpy(out, r->bytes.data() + r->at, items * size);
    r->at += items * size;
    return items;
  }
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(self);
    const auto size = static_cast<ogg_int64_t>(r->bytes.size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(r->at);
    if (whence == SEEK_END) to += size;
    if (to < 0 || to > size) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
  }
  static long Tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

std::string VorbisError(long code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "is not Vorbis audio";
    case OV_EBADHEADER:
      return "has a damaged Vorbis header";
    case OV_EVERSION:
      return "has an unknown Vorbis version";
    case OV_EREAD:
      return "cannot be read";
    default:
      return "is a damaged OGG file (" + std::to_string(code) + ")";
  }
}

std::shared_ptr<AudioClipData> DecodeOgg(std::string name, std::span<const std::uint8_t> bytes) {
  MemoryReader reader{bytes};
  const ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr, &MemoryReader::Tell};
  OggVorbis_File file;
  if (const int code = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); code < 0)
    throw Failure{VorbisError(code)};
  struct Closer {
    OggVorbis_File* file;
    ~Closer() { ov_clear(file); }
  } closer{&file};

  const vorbis_info* info = ov_info(&file, -1);
  if (!info) throw Failure{"has no Vorbis stream"};
  const int channels = info->channels;
  const int rate = static_cast<int>(info->rate);
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) throw Failure{"has an unusable Vorbis format"};
  const auto maxFrames = static_cast<std::size_t>(kMaxSeconds * rate);

  std::vector<float> samples;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data: carry on after it
    if (frames < 0) throw Failure{VorbisError(frames)};
    const vorbis_info* now = ov_info(&file, section);
    if (!now || now->channels != channels || now->rate != info->rate) throw Failure{"changes format midway"};
    const std::size_t decoded = samples.size() / static_cast<std::size_t>(channels) + static_cast<std::size_t>(frames);
    if (decoded > maxFrames) throw Failure{"is longer than ten minutes"};
    if (decoded * static_cast<std::size_t>(channels) * sizeof(float) > kMaxDecodedBytes)
      throw Failure{"decodes to more than " + std::to_string(kMaxDecodedBytes >> 20) + " MB"};
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
  }
  return Convert(std::move(name), AUDIO_F32SYS, channels, rate, reinterpret_cast<const std::uint8_t*>(samples.data()),
                 samples.size() * sizeof(float));
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* magic) {
  const std::size_t n = std::strlen(magic);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

void LogUnusable(const std::string& name, const std::string& reason) {
  log::Warning("audio: clip '" + name + "' " + reason + "; it plays as silence");
}

}  // namespace

AudioClip AudioClip::Load(const std::string& path) {
  auto bytes = files::ReadAll(path);
  if (!bytes) {
    LogUnusable(path, "cannot be read");
    return {};
  }
  // The climb and its screens ask for the same files: while a clip lives, the same bytes from the
  // same path give that clip again rather than a second decoded copy.
  struct Kept {
    std::size_t hash = 0;
    std::weak_ptr<const AudioClipData> data;
  };
  static std::mutex mutex;
  static std::map<std::string, Kept> kept;
  const std::size_t hash =
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  {
    const std::lock_guard lock(mutex);
    if (auto it = kept.find(path); it != kept.end() && it->second.hash == hash)
      if (auto data = it->second.data.lock()) return AudioClip(std::move(data));
  }
  AudioClip clip = Decode(path, *bytes);
  if (!clip.Empty()) {
    const std::lock_guard lock(mutex);
    std::erase_if(kept, [](const auto& entry) { return entry.second.data.expired(); });
    kept[path] = {hash, clip.data_};
  }
  return clip;
}

AudioClip AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes) {
  try {
    if (bytes.size() > static_cast<std::size_t>(SDL_MAX_SINT32)) throw Failure{"is too large"};
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return AudioClip(DecodeWav(name, bytes));
    if (StartsWith(bytes, 0, "OggS")) return AudioClip(DecodeOgg(name, bytes));
    throw Failure{"is neither a WAV nor an OGG Vorbis file"};
  } catch (const Failure& failure) {
    LogUnusable(name, failure.reason);
  } catch (const std::bad_alloc&) {
    LogUnusable(name, "does not fit in memory");
  }
  return {};
}

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, int channels, std::span<const float> samples) {
  if (channels < 1 || channels > 8 || sampleRate < 1000 || sampleRate > 384000 ||
      samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::logic_error("AudioClip::FromSamples: bad format for '" + name + "'");
  if (samples.empty()) return {};
  try {
    return AudioClip(Convert(name, AUDIO_F32SYS, channels, sampleRate,
                             reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * sizeof(float)));
  } catch (const Failure& failure) {
    throw std::logic_error("AudioClip::FromSamples: '" + name + "' " + failure.reason);
  }
}

int AudioClip::Frames() const { return data_ ? data_->Frames() : 0; }
int AudioClip::Channels() const { return data_ ? data_->channels : 0; }
int AudioClip::Frequency() const { return data_ ? data_->rate : kMixRate; }
float AudioClip::Length() const { return data_ ? static_cast<float>(Frames()) / static_cast<float>(data_->rate) : 0.0f; }

const std::string& AudioClip::Name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

}  // namespace crux
