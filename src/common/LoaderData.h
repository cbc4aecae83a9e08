#pragma once
// What the player chose in the menu, carried into the climb scene: the climber (0..9) and the
// rock (0..6), both indexes into the progress record.

namespace crux {

struct LoaderData {
  int peopleID = 0;
  int rockID = 0;
};

}  // namespace crux
