#pragma once
// The game's clips: what each file is called, which of the game's clip arrays lists it, and how
// it is made.

#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"

namespace crux::sfx {

struct Clip {
  std::string file;                 // under content/sounds
  std::vector<std::string> arrays;  // clip arrays of the game that list this file
  double loudnessDb;                // loudest 50 ms window after levelling; one value per family
  bool loop = false;                // the end runs on into the start
  std::function<Buffer()> make;
  std::string how;  // one line for the README
};

std::vector<Clip> Catalogue();

}  // namespace crux::sfx
