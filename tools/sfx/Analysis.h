#pragma once
// Figures that stand in for listening: level, loudness, brightness, noisiness, and whether the
// ends are quiet (or, for a loop, join).

#include <string>

#include "Dsp.h"

namespace crux::sfx {

struct Figures {
  double seconds = 0;
  double peakDb = 0;
  double rmsDb = 0;
  double loudestDb = 0;   // loudest 50 ms window
  double centroidHz = 0;  // energy-weighted spectral centroid
  double crossingsPerSecond = 0;
  double attackMs = 0;   // time to come within 6 dB of the peak
  double edgeDb = 0;     // louder of the first and last sample
  double joinRatio = 0;  // loop: step across the join over the median step
};

Figures Analyse(const Buffer& b);
std::string FiguresHeader();
std::string FiguresRow(const std::string& name, const Figures& f, bool loop);

}  // namespace crux::sfx
