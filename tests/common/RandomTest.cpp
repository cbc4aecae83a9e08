/*
 * Pins a seeded random generator, used both through the shared Random and through separate
 * RandomStream objects. Draws advance a state of four words, so each test first seeds or sets it,
 * and the order of draws within a test matters. Some tests fix exact outputs; others sample many
 * draws and check bounds, coverage or averages. With fixed seeds the sampled checks see the same
 * values on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

#include "common/Random.h"

namespace crux {
namespace {

// The published reference output of xoshiro128** from the state {1, 2, 3, 4}.
TEST(Random, GeneratorMatchesTheReferenceAlgorithm) {
  ASSERT_TRUE(Random::SetState({{1, 2, 3, 4}}));
  // The first value by hand: the second state word, 2, times 5 is 10, rotated left by 7 is 1280,
  // times 9 is 11520. The step then turns that word into 0, hence the second output.
  const std::vector<std::uint32_t> expected = {11520u,      0u,          5927040u,    70819200u,   2031721883u,
                                               1637235492u, 1287239034u, 3734860849u, 3729100597u, 4258142804u};
  std::vector<std::uint32_t> got;
  for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(Random::NextBits());
  EXPECT_EQ(got, expected);
}

// Replays depend on these values: a change here is a change of every recorded replay.
TEST(Random, SeedOneGivesThePinnedSequence) {
  Random::Seed(1);
  EXPECT_EQ(Random::NextBits(), 0x650941bau);
  EXPECT_EQ(Random::NextBits(), 0x54d30301u);
  EXPECT_EQ(Random::NextBits(), 0x25d2f321u);
  EXPECT_EQ(Random::NextBits(), 0x3fabdca9u);

  Random::Seed(1);
  std::vector<int> ints;
  for (int i = 0; i < 5; ++i) ints.push_back(Random::Range(0, 9));
  // These fit the bits above scaled to ten values: 0x650941ba / 2^32 is about 0.395, giving 3, and
  // 0x3fabdca9 is about 0.249, giving 2.
  EXPECT_EQ(ints, (std::vector<int>{3, 3, 1, 2, 1}));
  // The float and sphere draws continue the same sequence, so one draw more or less before them
  // would change all these numbers.
  EXPECT_FLOAT_EQ(Random::Range(-2.0f, 3.0f), 2.87373376f);
  EXPECT_FLOAT_EQ(Random::Range(-2.0f, 3.0f), 2.39781523f);
  EXPECT_FLOAT_EQ(Random::Range(-2.0f, 3.0f), 1.15581107f);
  const Vec3 p = Random::InsideUnitSphere();
  EXPECT_FLOAT_EQ(p.x, 0.331074238f);
  EXPECT_FLOAT_EQ(p.y, 0.252477527f);
  EXPECT_FLOAT_EQ(p.z, -0.186841965f);
}

// Interleaves the kinds of draw so that one using up a different number of raw values, or keeping
// something outside the saved state, would shift what follows.
std::vector<float> MixedDraws() {
  std::vector<float> out;
  for (int i = 0; i < 200; ++i) {
    out.push_back(Random::Range(0.51f, 1.51f));
    out.push_back(static_cast<float>(Random::Range(3, 8)));
    out.push_back(static_cast<float>(Random::Index(7)));
    out.push_back(Random::InsideUnitSphere().x);
  }
  return out;
}

TEST(Random, SameSeedSameSequenceAndSavedStateResumesIt) {
  Random::Seed(42);
  const auto first = MixedDraws();
  Random::Seed(42);
  EXPECT_EQ(MixedDraws(), first);
  Random::Seed(43);
  EXPECT_NE(MixedDraws(), first);

  Random::Seed(7);
  // Called only to move the state away from its seed; the values are dropped.
  MixedDraws();
  const Random::State saved = Random::GetState();
  const auto continued = MixedDraws();
  // Reseeding first proves that SetState alone brings the sequence back.
  Random::Seed(99);
  ASSERT_TRUE(Random::SetState(saved));
  EXPECT_EQ(MixedDraws(), continued);
}

// A stream of its own draws what the game's generator draws from the same seed, and drawing
// from it leaves the game's sequence where it was.
TEST(Random, AStreamRepeatsTheGeneratorWithoutTouchingIt) {
  Random::Seed(42);
  const auto expected = MixedDraws();
  Random::Seed(9);
  const Random::State game = Random::GetState();
  RandomStream stream(42);
  std::vector<float> got;
  // These calls must mirror MixedDraws() in order, arguments and count, or the lists stop
  // matching.
  for (int i = 0; i < 200; ++i) {
    got.push_back(stream.Range(0.51f, 1.51f));
    got.push_back(static_cast<float>(stream.Range(3, 8)));
    got.push_back(static_cast<float>(stream.Index(7)));
    got.push_back(stream.InsideUnitSphere().x);
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(Random::GetState(), game);
  EXPECT_FALSE(stream.SetState(Random::State{}));
  EXPECT_THROW(stream.Index(0), std::logic_error);
}

// From four zero words the generator's shifts and XORs can yield only zeros, so such a state is
// turned down and the current one stays.
TEST(Random, AllZeroStateIsRefused) {
  Random::Seed(5);
  const auto before = Random::GetState();
  EXPECT_FALSE(Random::SetState(Random::State{}));
  EXPECT_EQ(Random::GetState(), before);
}

TEST(Random, WholeNumbersCoverBothEndsAndNothingElse) {
  Random::Seed(3);
  struct Case {
    int a, b;
  };
  // Case{5, 1} has its bounds reversed and must cover the same values as Case{1, 5}. The widest
  // case has 20 values, so 2000 draws give each about 100 chances.
  for (const Case c : {Case{1, 5}, Case{2, 4}, Case{10, 29}, Case{-3, 1}, Case{5, 1}, Case{7, 7}}) {
    const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << c.a << ".." << c.b;
  }
}

TEST(Random, WholeNumbersOverTheFullIntRangeStayInside) {
  Random::Seed(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // This range holds 2^32 values, a count that wraps to 0 in 32 bits.
    const int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, IndexCoversTheListAndRefusesAnEmptyOne) {
  Random::Seed(4);
  std::set<std::size_t> seen;
  for (int i = 0; i < 500; ++i) {
    const std::size_t v = Random::Index(4);
    ASSERT_LT(v, 4u);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(Random::Index(1), 0u);
  EXPECT_THROW(Random::Index(0), std::logic_error);
}

TEST(Random, FloatsStayInTheRangeAndReachBothEnds) {
  Random::Seed(8);
  double sum = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::Range(0.51f, 0.81f);
    ASSERT_GE(v, 0.51f);
    ASSERT_LE(v, 0.81f);
    sum += v;
  }
  // 0.66 is the middle of the range; the mean of 20000 even draws strays by roughly 0.0006, so
  // 0.01 leaves ample room.
  EXPECT_NEAR(sum / kDraws, 0.66, 0.01);

  // Reversed bounds and a range spanning the float limits.
  for (int i = 0; i < 100; ++i) {
    const float v = Random::Range(1.0f, -1.0f);
    ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
    // The width of this range overflows to infinity in float arithmetic, yet the draw must be
    // finite.
    const float w = Random::Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    ASSERT_TRUE(std::isfinite(w));
  }
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

  // Between two neighbouring floats every draw is one end or the other, and both come out.
  const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
  std::set<float> ends;
  for (int i = 0; i < 200; ++i) ends.insert(Random::Range(lo, hi));
  EXPECT_EQ(ends, (std::set<float>{lo, hi}));
}

TEST(Random, PointsLieInsideTheUnitSphereAndFillIt) {
  Random::Seed(9);
  float farthest = 0;
  Vec3 mean{};
  constexpr int kDraws = 5000;
  for (int i = 0; i < kDraws; ++i) {
    const Vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(Dot(p, p), 1.0f);
    farthest = std::max(farthest, Length(p));
    mean = mean + p * (1.0f / kDraws);
  }
  // The shell beyond 0.99 holds about 3% of the volume, some 150 of 5000 evenly spread points. A
  // mean near zero shows that no direction is favoured.
  EXPECT_GT(farthest, 0.99f);
  EXPECT_LT(Length(mean), 0.05f);
}

}  // namespace
}  // namespace crux
