#include "engine/gfx/Png.h"

#include <png.h>

#include <cstring>

#include "platform/Files.h"
#include "platform/Log.h"

namespace crux::gfx {

using crux::engine::gfx::kMaxPngPixels;
using crux::engine::gfx::kMaxPngSide;

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, std::string_view what) {
  auto fail = [&](std::string_view why) {
    log::Warning("cannot decode PNG " + std::string(what) + ": " + std::string(why));
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no data");
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return fail(png.message);
  if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide ||
      std::int64_t{png.width} * png.height > kMaxPngPixels) {
    png_image_free(&png);
    return fail("unreasonable size " + std::to_string(png.width) + "x" + std::to_string(png.height));
  }
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    std::string why = png.message;
    png_image_free(&png);
    return fail(why);
  }
  // libpng reports recoverable damage (a bad CRC in an ancillary chunk) as a warning; the
  // picture is whole, so it is kept.
  return image;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) {
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    log::Warning("cannot encode PNG: image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " with " + std::to_string(image.rgba.size()) + " bytes");
    return std::nullopt;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // Quick compression into a buffer big enough for any outcome, in one pass: asking for the size
  // first compressed the picture twice, and the best compression took half a second a screenshot.
  png.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
    log::Warning(std::string("cannot encode PNG: ") + png.message);
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

std::optional<Image> LoadPng(const std::string& path) {
  auto bytes = files::ReadAll(path);
  if (!bytes) {
    log::Warning("cannot read PNG " + path);
    return std::nullopt;
  }
  return DecodePng(*bytes, path);
}

bool SavePng(const std::string& path, const Image& image) {
  auto bytes = EncodePng(image);
  return bytes && files::WriteAtomic(path, *bytes);
}

}  // namespace crux::gfx
