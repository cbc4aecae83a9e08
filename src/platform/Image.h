#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows from the top, no padding.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crux::gfx {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  // A render target read back keeps the alpha its draws left; a picture shown over something else
  // or handed to another app must not have holes.
  void MakeOpaque() {
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  }
};

// PNG files to and from images. A file that does not decode gives none and one log line naming
// it (`what`: a path, "share picture"); bad bytes never throw or abort.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string_view what);
// Small: the fastest deflate. Quick: no deflate at all, for what is written to be read again
// soon, or while someone waits: several times quicker to write and to read, 2-3 times larger.
enum class PngPacking { Small, Quick };
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, PngPacking packing = PngPacking::Small);
std::optional<Image> LoadPng(const std::string& path);
// Written atomically: the old file stays whole when anything fails.
bool SavePng(const std::string& path, const Image& image, PngPacking packing = PngPacking::Small);

}  // namespace crux::gfx
