// The assembled climb scene on the real rocks with real physics: everything the climber is
// wired to, the start on the ground, a jump through the interface's pointer path, the cup and
// the repeatability of a scripted run.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "climber/BodyCollision.h"
#include "climber/ClimbEvents.h"
#include "climber/CupController.h"
#include "climber/FootCollision.h"
#include "climber/HandCollision.h"
#include "climb_screens/UI.h"
#include "climber/Joystick.h"
#include "climber/Loader.h"
#include "climber/OneStick.h"
#include "climber/PlayerController.h"
#include "climber/WaterContact.h"
#include "common/Random.h"
#include "engine/host/GameSystems.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/UI.h"
#include "progress/XML.h"
#include "climb/ClimbScene.h"
#include "climb/LateSounds.h"
#include "rock/RockFile.h"
#include "scenes/Scenes.h"

namespace crux {
namespace {

using Phase = ui::PointerInput::Phase;

// Builds a complete climb on a headless host and plays it as a user would, through queued pointer
// events and frames. The constructor resets the input, seeds the random numbers, installs the
// systems and loads the scene, and the scene's builder stores its result in `built`, through which
// the tests reach the rig, the player and the interface. The recorder collects the climb's events
// for tests that count jumps, falls or outcomes. A queued pointer event needs a frame after it to
// take effect, and PullAndRelease keeps that order.
struct Climb {
  testing::TempDataDir dir;
  engine::HeadlessHost host;
  ClimbEventRecorder events;
  ClimbScene built;

  explicit Climb(int rockId = 0, int peopleID = 0) {
    // Virtual axes are static and outlive a host, so an earlier test's stick could still be pulled
    // when this climb starts.
    Input::ResetVirtualAxes();
    // Read once: the tutorial would hold the climb still.
    Preferences::SetInt("Tutorial", 1);
    // Seeded before the scene is built, so that random draws made while building repeat as well as
    // those made during play.
    Random::Seed(11);
    engine::InstallGameSystems(host.engine(), {.audioDevice = false});
    // The log is attached before the scene loads, so events from the very first frame are recorded
    // too.
    host.engine().AddSystem<ClimbLog>().Attach(events);
    // The builder keeps `this` and writes to `built`, so the Climb must stay where it was
    // constructed for as long as the host may build the scene.
    host.engine().scenes().Register(
        "Climb", [this, rockId, peopleID](Scene& s) { built = BuildClimbScene(s, rockId, {.peopleID = peopleID}); });
    host.engine().scenes().LoadScene("Climb");
    // Tests read `built` right after construction, so the scene has to be up by the end of this
    // frame.
    host.RunFrame();
  }
  ~Climb() { Input::ResetVirtualAxes(); }

  Engine& engine() { return host.engine(); }
  Vec3 Spine() const { return built.rig.spineRB->position(); }
  // Only queues the event. Queue one, then run a frame, or several steps of a gesture land in the
  // same frame.
  void Pointer(Phase phase, ui::Vec2 at) {
    engine().GetSystem<ui::UISystem>()->QueuePointer({.pointerId = 0, .phase = phase, .position = at});
  }
  // The stick's knob at rest, in screen pixels: where a thumb goes down.
  ui::Vec2 Knob() { return ui::RectOf(built.rig.joystick->gameObject()).screenPosition(); }
  // Press in the touch area, drag straight down by `drag` pixels over a few frames, hold, let go.
  void PullAndRelease(float drag, int holdFrames = 20) {
    // The position is taken once, before the press, because the knob follows the thumb and would
    // give a moving start.
    const ui::Vec2 at = Knob();
    EXPECT_TRUE(built.touchArea->ContainsScreenPoint(at));
    Pointer(Phase::Down, at);
    host.RunFrame();
    for (int i = 1; i <= 5; ++i) {
      // Five equal steps, with y growing upward: a drag of 60 goes down 12 pixels a frame and ends
      // 60 below the press.
      Pointer(Phase::Move, {at.x, at.y - drag * static_cast<float>(i) / 5});
      host.RunFrame();
    }
    host.RunFrames(holdFrames);
    // Lets go exactly where the last move ended, so the release adds no pull of its own. With the
    // default hold the whole gesture takes 27 frames: 1 down, 5 moving, 20 held, 1 up.
    Pointer(Phase::Up, {at.x, at.y - drag});
    host.RunFrame();
  }
};

TEST(ClimbScene, EveryRockWiresTheWholeRigAndTheSceneAroundIt) {
  for (int id = 0; id < kRockFileCount; ++id) {
    SCOPED_TRACE("rock " + std::to_string(id));
    // A fresh host for each rock, so nothing carries over from the one before. Climber 3 is chosen
    // because it differs from the default 0, which would hide a choice that got lost.
    Climb c(id, 3);
    const ClimberRig& rig = c.built.rig;
    ASSERT_TRUE(c.built.rockLoaded);
    ASSERT_TRUE(c.built.player);
    // The references have unrelated types, so they are checked as plain addresses: a null one
    // means the scene left that part of the rig unwired.
    for (const void* p : std::vector<const void*>{rig.spineRB,
                                                  rig.pelvisRB,
                                                  rig.leftSpringUp,
                                                  rig.leftSpringDown,
                                                  rig.rightSpringUp,
                                                  rig.rightSpringDown,
                                                  rig.leftSpringHand,
                                                  rig.rightSpringHand,
                                                  rig.leftSpringForehand,
                                                  rig.rightSpringForehand,
                                                  rig.force,
                                                  rig.leftHand,
                                                  rig.rightHand,
                                                  rig.lFootCollision,
                                                  rig.rFootCollision,
                                                  rig.xml,
                                                  rig.ui,
                                                  rig.cameraTransform,
                                                  rig.joystick,
                                                  rig.stick,
                                                  rig.jumpCanvas,
                                                  rig.jumpArrow,
                                                  rig.playerSkin,
                                                  rig.dustEmitter,
                                                  rig.stonesEmitter,
                                                  rig.meter,
                                                  rig.timer,
                                                  rig.lhandMeter,
                                                  rig.rhandMeter,
                                                  rig.lfootIcon,
                                                  rig.rfootIcon,
                                                  rig.healthBar,
                                                  rig.sound,
                                                  rig.hitsound,
                                                  rig.fallsound})
      EXPECT_TRUE(p);
    EXPECT_EQ(rig.bodyParts.size(), static_cast<std::size_t>(kBodyPartCount));
    EXPECT_EQ(rig.skinMeshs.size(), 10u);
    EXPECT_EQ(rig.skinMats.size(), 10u);

    PlayerController& player = *c.built.player;
    EXPECT_EQ(player.spineRB.Get(), rig.spineRB);
    EXPECT_EQ(player.cameraTransform.Get(), rig.cameraTransform);
    EXPECT_EQ(player.ui.Get(), rig.ui);
    EXPECT_EQ(player.peopleID, 3) << "set-up took the carrier's climber";
    EXPECT_EQ(rig.playerSkin->sharedMesh, rig.skinMeshs[3]) << "dressed as the chosen climber";
    // Hands, feet, body parts and stick each point back to the one player; the contact handlers
    // reach the climb's state through that link.
    EXPECT_EQ(rig.leftHand->player.Get(), &player);
    EXPECT_TRUE(rig.leftHand->isLeft);
    EXPECT_EQ(rig.rightHand->player.Get(), &player);
    EXPECT_FALSE(rig.rightHand->isLeft);
    EXPECT_EQ(rig.lFootCollision->player.Get(), &player);
    EXPECT_EQ(rig.rFootCollision->player.Get(), &player);
    for (BodyCollision* part : rig.bodyParts) EXPECT_EQ(part->player.Get(), &player);
    EXPECT_EQ(rig.stick->player.Get(), &player);
    EXPECT_EQ(rig.stick->joy.Get(), rig.joystick);

    ASSERT_TRUE(c.built.cup);
    EXPECT_EQ(c.built.cup->ui.Get(), rig.ui);
    for (GameObject* o : c.engine().scenes().activeScene()->objects()) {
      // Only objects named "Water" are looked at, so a rock without water passes this loop with
      // nothing to check.
      if (o->name() != "Water") continue;
      auto* water = o->GetComponent<WaterContact>();
      ASSERT_TRUE(water);
      EXPECT_EQ(water->player.Get(), &player);
      EXPECT_TRUE(water->splash);
      EXPECT_TRUE(water->sound);
    }
    EXPECT_EQ(c.engine().scenes().activeScene()->FindObjectsOfType<XML>().size(), 1u) << "one record per scene";
  }
}

// The clips are decoded only after the first frame, so that frame does not wait or share the
// cores; then every sound's owner gets them, the climber's voices from its voice set.
TEST(ClimbScene, TheClipsArriveAfterTheFirstFrameForEveryoneWhoPlaysThem) {
  // Bit n of the mask belongs to climber n, so shifting by 1 brings climber 1's bit to the lowest
  // place. If the masks change, this stops the build instead of letting the voice checks below
  // compare the wrong set.
  static_assert((kVoiceMaskW >> 1) & 1u, "climber 1 speaks with the W voices");
  Climb c(0, 1);
  Scene& scene = *c.engine().scenes().activeScene();
  ASSERT_TRUE(c.built.player);
  const PlayerController& player = *c.built.player;
  const std::vector<LateSounds*> late = scene.FindObjectsOfType<LateSounds>();
  ASSERT_EQ(late.size(), 1u);
  // The constructor has run exactly one frame by now, so the clips must still be on their way.
  EXPECT_FALSE(late[0]->handedOut());
  EXPECT_TRUE(player.footsteps.empty()) << "silent, not waited for, on the first frame";
  // Frames, not time: the decoding runs beside them however long it takes.
  for (int frame = 0; frame < 100000 && !late[0]->handedOut(); ++frame) c.host.RunFrame();
  // The loop above also ends when its frame limit runs out, so the hand-over itself has to be
  // asserted.
  ASSERT_TRUE(late[0]->handedOut());
  EXPECT_FALSE(player.footsteps.empty());
  EXPECT_FALSE(player.bonescracks.empty());
  // Without this, two empty lists would satisfy the comparison that follows.
  ASSERT_FALSE(player.jumpsW.empty());
  EXPECT_EQ(player.jumps, player.jumpsW);
  EXPECT_EQ(player.hitvoices, player.hitvoicesW);
  ASSERT_TRUE(c.built.ui);
  EXPECT_FALSE(c.built.ui->click.Empty());
  EXPECT_FALSE(c.built.ui->winClip.Empty());
  GameObject* nature = scene.Find("Nature");
  ASSERT_TRUE(nature);
  EXPECT_FALSE(nature->GetComponent<AudioSource>()->clip.Empty());
  for (GameObject* o : scene.rootObjects())
    if (auto* water = o->GetComponent<WaterContact>()) {
      EXPECT_FALSE(water->waterIn.Empty());
    }
}

TEST(ClimbScene, AClimbOpenedOnItsOwnMakesAKeptCarrierAndAMenuCarrierWins) {
  Climb c(2, 7);
  GameObject* carrier = c.engine().FindWithTag(kLoaderTag);
  ASSERT_TRUE(carrier);
  ASSERT_EQ(carrier->GetComponent<Loader>(), c.built.loader);
  EXPECT_EQ(c.built.loader->rockID, 2);
  EXPECT_EQ(c.built.loader->peopleID, 7);
  // Being in the persistent scene is what lets the carrier outlive the load of "Next" further
  // down.
  EXPECT_EQ(&carrier->scene(), &c.engine().scenes().persistentScene()) << "kept across loads";

  // The menu changed its mind; the next climb scene takes the surviving carrier as it is.
  c.built.loader->peopleID = 5;
  c.built.loader->rockID = 4;
  // The builder is offered climber 0 while the carrier says 5, so the final check can tell which
  // of the two won.
  c.engine().scenes().Register("Next", [&](Scene& s) { c.built = BuildClimbScene(s, 4, {.peopleID = 0}); });
  c.engine().scenes().LoadScene("Next");
  c.host.RunFrame();
  EXPECT_EQ(c.built.loader, carrier->GetComponent<Loader>());
  // The second build must find the carrier and not add another, or later scenes would have two to
  // choose from.
  EXPECT_EQ(c.engine().FindObjectsOfType<Loader>().size(), 1u);
  ASSERT_TRUE(c.built.player);
  EXPECT_EQ(c.built.player->peopleID, 5);
}

// A climb builds the mesh of the climber it wears and of climber 0, whom set-up takes for an id
// the record lacks: either way the climber is dressed in a mesh once set up.
TEST(ClimbScene, TheClimberWearsAMeshForAKnownOrAnUnknownId) {
  struct Case {
    // Climber 42 is not in the record, so set-up falls back to climber 0, and slot 0 of the mesh
    // list must be the one worn.
    int carrier, worn;
  } cases[] = {{3, 3}, {42, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.carrier);
    Climb c(1, k.carrier);
    const ClimberRig& rig = c.built.rig;
    ASSERT_TRUE(c.built.player);
    EXPECT_EQ(c.built.player->peopleID, k.worn);
    ASSERT_TRUE(rig.playerSkin->sharedMesh);
    EXPECT_EQ(rig.playerSkin->sharedMesh, rig.skinMeshs[static_cast<std::size_t>(k.worn)]);
    // A mesh object may exist without having been built, so the vertices are checked as well as
    // the pointer.
    EXPECT_FALSE(rig.playerSkin->sharedMesh->vertices.empty());
  }
}

TEST(ClimbScene, TheClimberStartsRestingOnTheGround) {
  for (int id = 0; id < kRockFileCount; ++id) {
    SCOPED_TRACE("rock " + std::to_string(id));
    Climb c(id);
    const Vec3 start = c.Spine();
    // Sixty frames without input give a bad start time to show itself: a climber placed inside the
    // ground would be pushed out, one placed above it would drop.
    c.host.RunFrames(60);
    // Only sinking is limited here, to 0.05; the sideways drift has its own limit in the next
    // check.
    EXPECT_GT(c.Spine().y, start.y - 0.05f) << "sank or fell";
    EXPECT_LT(std::abs(c.Spine().x - start.x), 0.05f);
    EXPECT_EQ(c.events.Count(ClimbEventKind::FallStart), 0);
    EXPECT_FALSE(c.built.player->isFalling);
    EXPECT_TRUE(c.built.ui->results.empty());
  }
}

TEST(ClimbScene, PressDragAndReleaseOnTheStickJumpsUp) {
  Climb c;
  const Vec3 start = c.Spine();
  c.PullAndRelease(static_cast<float>(c.built.rig.joystick->customMovementRange));  // the knob's full reach
  const auto jumps = c.events.Of(ClimbEventKind::Jump);
  // One gesture makes exactly one jump: neither the press, the five drag steps nor the hold may
  // set one off.
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0].feet, 2);
  EXPECT_GT(jumps[0].impulse.y, 0) << "a pull down throws the climber up";
  // The peak is tracked frame by frame because the climber may already be coming down when the 30
  // frames are over.
  float highest = c.Spine().y;
  for (int i = 0; i < 30; ++i) {
    c.host.RunFrame();
    highest = std::max(highest, c.Spine().y);
  }
  EXPECT_GT(highest, start.y + 0.3f) << "the jump lifted the climber";
}

TEST(ClimbScene, APartInTheCupWinsTheRun) {
  Climb c;
  GameObject* cup = c.engine().Find("Cup");
  ASSERT_TRUE(cup);
  Rigidbody* hand = c.built.rig.leftHand->gameObject().GetComponent<Rigidbody>();
  ASSERT_TRUE(hand);
  // Made kinematic so that the joints and gravity cannot drag the hand away from the cup before
  // the contact is noticed.
  hand->SetIsKinematic(true);
  hand->transform().SetPosition(cup->transform().position() + Vec3{0, 0.5f, 0});
  c.host.RunFrames(3);
  ASSERT_FALSE(c.built.ui->results.empty());
  EXPECT_EQ(c.built.ui->results.front().status, kOutcomeWin);
  // The hand stays in the cup for several frames, yet the run may end only once.
  EXPECT_EQ(c.events.Count(ClimbEventKind::Outcome), 1);
  EXPECT_EQ(c.engine().time().timeScale(), 0) << "the climb froze";
}

TEST(ClimbScene, TwoIdenticalScriptedRunsEndAlike) {
  // Each run has its own Climb, which seeds the random numbers anew and is gone before the next
  // run starts. Two pulls with 40 recorded frames each give 80 positions to compare.
  auto run = [] {
    Climb c;
    std::vector<Vec3> spine;
    for (float drag : {60.0f, 40.0f}) {
      c.PullAndRelease(drag, 10);
      for (int i = 0; i < 40; ++i) {
        c.host.RunFrame();
        spine.push_back(c.Spine());
      }
    }
    return spine;
  };
  const std::vector<Vec3> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  // No tolerance is allowed, since a tiny difference grows with every physics step. The first
  // frame that differs ends the test and is named.
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;
}

}  // namespace
}  // namespace crux
