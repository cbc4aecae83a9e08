// What a crack means, on the real climb scene: the first bone cracked in a climb brings the card
// once, in the words of that bone, and the card never stands between the finger and the stick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "climb_screens/CrackHint.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "locale/DescriptionsJson.h"
#include "locale/Locale.h"
#include "platform/Screen.h"
#include "platform/UIGraphic.h"
#include "session/Autopilot.h"

namespace crux::testing {
namespace {

CrackHint* Hint(Screens& s) {
  const std::vector<CrackHint*> all = s.engine().FindObjectsOfType<CrackHint>();
  return all.size() == 1 ? all[0] : nullptr;
}

void RunFor(Screens& s, float seconds) {
  const float until = s.engine().time().time() + seconds;
  while (s.engine().time().time() < until) s.host.RunFrame();
}

// A fall's hard strike on `part`, as the body's collision reports it, sure to crack its bone.
void Strike(Screens& s, BodyPart part) {
  s.player().bonecrackChance = 1;
  s.player().oldvelocity = 20;
  s.player().TakeHit(part);
}

const ui::Text* Words(const CrackHint& hint) { return hint.card->GetComponentInChildren<ui::Text>(true); }

TEST(CrackHint, TheFirstCrackOfAClimbBringsTheCardOnceInThatBonesWords) {
  Locale::LoadLocalDescriptionData(LoadDescriptionsResource("Langbase"));
  Locale::SetLocale(Lang::EN);
  struct Case {
    const char* what;
    std::vector<BodyPart> strikes;  // each followed by ten seconds of climb
    CrackHint::Bone told;
    const char* code;
  } cases[] = {
      {"a foot, then the other foot", {BodyPart::LFoot, BodyPart::RCalf}, CrackHint::Bone::Foot, "crackHintFoot"},
      {"a hand, then a foot", {BodyPart::RForeArm, BodyPart::LThing}, CrackHint::Bone::Hand, "crackHintHand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s(2);
    CrackHint* hint = Hint(s);
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->card);
    RunFor(s, 1);
    EXPECT_FALSE(hint->shown());
    for (std::size_t i = 0; i < c.strikes.size(); ++i) {
      SCOPED_TRACE("strike " + std::to_string(i));
      Strike(s, c.strikes[i]);
      RunFor(s, 0.5f);
      EXPECT_EQ(hint->shown(), i == 0) << "once a climb";
      EXPECT_EQ(hint->told(), c.told);
      if (i == 0) {
        ASSERT_NE(Words(*hint), nullptr);
        EXPECT_EQ(Words(*hint)->text, Locale::GetDescription(c.code));
        EXPECT_EQ(hint->footIcon->activeSelf(), c.told == CrackHint::Bone::Foot);
        EXPECT_EQ(hint->handIcon->activeSelf(), c.told == CrackHint::Bone::Hand);
      }
      RunFor(s, 10);
      EXPECT_FALSE(hint->shown()) << "it fades by itself";
    }
  }
}

TEST(CrackHint, NoCrackInTheClimbNoCard) {
  // A climb of hits too soft to crack anything, and a climber who came with a cracked foot.
  Screens soft(2);
  CrackHint* hint = Hint(soft);
  ASSERT_NE(hint, nullptr);
  soft.player().bonecrackChance = 0;  // every strike hurts, none cracks
  for (int i = 0; i < 5; ++i) {
    soft.player().oldvelocity = 20;
    soft.player().TakeHit(BodyPart::LFoot);
    RunFor(soft, 2);
    EXPECT_FALSE(hint->shown());
  }
  EXPECT_LT(soft.player().health, soft.player().maxhealth);

  Screens lame(2, [] {
    Preferences::SetInt(kTutorialKey, 1);
    XML x;
    x.Load();
    x.rocksxml.people[0].LFootBone = true;
    x.Save();
  });
  ASSERT_TRUE(lame.player().lFootCollision->cracked);
  RunFor(lame, 5);
  EXPECT_FALSE(Hint(lame)->shown()) << "a bone the climb began with is no news";
  EXPECT_EQ(Hint(lame)->told(), CrackHint::Bone::None);
}

TEST(CrackHint, TheCardLetsTheFingerThroughToTheStick) {
  Screens s(2);
  CrackHint* hint = Hint(s);
  ASSERT_NE(hint, nullptr);
  Strike(s, BodyPart::RFoot);
  RunFor(s, 0.5f);
  ASSERT_TRUE(hint->shown());
  for (const ui::Graphic* g : hint->card->GetComponentsInChildren<ui::Graphic>(true))
    EXPECT_FALSE(g->raycastTarget) << g->name();
  const ClimbView view = ObserveClimb(s.engine());
  ui::QueuePointer(s.engine(), {.pointerId = 0,
                                .phase = ui::PointerInput::Phase::Down,
                                .position = {view.stickX, view.stickY - 0.8f * view.stickRange}});
  RunFor(s, 0.3f);
  EXPECT_TRUE(s.player().isControlled) << "the stick still takes the press";
  EXPECT_TRUE(hint->shown());
}

}  // namespace
}  // namespace crux::testing
