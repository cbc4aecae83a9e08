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

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}
void Complain(png_structp png, png_const_charp message) {
  log::Warning(std::string("cannot encode PNG: ") + message);
  png_longjmp(png, 1);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, PngPacking packing) {
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    log::Warning("cannot encode PNG: image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " with " + std::to_string(image.rgba.size()) + " bytes");
    return std::nullopt;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Complain, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  std::vector<png_const_bytep> rows(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[static_cast<std::size_t>(y)] = image.Pixel(0, y);
  // libpng reports errors by jumping back here; nothing below owns anything but the two structs.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // One pass with the fastest deflate and one cheap filter: a picture taken while the player
  // waits (the share picture, ~720 x 720) costs a few milliseconds instead of a frame's worth,
  // for a file a little larger.
  png_set_compression_level(png, packing == PngPacking::Quick ? 0 : 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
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

bool SavePng(const std::string& path, const Image& image, PngPacking packing) {
  auto bytes = EncodePng(image, packing);
  return bytes && files::WriteAtomic(path, *bytes);
}

}  // namespace crux::gfx
