// The climb with the desktop's advert stand-in, as a player meets it: a dead climber's end screen
// offers the resume, the stand-in card pays it only when waited out, and the climber goes on from
// where it lay.

#include <gtest/gtest.h>

#include "ads/AdvertStandIn.h"
#include "ads/StandInCard.h"
#include "climb_screens/ScreensFixture.h"
#include "climber/ClimbRules.h"

namespace crux::testing {
namespace {

TEST(ClimbStandIn, ADeadClimberResumesWhereItLayOnlyAfterTheCardIsWaitedOut) {
  for (const bool waited : {true, false}) {
    SCOPED_TRACE(waited ? "waited out" : "closed early");
    Screens s(0, [] { Preferences::SetInt(kTutorialKey, 1); },
              [](Engine& engine) { engine.AddSystem<AdvertStandIn>(); });
    s.host.RunFrames(30);  // the stand-in's answer to the SDK's start, and the climber settling
    ASSERT_TRUE(s.ads().HaveReward());
    s.player().health = 0;
    s.ui().OpenEnd(kOutcomeDie);
    ASSERT_TRUE(s.Up(s.ui().endPanel));
    const Vec3 lay = s.player().spineRB->position();
    s.ui().ResumeByAds();
    ASSERT_TRUE(s.engine().Find(StandInCard::kCloseButton)) << "the stand-in card is up";
    if (!waited) {
      s.host.RunFrames(60);
      s.engine().Find(StandInCard::kCloseButton)->GetComponent<ui::Button>()->onClick.Invoke();
    }
    s.host.RunFrames(5 * 30 + 5);
    if (waited) {
      EXPECT_FALSE(s.Up(s.ui().endPanel));
      EXPECT_EQ(s.timeScale(), 1);
      EXPECT_GT(s.player().health, 0) << "healed";
      const Vec3 now = s.player().spineRB->position();
      EXPECT_NEAR(now.y, lay.y, 0.5f) << "goes on from where it lay";
    } else {
      EXPECT_TRUE(s.Up(s.ui().endPanel)) << "nothing paid: the end screen stays";
      EXPECT_EQ(s.timeScale(), 0);
      EXPECT_EQ(s.player().health, 0);
    }
  }
}

}  // namespace
}  // namespace crux::testing
