#pragma once
// PNG on libpng: the functions of platform/Image.h, and the limits they keep.

#include <cstdint>

#include "platform/Image.h"

namespace crux::engine::gfx {

// Larger pictures are refused rather than allocated: a damaged header must not ask for gigabytes.
inline constexpr int kMaxPngSide = 16384;
inline constexpr std::int64_t kMaxPngPixels = std::int64_t{8192} * 8192;

using crux::gfx::DecodePng;
using crux::gfx::EncodePng;
using crux::gfx::LoadPng;
using crux::gfx::SavePng;

}  // namespace crux::engine::gfx
