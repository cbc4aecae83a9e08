#pragma once
// Contact sounds: hands and feet on rock, bone cracks, pebbles, body falls, water, the click.
// Each is struck modes (decaying sines at the material's resonances) plus shaped noise.

#include <vector>

#include "Dsp.h"

namespace crux::sounds {

std::vector<Buffer> Footsteps();      // 4
std::vector<Buffer> BoneCracks();     // 3
std::vector<Buffer> DroppedStones();  // 3
std::vector<Buffer> BodyFalls();      // 3
Buffer WaterIn();
Buffer WaterOut();
Buffer Click();

}  // namespace crux::sounds
