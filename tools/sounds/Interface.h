#pragma once
// The screens' sounds besides the click: outcome jingles, coins, the camera shutter, the roster
// swipe and the animation chimes.

#include "Dsp.h"

namespace crux::sounds {

Buffer Swipe();
Buffer Bing();
Buffer Finish();
Buffer WinJingle();
Buffer LoseJingle();
Buffer DieJingle();
Buffer Shutter();
Buffer CoinsReceived();
Buffer CoinsReady();

}  // namespace crux::sounds
