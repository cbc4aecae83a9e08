#include "app/Commands.h"

namespace crux::app {

// Until the climb scenes are wired to the climber, the game opens on the renderer's showcase.
int RunGame(Args& args) { return RunShowcase(args); }

}  // namespace crux::app
