// The climber's pure rules: coins, the run-time text, voice sets, the arrow, bones at risk and
// the climb log's lines.

#include <gtest/gtest.h>

#include <cmath>

#include "climber/BodyPart.h"
#include "climber/ClimbEvents.h"
#include "climber/PlayerController.h"

namespace crux {
namespace {

// Height coins come to 1.5 per unit climbed above the resume height, rounded half to even and then
// held between 0 and 1000. The win bonus, 100 the first time and 20 after that, is added outside
// that clamp, so a first win at 5000 pays 1100. From 12 up to 20 is 8 units, hence 12 coins.
TEST(CalculateCoins, BonusPlusHeightCoinsRoundedHalfToEvenAndClamped) {
  struct Case {
    bool win, first;
    float finalHeight, resumed;
    // The whole payment, bonus and height part together. No row sets first without win, so the
    // table fixes nothing for that pair.
    int coins;
  } cases[] = {
      {true, true, 26.2f, 0, 139},                                 // first win on rock 0: 100 + 39
      {true, false, 26.2f, 0, 59},                                 // again: 20 + 39
      {true, true, 77.7f, 0, 217},                                 // first win on rock 6: 100 + 117 (116.55)
      {false, false, 3.0f, 0, 4},                                  // 4.5 goes to the even 4
      {false, false, 1.0f, 0, 2},                                  // 1.5 goes to 2
      {false, false, 10, 12, 0},                                   // resumed above the final height: none, not negative
      {false, false, 0, 0, 0},     {false, false, 5000, 0, 1000},  // height coins stop at 1000
      {true, true, 5000, 0, 1100}, {false, false, 20, 12, 12},     // only the height above the resume counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerController::CalculateCoins(c.win, c.first, c.finalHeight, c.resumed), c.coins)
        << c.win << c.first << " " << c.finalHeight << " " << c.resumed;
  // NaN fails ordinary comparisons, so it can slip through a clamp, and converting it to an
  // integer is undefined in C++. It therefore needs its own answer, which is zero.
  EXPECT_EQ(PlayerController::CalculateCoins(false, false, std::nanf(""), 0), 0) << "a wrecked height pays nothing";
}

// Hundredths are cut off and not rounded: 0.009 s would show as 00:00.01 if rounded. Minutes are
// padded to two digits but may grow past them, as there is no hour field: 6000 s is 100 minutes.
TEST(FormatSeconds, MinutesSecondsHundredthsTruncated) {
  EXPECT_EQ(PlayerController::FormatSeconds(75.5f), "01:15.50");
  EXPECT_EQ(PlayerController::FormatSeconds(0.009f), "00:00.00");
  EXPECT_EQ(PlayerController::FormatSeconds(6000), "100:00.00");
  EXPECT_EQ(PlayerController::FormatSeconds(0), "00:00.00");
}

TEST(VoiceSet, ByClimberId) {
  // Indexed by climber id: odd ids up to 7 use W, even ids up to 6 use Default, and 8 and 9 use Z.
  const VoiceSet expected[10] = {VoiceSet::Default, VoiceSet::W, VoiceSet::Default, VoiceSet::W,
                                 VoiceSet::Default, VoiceSet::W, VoiceSet::Default, VoiceSet::W,
                                 VoiceSet::Z,       VoiceSet::Z};
  for (int id = 0; id < 10; ++id) EXPECT_EQ(VoiceSetOf(id), expected[id]) << id;
  // Ids on either side of 0 to 9 fall back to the default set, so a caller gets a usable set even
  // for a bad id.
  EXPECT_EQ(VoiceSetOf(-1), VoiceSet::Default);
  EXPECT_EQ(VoiceSetOf(10), VoiceSet::Default) << "bits above 9 of the masks are not climbers";
}

TEST(Arrow, LengthClampedAndAngleFromStraightDown) {
  // The length is 200 times the deflection, held between 15 and 200: 0.5 gives 100, while 0.01
  // would give 2 and is raised to 15.
  EXPECT_FLOAT_EQ(PlayerController::ArrowLength(0.5f), 100);
  EXPECT_FLOAT_EQ(PlayerController::ArrowLength(1), 200);
  EXPECT_FLOAT_EQ(PlayerController::ArrowLength(0.01f), 15) << "a tiny deflection still shows an arrow";
  EXPECT_FLOAT_EQ(PlayerController::ArrowLength(3), 200);
  struct Case {
    // The angle matches atan2(h, -v) in degrees except around signed zeros. At rest that formula
    // sees (0, -0) and would give 180 where 0 is wanted, and for h = -0 with v = 1 it would give
    // -180 where 180 is wanted. The two rows with those inputs guard both cases.
    float h, v, degrees;
  } cases[] = {
      {0, -1, 0},                  // pulled down: the arrow points up, the jump goes up
      {1, 0, 90},                  // stick right: arrow turned counter-clockwise, pointing left
      {-1, 0, -90},                // stick left: pointing right
      {0, 1, 180},                 // pushed up: pointing down
      {1, -1, 45},     {0, 0, 0},  // at rest
      {-0.0f, 1, 180},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PlayerController::ArrowAngle(c.h, c.v), c.degrees, 1e-4f) << c.h << "," << c.v;
}

TEST(BodyPart, BoneAtRiskPerPart) {
  using B = BoneAtRisk;
  // Indexed by the numeric value of BodyPart: 0, 1 and 8 risk no bone, and the rest come in runs
  // of three per hand or foot. Reordering the enum means reordering this table.
  const B expected[kBodyPartCount] = {B::None,      B::None,      B::LeftHand,  B::LeftHand,  B::LeftHand,
                                      B::RightHand, B::RightHand, B::RightHand, B::None,      B::LeftFoot,
                                      B::LeftFoot,  B::LeftFoot,  B::RightFoot, B::RightFoot, B::RightFoot};
  for (int i = 0; i < kBodyPartCount; ++i) EXPECT_EQ(BoneAtRiskOf(static_cast<BodyPart>(i)), expected[i]) << i;
}

// Each line starts with event, frame and time, followed only by the fields that belong to that
// kind, in a fixed order. The texts are compared whole, so a renamed, moved or extra field fails
// here.
TEST(ClimbEvents, StableNamesAndFieldsPerLine) {
  ClimbEvent hit{
      .kind = ClimbEventKind::Hit, .frame = 12, .time = 0.5f, .part = BodyPart::RCalf, .speed = 8, .health = 146};
  EXPECT_EQ(ClimbEventJson(hit), R"({"event":"hit","frame":12,"time":0.5,"part":"RCalf","speed":8.0,"health":146.0})");
  // 1.8f must print as 1.8, its shortest float form; widened to double and printed in full it
  // would read 1.7999999523162842. The feet count is an integer and gets no decimal point.
  ClimbEvent jump{.kind = ClimbEventKind::Jump, .impulse = {0, 1.8f, 0}, .feet = 2};
  EXPECT_EQ(ClimbEventJson(jump),
            R"({"event":"jump","frame":0,"time":0.0,"impulse":[0.0,1.8,0.0],"feet":2})");
  ClimbEvent torn{.kind = ClimbEventKind::GripTorn, .side = Side::Right, .force = 812};
  EXPECT_EQ(ClimbEventJson(torn), R"({"event":"grip_torn","frame":0,"time":0.0,"hand":"right","force":812.0})");
  EXPECT_EQ(ClimbEventJson({.kind = ClimbEventKind::Outcome, .status = "Win"}),
            R"({"event":"outcome","frame":0,"time":0.0,"status":"Win"})");
  // JSON has no NaN, so the value is written as null and the line still parses.
  EXPECT_EQ(ClimbEventJson({.kind = ClimbEventKind::FallStart, .speed = std::nanf("")}),
            R"({"event":"fall_start","frame":0,"time":0.0,"speed":null})");
  const char* names[] = {"grab", "drop",  "grip_torn", "jump",      "fall_start", "fall_end",
                         "hit",  "crack", "water_in",  "water_out", "outcome"};
  // The loop relies on Outcome being the last kind. A kind added after it would not be checked,
  // and one added before it shifts the names that follow.
  for (int k = 0; k <= static_cast<int>(ClimbEventKind::Outcome); ++k)
    EXPECT_STREQ(ClimbEventName(static_cast<ClimbEventKind>(k)), names[k]);
}

}  // namespace
}  // namespace crux
