#pragma once
// A window start's first picture at once: the loading screen goes up as soon as the window is
// there, and the first scene is built behind it a step a picture, its bar following the steps.
// The scene then runs its first frame as it would have without it: nothing of the scene runs
// and no time passes while it is built.

namespace crux {
class AsyncOperation;
}
namespace crux::engine {
class WindowHost;
}

namespace crux::app {

// `load` is the start's queued load of its first scene, not yet begun.
void BuildBehindLoadingScreen(engine::WindowHost& host, AsyncOperation& load);

}  // namespace crux::app
