/*
 * Checks number wrappers that read and write like a plain int or float but sit in memory as a
 * masked word, a key and a check word. Form() and FromForm() carry those words out and back in,
 * Intact() tells whether they still agree, and Value() turns a mismatch into a logged zero. Some
 * tests copy the object's raw bytes to look at them or damage them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "LogCapture.h"
#include "common/Guarded.h"

namespace crux {
namespace {

using crux::testing::LogCapture;

TEST(Guarded, ReadsAndWritesLikeThePlainNumber) {
  GuardedInt coins = 100;
  int c = coins;
  coins = c + 5;
  coins -= 30;
  EXPECT_EQ(coins, 75);
  EXPECT_TRUE(coins >= 75 && coins < 76);

  GuardedFloat time;
  EXPECT_EQ(time, 0.0f);
  for (int i = 0; i < 3; ++i) time += 0.25f;
  EXPECT_EQ(time, 0.75f);

  // Bit patterns are compared because -0.0f == 0.0f would hide a lost sign.
  for (float value : {-0.0f, 26.2f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()})
    EXPECT_EQ(std::bit_cast<std::uint32_t>(GuardedFloat(value).Value()), std::bit_cast<std::uint32_t>(value));
  for (int value : {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    EXPECT_EQ(GuardedInt(value).Value(), value);
}

TEST(Guarded, PlainValueIsNotInMemoryAndEachInstanceHasItsOwnKey) {
  const int plain = 123456;
  GuardedInt a = plain, b = plain;
  for (const GuardedInt* g : {&a, &b}) {
    const GuardedForm form = g->Form();
    EXPECT_NE(form.masked, static_cast<std::uint32_t>(plain));
    int words[3];
    // Copying the whole object out lets the loop look for the plain number in each stored word,
    // not just in the masked one.
    std::memcpy(words, g, sizeof words);
    for (int w : words) EXPECT_NE(w, plain);
  }
  EXPECT_NE(a.Form().key, b.Form().key);  // 1 in 2^32 that two fresh keys meet

  GuardedInt copy = a;
  EXPECT_EQ(copy, plain);
  copy = 7;
  EXPECT_EQ(a, plain);
}

TEST(Guarded, AnyChangedBitInMemoryIsDetectedAndReadsAsZeroOnce) {
  static_assert(std::is_trivially_copyable_v<GuardedInt>);
  // Each byte is damaged in turn, so a change to any of the stored words must be noticed.
  for (std::size_t byte = 0; byte < sizeof(GuardedInt); ++byte) {
    GuardedInt coins = 5000;
    unsigned char raw[sizeof(GuardedInt)];
    std::memcpy(raw, &coins, sizeof raw);
    raw[byte] ^= 0x10;  // what a memory editor does
    std::memcpy(&coins, raw, sizeof raw);
    ASSERT_FALSE(coins.Intact()) << "byte " << byte;

    // The one expected line comes from the first Value(), which also leaves an intact zero behind;
    // Intact() above must therefore not repair anything.
    LogCapture log;
    EXPECT_EQ(coins.Value(), 0) << "byte " << byte;
    EXPECT_EQ(coins.Value(), 0);
    EXPECT_TRUE(coins.Intact());
    EXPECT_EQ(log.lines.size(), 1u) << "one line per detection, not per read";
  }
}

TEST(Guarded, FormReadsBackExactlyAndRefusesEditedWords) {
  GuardedInt coins = 250;
  const GuardedForm form = coins.Form();
  auto back = GuardedInt::FromForm(form);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Form(), form);
  EXPECT_EQ(*back, 250);

  GuardedForm edited = form;
  edited.masked = form.key ^ 99999u;  // someone knew the masking but not the check
  EXPECT_FALSE(GuardedInt::FromForm(edited));
  edited = form;
  edited.check += 1;
  EXPECT_FALSE(GuardedInt::FromForm(edited));
  EXPECT_FALSE(GuardedInt::FromForm(GuardedForm{}));
}

}  // namespace
}  // namespace crux
