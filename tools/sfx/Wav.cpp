/*
 * Converts between float samples and the bytes of a RIFF/WAVE file, low byte first whatever the
 * host's byte order. Writing builds the whole file in memory behind a fixed 44-byte header;
 * reading loads it whole and walks the chunks, skipping unknown ones, until it meets the samples.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace crux::sfx {

namespace {

void Put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The top byte is widened before its shift, since 0x80 << 24 would not fit a signed int.
std::uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool WriteWav(const std::string& path, const Buffer& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float x : samples) {
    // With 32767, 1.0 stays within 16 bits; 32768 would wrap to -32768.
    const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

std::optional<Buffer> ReadWav(const std::string& path, int* rate) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool pcm16Mono = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Get32(bytes.data() + at + 4);
    const unsigned char* body = bytes.data() + at + 8;
    // The loop condition keeps this subtraction from going below zero.
    if (size > bytes.size() - at - 8) return std::nullopt;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
      pcm16Mono = Get16(body) == 1 && Get16(body + 2) == 1 && Get16(body + 14) == 16;
      // Set as soon as the format is seen, so it may change even when nothing is returned.
      if (rate) *rate = static_cast<int>(Get32(body + 4));
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (!pcm16Mono) return std::nullopt;
      Buffer out(size / 2);
      // Dividing by 32768 maps -32768 to exactly -1; a written 1.0 returns as 32767/32768.
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(Get16(body + 2 * i)) / 32768.0f;
      return out;
    }
    // Chunks are padded to even length: size 5 advances 14 bytes.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace crux::sfx
