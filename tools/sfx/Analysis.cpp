/*
 * Measures a rendered clip and prints the figures as rows of a Markdown table. Analyse makes
 * separate passes over the samples for level, spectrum, zero crossings, attack and ends, and the
 * row printer then formats the result in the column order of the header.
 */
#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace crux::sfx {

namespace {

// In-place radix-2 transform, unscaled; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Here j counts in bit-reversed order: for n = 8 it runs 4, 2, 6 as i runs 1, 2, 3. Swapping
  // only when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins neighbouring transforms of len / 2 into one of len, doubling until the whole array is
  // one.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Silence has no logarithm, so it reads as a floor of -200 dB.
double Db(double g) { return g > 0 ? 20 * std::log10(g) : -200.0; }

}  // namespace

Figures Analyse(const Buffer& b) {
  Figures f;
  const int n = static_cast<int>(b.size());
  if (n == 0) return f;
  f.seconds = Seconds(n);
  f.peakDb = PeakDb(b);
  f.rmsDb = RmsDb(b);
  f.loudestDb = WindowRmsDb(b, 0.05);
  const int frame = 1024;
  double weighted = 0, energy = 0;
  // Frames overlap by half. A clip under 1024 samples still gets one frame, padded with zeros; in
  // a longer one a tail that fills no frame is left out, so 2000 samples give frames at 0 and 512.
  for (int start = 0; start + frame <= std::max(n, frame); start += frame / 2) {
    std::vector<std::complex<double>> x(frame);
    for (int i = 0; i < frame; ++i) {
      // The Hann window tapers the frame's ends, which would otherwise smear energy across the
      // spectrum.
      const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / frame);
      x[i] = start + i < n ? w * b[start + i] : 0.0;
    }
    Fft(x);
    // Bin 0 is left out so that a constant offset does not pull the centroid down.
    for (int k = 1; k < frame / 2; ++k) {
      const double e = std::norm(x[k]);
      weighted += e * k * kRate / frame;
      energy += e;
    }
  }
  f.centroidHz = energy > 0 ? weighted / energy : 0;
  int crossings = 0;
  for (int i = 1; i < n; ++i) crossings += (b[i - 1] < 0) != (b[i] < 0);
  f.crossingsPerSecond = crossings / f.seconds;
  float peak = 0;
  int peakAt = 0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(b[i]) > peak) peak = std::fabs(b[i]), peakAt = i;
  // Half the peak is about 6 dB below it.
  int reach = 0;
  while (reach < peakAt && std::fabs(b[reach]) < peak * 0.5) ++reach;
  f.attackMs = 1000.0 * Seconds(reach);
  f.edgeDb = Db(std::max(std::fabs(b.front()), std::fabs(b.back())));
  std::vector<double> steps(n - 1);
  for (int i = 1; i < n; ++i) steps[i - 1] = std::fabs(b[i] - b[i - 1]);
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  const double median = steps[steps.size() / 2];
  // Near 1, the jump from the last sample back to the first is no larger than an ordinary step.
  f.joinRatio = median > 0 ? std::fabs(b.front() - b.back()) / median : 0;
  return f;
}

std::string FiguresHeader() {
  return "| file | s | peak dBFS | RMS dBFS | loudest 50 ms dBFS | centroid Hz | zero crossings/s | attack ms | "
         "ends dBFS | loop join |\n"
         "| --- | --: | --: | --: | --: | --: | --: | --: | --: | --: |\n";
}

// The join means something only for a loop, so other clips show a dash.
std::string FiguresRow(const std::string& name, const Figures& f, bool loop) {
  char line[256];
  char join[32] = "-";
  if (loop) std::snprintf(join, sizeof join, "%.2f x median step", f.joinRatio);
  std::snprintf(line, sizeof line, "| %s | %.2f | %.1f | %.1f | %.1f | %.0f | %.0f | %.1f | %.0f | %s |\n",
                name.c_str(), f.seconds, f.peakDb, f.rmsDb, f.loudestDb, f.centroidHz, f.crossingsPerSecond, f.attackMs,
                f.edgeDb, join);
  return line;
}

}  // namespace crux::sfx
