#pragma once
// PNG files to and from RGBA8 images (libpng). A file that does not decode gives none and one
// log line naming it; nothing here throws or aborts on bad bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Image.h"

namespace crux::engine::gfx {

// Larger pictures are refused rather than allocated: a damaged header must not ask for gigabytes.
inline constexpr int kMaxPngSide = 16384;
inline constexpr std::int64_t kMaxPngPixels = std::int64_t{8192} * 8192;

// `what` names the bytes in the log line (a path, "share picture").
std::optional<crux::gfx::Image> DecodePng(std::span<const std::uint8_t> bytes, std::string_view what);
std::optional<std::vector<std::uint8_t>> EncodePng(const crux::gfx::Image& image);

std::optional<crux::gfx::Image> LoadPng(const std::string& path);
// Written atomically: the old file stays whole when anything fails.
bool SavePng(const std::string& path, const crux::gfx::Image& image);

}  // namespace crux::engine::gfx
