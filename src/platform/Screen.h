#pragma once
// The interface's screen as game code reaches it, whichever host runs the game: a window's, or
// the fixed size of a headless run. A run without an interface has no screen.

#include "platform/UIGeometry.h"
#include "platform/UIPointer.h"

namespace crux {
class Engine;
}

namespace crux::ui {

// The screen in pixels, or {0, 0} in a run without an interface.
Vec2 ScreenSize(const Engine& engine);
// Queues a pointer for the interface's next frame, as a finger or the mouse would give it;
// dropped in a run without an interface.
void QueuePointer(Engine& engine, const PointerInput& input);

}  // namespace crux::ui
