#pragma once
// Whether a box (in an object's own space) can show in a pass: a rock has hundreds of pieces and
// a phone's camera sees a few dozen of them.

#include "platform/GfxMath.h"

namespace crux::engine::gfx {

// True when no part of the box lo..hi, taken to clip space by `objectToClip`, can fall inside
// the view: all its corners lie beyond one side of the clip volume. Conservative: a box that
// only grazes the view counts as in it.
bool OutsideView(const crux::gfx::Mat4& objectToClip, crux::Vec3 lo, crux::Vec3 hi);

}  // namespace crux::engine::gfx
