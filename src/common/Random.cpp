/*
 * Turns a seed into a repeatable sequence of draws. Each draw ends in RandomStream::NextBits,
 * which advances the four state words by one step; Below maps those bits onto a range, and both
 * Range overloads and Index build on it. Random's static methods forward to one shared stream.
 * Below and InsideUnitSphere retry until a candidate is accepted, so the number of steps per draw
 * varies.
 */
#include "common/Random.h"

#include <stdexcept>

namespace crux {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

Random::State StateFromSeed(std::uint64_t seed) {
  Random::State state;
  const std::uint64_t first = SplitMix64(seed);
  const std::uint64_t second = SplitMix64(seed);
  state.words = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> 32),
                 static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> 32)};
  if (state.words == std::array<std::uint32_t, 4>{}) state.words[0] = 1;
  return state;
}

// Built on first use, so a draw made during another file's static initialisation still finds a
// constructed stream.
RandomStream& Current() {
  static RandomStream stream;
  return stream;
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// A uniform whole number in [0, n), 1 <= n <= 2^32, without modulo bias (Lemire's multiply
// and reject).
std::uint32_t Below(RandomStream& r, std::uint64_t n) {
  // The full range needs its own path: narrowed to 32 bits, n would become 0 and the remainder
  // below would divide by zero.
  if (n == (1ULL << 32)) return r.NextBits();
  const auto range = static_cast<std::uint32_t>(n);
  // Equals 2^32 mod range. For range 6 it is 4, so products whose low half is 0 to 3 are redrawn,
  // leaving 715827882 inputs for each result.
  const std::uint32_t threshold = (0u - range) % range;
  for (;;) {
    const std::uint64_t m = static_cast<std::uint64_t>(r.NextBits()) * range;
    if (static_cast<std::uint32_t>(m) >= threshold) return static_cast<std::uint32_t>(m >> 32);
  }
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) : state_(StateFromSeed(seed)) {}

std::uint32_t RandomStream::NextBits() {
  auto& s = state_.words;
  // The output and t both come from s[1] before the update overwrites it; the order of the
  // following lines is part of the sequence.
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float RandomStream::Range(float a, float b) {
  // 2^24 + 1 evenly spaced steps from 0 to 1: as fine as a float in [0.5, 1) and both ends
  // included.
  constexpr std::uint32_t kSteps = 1u << 24;
  const std::uint32_t k = Below(*this, kSteps + 1ULL);
  if (k == 0) return a;
  if (k == kSteps) return b;
  const double t = static_cast<double>(k) / kSteps;
  // In double, so that a span near the float limits does not overflow.
  const auto value = static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
  // Rounding back to float can land just outside the ends, so the result is clamped.
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

int RandomStream::Range(int a, int b) {
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  // Widened to 64 bits because INT_MIN to INT_MAX spans 2^32 values. Range(-3, 2) counts 6 and
  // adds 0 to 5 to -3.
  const auto count = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  return static_cast<int>(static_cast<std::int64_t>(lo) + Below(*this, count));
}

float RandomStream::Value() { return Range(0.0f, 1.0f); }

std::size_t RandomStream::Index(std::size_t n) {
  if (n == 0) throw std::logic_error("Random::Index: nothing to choose from");
  if (static_cast<std::uint64_t>(n) > (1ULL << 32)) throw std::logic_error("Random::Index: list too long");
  return Below(*this, n);
}

Vec3 RandomStream::InsideUnitSphere() {
  // Rejection from the enclosing cube: about half the triples are kept, and the number of draws
  // is itself a function of the state, so replays still repeat.
  for (;;) {
    // Braces fix the evaluation order, so x, y and z are drawn in turn on every compiler.
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (Dot(p, p) <= 1.0f) return p;
  }
}

bool RandomStream::SetState(const Random::State& state) {
  if (state.words == std::array<std::uint32_t, 4>{}) return false;
  state_ = state;
  return true;
}

void Random::Seed(std::uint64_t seed) { Current() = RandomStream(seed); }
std::uint32_t Random::NextBits() { return Current().NextBits(); }
float Random::Range(float a, float b) { return Current().Range(a, b); }
int Random::Range(int a, int b) { return Current().Range(a, b); }
float Random::Value() { return Current().Value(); }
std::size_t Random::Index(std::size_t n) { return Current().Index(n); }
Vec3 Random::InsideUnitSphere() { return Current().InsideUnitSphere(); }
Random::State Random::GetState() { return Current().state(); }
bool Random::SetState(const State& state) { return Current().SetState(state); }

}  // namespace crux
