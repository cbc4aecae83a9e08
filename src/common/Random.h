#pragma once
// The one random generator of the game. Every draw (sounds, particles, camera shake, coin
// awards, the menu ragdoll) goes through it, so a headless run with a given seed repeats
// exactly, on any compiler and standard library.
//
// The generator (xoshiro128**, seeded through splitmix64) and the mapping of its bits onto each
// kind of draw are our own: the standard distributions differ between libraries. Replays depend
// on the exact sequence, so a change to any of this is a change to every recorded replay (the
// tests pin the first values of seed 1).
//
// Main thread only; the state is class-wide and unguarded. Until the first `Seed` it is the
// state of seed 0. `RandomStream` is the same generator as a value: something that must draw
// apart from the game (the autopilot) keeps one, so its draws never shift the game's sequence.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/Vec3.h"

namespace crux {

class Random {
 public:
  struct State {
    std::array<std::uint32_t, 4> words{};
    friend bool operator==(const State&, const State&) = default;
  };

  static void Seed(std::uint64_t seed);

  // Uniform in [min(a, b), max(a, b)]; both ends can come out. Range(a, a) is a.
  static float Range(float a, float b);
  // A whole number from a to b, both ends included; the order of a and b does not matter.
  // (Callers porting a draw with an exclusive top, such as "10 up to but not 30", pass 10, 29.)
  static int Range(int a, int b);
  // Uniform in [0, 1], both ends included.
  static float Value();
  // An index in [0, n). n must be at least 1 (an empty list is a programming or content error
  // to catch before drawing); n == 0 throws std::logic_error.
  static std::size_t Index(std::size_t n);
  // A point inside or on the unit sphere, uniform over its volume.
  static Vec3 InsideUnitSphere();

  // The raw generator: 32 uniform bits.
  static std::uint32_t NextBits();

  static State GetState();
  // False, and nothing changes, for the all-zero state (the generator would only give zeros).
  static bool SetState(const State& state);
};

// One sequence of the game's generator, held by its owner. `RandomStream(s)` draws exactly what
// the class-wide generator draws after `Random::Seed(s)`; each draw means what the same-named
// `Random` draw means.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 0);
  float Range(float a, float b);
  int Range(int a, int b);
  float Value();
  std::size_t Index(std::size_t n);
  Vec3 InsideUnitSphere();
  std::uint32_t NextBits();
  Random::State state() const { return state_; }
  bool SetState(const Random::State& state);

 private:
  Random::State state_;
};

}  // namespace crux
