// The headless climb screens: what a run's end records, the resume, and the climb log staying
// quiet without listeners.

#include <gtest/gtest.h>

#include "ClimbTestKit.h"

namespace crux::testing {
namespace {

using HeadlessClimbUITest = ClimbTest;

TEST_F(HeadlessClimbUITest, EndsAreScoredAsTheEndScreenScoresThem) {
  Build({.spine = {0, 2.38f, 0}, .rockID = 0});
  Frames(3);
  ASSERT_NEAR(player->GetMaxHeight(), 3.0f, 1e-4f);
  const float time = player->GetPlayTime();
  ui->OpenEnd("Die");
  EXPECT_EQ(engine().time().timeScale(), 0);
  ASSERT_EQ(ui->results.size(), 1u);
  EXPECT_EQ(ui->results[0].status, "Die");
  EXPECT_NEAR(ui->results[0].height, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(ui->results[0].playTime, time);
  EXPECT_EQ(ui->results[0].coins, 4) << "4.5 to the even 4";
  EXPECT_EQ(FormatClimbResult(ui->results[0]), "Die 3.00m " + PlayerController::FormatSeconds(time) + " 4 coins");

  // Resumed: healed, the best height starts over, and only the height above the resume pays.
  player->health = 0;
  ui->ResumeAfterHeal();
  EXPECT_EQ(engine().time().timeScale(), 1);
  EXPECT_FLOAT_EQ(player->health, player->maxhealth);
  EXPECT_NEAR(ui->resumedHeight, 3.0f, 1e-4f);
  Frames(2);
  ui->OpenEnd("Lose");
  ASSERT_EQ(ui->results.size(), 2u);
  EXPECT_EQ(ui->results[1].coins, 0);

  // A repeat win: the rock was won before.
  xml->rocksxml.rocks[0].recordHeight = xml->rocksxml.rocks[0].rockHeight;
  ui->OpenEnd("Win");
  EXPECT_FALSE(ui->results[2].firstTime);
  EXPECT_EQ(ui->results[2].coins, PlayerController::CalculateCoins(true, false, xml->rocksxml.rocks[0].rockHeight, 3));
  // Anything else only freezes.
  ui->OpenEnd("Quit?");
  EXPECT_EQ(ui->results[3].coins, 0);
  EXPECT_EQ(events.Count(ClimbEventKind::Outcome), 4);
}

TEST_F(HeadlessClimbUITest, NoListenerNoEvents) {
  Build();
  engine().GetSystem<ClimbLog>()->Detach(events);
  EXPECT_FALSE(ClimbEventsWanted(*player));
  player->oldvelocity = 3;
  player->TakeHit(BodyPart::Head);
  EXPECT_TRUE(events.events.empty());
  EXPECT_FLOAT_EQ(player->health, 148.5f);
}

}  // namespace
}  // namespace crux::testing
