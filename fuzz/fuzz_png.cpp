// Pictures read from disk (wall art, looks, share pictures read back) go through DecodePng: any
// bytes give an image whose pixels match its size, or nothing with a log line.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Image.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (crux::log::SetSink([](crux::log::Level, std::string_view) {}), true);
  (void)quiet;
  const auto image = crux::gfx::DecodePng(std::span<const std::uint8_t>(data, size), "fuzz");
  if (image && (image->width <= 0 || image->height <= 0 ||
                image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4))
    __builtin_trap();
  return 0;
}
