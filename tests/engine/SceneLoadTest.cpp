// Loading scenes: activation held back and released, the old scene's way out, objects kept
// across loads, reloads and unknown names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SceneTestKit.h"

namespace crux::testing {
namespace {

using ::testing::ElementsAre;

// The carrier of the player's choice, as the menu keeps it.
class Carrier : public Behaviour<Carrier> {
 public:
  int rockID = 0;
  // Stays at 1 over any number of loads if the kept carrier is the same object and is not created
  // again.
  int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};

// The menu's controller at creation: reuse a surviving carrier or wake its own and keep it.
class MenuController : public Behaviour<MenuController> {
 public:
  // Set by the builder to the inactive carrier of the controller's own scene.
  Ref<Carrier> ownCarrier;
  // The carrier in use: the surviving one if there is one, otherwise ownCarrier.
  Ref<Carrier> carrier;
  void VisitRefs(RefVisitor& v) override { v(ownCarrier, carrier); }

 protected:
  void Awake() override {
    // FindWithTag sees active objects only. The menu's own Loader has the same tag but is
    // inactive, so a hit can only be a carrier kept from an earlier menu.
    if (GameObject* found = engine().FindWithTag("Loader")) {
      carrier = found->GetComponent<Carrier>();
    } else {
      // Activating wakes the carrier and makes it findable for the next menu's controller;
      // DontDestroyOnLoad then takes it out of this scene so that it lives to be found.
      ownCarrier->gameObject().SetActive(true);
      engine().DontDestroyOnLoad(ownCarrier->gameObject());
      carrier = ownCarrier;
    }
  }
};

// The loader is built inactive so that MenuController decides in its Awake whether this copy is
// needed. Setting ownCarrier here is early enough, because a builder runs before any Awake of its
// scene.
void BuildMenu(Scene& s, EventLog& log) {
  GameObject& loader = s.CreateObject(ObjectDef{.name = "Loader", .tag = "Loader", .active = false});
  Carrier& own = loader.AddComponent<Carrier>();
  GameObject& camera = s.CreateObject(ObjectDef{.name = "Main Camera", .tag = "MainCamera"});
  camera.AddComponent<MenuController>().ownCarrier = &own;
  camera.AddComponent<Probe>("menu", log);
}

// The label is the scene's name, so log entries such as "Rock4:Awake" tell which rock ran.
void BuildRock(Scene& s, EventLog& log, const std::string& label) {
  s.CreateObject("Player").AddComponent<Probe>(label, log);
}

// The member order matters: log comes first so that it outlives the host, whose scenes write to it
// while unloading, and e is bound to the host declared above it. The builders capture this, so a
// Game must stay where it was made.
struct Game {
  EventLog log;
  engine::HeadlessHost host;
  Engine& e = host.engine();

  Game() {
    e.scenes().Register("MainMenu", [this](Scene& s) { BuildMenu(s, log); });
    // Registers Rock1 to Rock7, which leaves Rock8 as an unknown name for the failure test.
    for (int i = 1; i <= 7; ++i) {
      std::string name = "Rock" + std::to_string(i);
      e.scenes().Register(name, [this, name](Scene& s) { BuildRock(s, log, name); });
    }
  }
  // Works only while the menu is the active scene; the rock scenes have no camera with a
  // MenuController to ask.
  Carrier* carrier() { return e.mainCamera()->GetComponent<MenuController>()->carrier.Get(); }
};

TEST(SceneLoad, HeldBackSceneIsBuiltButDoesNotRunUntilReleased) {
  Game g;
  g.e.scenes().LoadScene("MainMenu");
  g.host.RunFrame();
  Scene* menu = g.e.scenes().activeScene();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->name(), "MainMenu");

  // The menu's way into a climb: load held back, 200 end-of-frame waits, release.
  std::shared_ptr<AsyncOperation> op;
  int waited = 0;
  Component& starter = *menu->FindWithTag("MainCamera")->GetComponent<Probe>();
  // What the coroutine needs is passed as arguments, not captured: the lambda object is gone after
  // this statement while the coroutine runs on. The body runs at once up to its first wait, so op
  // is already set when the call returns.
  starter.StartCoroutine([](Engine& e, std::shared_ptr<AsyncOperation>& out, int& count) -> Task {
    out = e.scenes().LoadSceneAsync("Rock4");
    out->allowSceneActivation = false;
    for (count = 0; count < 200; ++count) co_await WaitForEndOfFrame();
    out->allowSceneActivation = true;
  }(g.e, op, waited));
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0);

  // The first boundary builds the scene, and progress stops at 0.9 until activation.
  g.host.RunFrame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  // Together with the frame before, 199 frames have passed and each ended one wait, so the release
  // has not come yet.
  g.host.RunFrames(198);
  // Built long ago, but nothing of it has run and it cannot be found.
  EXPECT_EQ(g.log.Count("Rock4:Awake"), 0);
  EXPECT_EQ(g.e.scenes().activeScene(), menu);
  EXPECT_EQ(g.e.Find("Player"), nullptr);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(waited, 199);

  g.host.RunFrame();  // the 200th wait ends and releases the scene
  EXPECT_EQ(waited, 200);
  EXPECT_EQ(g.log.Count("Rock4:Awake"), 0);
  g.host.RunFrame();  // the next boundary activates it
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1);
  EXPECT_EQ(g.e.scenes().activeScene()->name(), "Rock4");
  // Activation happens early enough in the frame for the new scene to get its Start and first
  // Update in that same frame.
  EXPECT_EQ(g.log.Count("Rock4:Start"), 1);
  EXPECT_EQ(g.log.Count("Rock4:Update"), 1);
}

TEST(SceneLoad, OldSceneIsDisabledThenDestroyedBeforeTheNewOneIsCreated) {
  class UnloadWatcher : public EngineSystem {
   public:
    explicit UnloadWatcher(EventLog& l) : log(l) {}
    void OnSceneUnload(Scene& s) override { log.Add(s.name() + ":OnSceneUnload"); }
    void OnSceneLoaded(Scene& s) override { log.Add(s.name() + ":OnSceneLoaded"); }
    EventLog& log;
  };
  EventLog log;
  engine::HeadlessHost host;
  host.engine().AddSystem<UnloadWatcher>(log);
  host.engine().scenes().Register("Old", [&](Scene& s) {
    GameObject& a = s.CreateObject("A");
    a.AddComponent<Probe>("a", log);
    s.CreateObject("B", &a.transform()).AddComponent<Probe>("b", log);
    s.CreateObject("C").AddComponent<Probe>("c-off", log).SetEnabled(false);
  });
  host.engine().scenes().Register("New", [&](Scene& s) { s.CreateObject("N").AddComponent<Probe>("n", log); });
  host.engine().scenes().LoadScene("Old");
  host.RunFrame();
  // Taken while the old scene runs, to check at the end that a Ref to a component of an unloaded
  // scene reads as gone.
  Ref<Probe> old = host.engine().Find("A")->GetComponent<Probe>();
  log.Clear();
  host.engine().scenes().LoadScene("New");
  host.RunFrame();
  // Systems hear of the unload while the old components are still whole. Then come all OnDisables,
  // then all OnDestroys; c-off was never enabled, so it gets an OnDestroy without an OnDisable.
  // OnSceneLoaded falls after the new scene's OnEnable and before its Start.
  EXPECT_THAT(log.events,
              ElementsAre("Old:OnSceneUnload", "a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy",
                          "c-off:OnDestroy", "n:Awake", "n:OnEnable", "New:OnSceneLoaded", "n:Start", "n:Update"));
  EXPECT_FALSE(old);
}

TEST(SceneLoad, KeptCarrierSurvivesLoadsAndReloadsAndTheMenusOwnCopyStaysInactive) {
  Game g;
  g.e.scenes().LoadScene("MainMenu");
  g.host.RunFrame();
  Ref<Carrier> carrier = g.carrier();
  ASSERT_TRUE(carrier);
  // Being kept means belonging to the persistent scene, which loads do not unload.
  EXPECT_EQ(&carrier->gameObject().scene(), &g.e.scenes().persistentScene());
  // A mark on this very object: finding 3 again after the loads shows that the choice was carried
  // along.
  carrier->rockID = 3;

  g.e.scenes().LoadScene("Rock4");
  g.host.RunFrame();
  g.e.scenes().ReloadActiveScene();
  g.host.RunFrame();
  EXPECT_EQ(g.e.scenes().activeScene()->name(), "Rock4");
  // One Awake from the load and one from the reload: reloading destroys the scene and builds it
  // anew.
  EXPECT_EQ(g.log.Count("Rock4:Awake"), 2);
  ASSERT_TRUE(carrier);
  EXPECT_EQ(g.e.FindWithTag("Loader"), &carrier->gameObject());

  g.e.scenes().LoadScene("MainMenu");
  g.host.RunFrame();
  // The second menu's controller found the kept carrier by its tag and took it in place of its
  // own.
  EXPECT_EQ(g.carrier(), carrier.Get());
  EXPECT_EQ(carrier->rockID, 3);
  EXPECT_EQ(carrier->awakes, 1);
  // The second menu's own carrier was left inactive: one active carrier in all.
  EXPECT_EQ(g.e.FindObjectsOfType<Carrier>(/*includeInactive=*/false).size(), 1u);
  // The search includes inactive objects by default, so it counts the kept carrier and the unused
  // one of the second menu.
  EXPECT_EQ(g.e.FindObjectsOfType<Carrier>().size(), 2u);
}

TEST(SceneLoad, CoroutineOnAKeptObjectGoesOnAcrossLoads) {
  Game g;
  g.e.scenes().LoadScene("MainMenu");
  g.host.RunFrame();
  int ticks = 0;
  // The carrier lives in the persistent scene, so the coroutine it owns is not stopped when the
  // menu is unloaded.
  g.carrier()->StartCoroutine([](int& n) -> Task {
    for (;;) {
      co_await WaitForNextFrame();
      ++n;
    }
  }(ticks));
  g.e.scenes().LoadScene("Rock1");
  // Each frame gives one tick, including the first, in which the scenes are exchanged.
  g.host.RunFrames(3);
  EXPECT_EQ(ticks, 3);
}

TEST(SceneLoad, UnknownSceneWritesALogLineAndChangesNothing) {
  Game g;
  g.e.scenes().LoadScene("MainMenu");
  g.host.RunFrame();
  // Begins after the menu has loaded, so the single line counted below comes from the failed
  // request.
  LogCapture capture;
  auto op = g.e.scenes().LoadSceneAsync("Rock8");
  // A failed load still hands back an operation, already done and marked as failed, so a caller
  // waiting on isDone does not hang.
  ASSERT_TRUE(op);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  g.host.RunFrames(2);
  EXPECT_EQ(g.e.scenes().activeScene()->name(), "MainMenu");
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_NE(capture.lines[0].find("Rock8"), std::string::npos);
}

TEST(SceneLoad, ReloadWithoutARunningSceneFailsSoftly) {
  LogCapture capture;
  engine::HeadlessHost host;
  // There is no active scene to take a name from, so the request fails at once, with one log line
  // and no exception.
  auto op = host.engine().scenes().ReloadActiveScene();
  EXPECT_TRUE(op->failed());
  host.RunFrame();
  EXPECT_EQ(capture.lines.size(), 1u);
}

TEST(SceneLoad, LoadsQueueUpAndAHeldBackOneHoldsBackThoseBehindIt) {
  Game g;
  auto first = g.e.scenes().LoadSceneAsync("Rock1");
  first->allowSceneActivation = false;
  auto second = g.e.scenes().LoadSceneAsync("Rock2");
  // The second load is free to activate but waits its turn: loads are carried out in the order
  // they were requested.
  g.host.RunFrames(3);
  EXPECT_EQ(g.e.scenes().activeScene(), nullptr);
  EXPECT_FALSE(second->isDone());
  first->allowSceneActivation = true;
  // One scene is activated per frame. Rock1 gets this whole frame, with its Start, before Rock2
  // replaces it in the next.
  g.host.RunFrame();
  EXPECT_EQ(g.e.scenes().activeScene()->name(), "Rock1");
  g.host.RunFrame();
  EXPECT_EQ(g.e.scenes().activeScene()->name(), "Rock2");
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(g.log.Count("Rock1:Start"), 1);  // each scene got its first frame
}

TEST(SceneLoad, HeldBackLoadThatNobodyCanReleaseIsDroppedAndDoesNotBlockLaterOnes) {
  Game g;
  g.e.scenes().LoadScene("MainMenu");
  g.host.RunFrame();
  // Two taps: each starts a held-back load; the first release replaces the menu, and with it the
  // coroutine that would have released the second.
  std::weak_ptr<AsyncOperation> second;
  {
    // These two live only inside the block. When it ends the test holds just a weak_ptr, so nobody
    // is left who could set allowSceneActivation on the second load.
    auto op = g.e.scenes().LoadSceneAsync("Rock1");
    auto op2 = g.e.scenes().LoadSceneAsync("Rock2");
    op2->allowSceneActivation = false;
    second = op2;
    // Rock1 activates here while op2 is still held by the test, so the second load is kept waiting
    // for now.
    g.host.RunFrame();
  }
  EXPECT_EQ(g.e.scenes().activeScene()->name(), "Rock1");
  LogCapture capture;
  // With its last outside holder gone, the held-back load is dropped: loading() turns false, one
  // line is logged and Rock2 never wakes. The load of the menu below shows that the queue is free
  // again.
  g.host.RunFrame();
  EXPECT_FALSE(g.e.scenes().loading());
  EXPECT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(g.log.Count("Rock2:Awake"), 0);
  g.e.scenes().LoadScene("MainMenu");
  g.host.RunFrame();
  EXPECT_EQ(g.e.scenes().activeScene()->name(), "MainMenu");
}

TEST(SceneLoad, KeepingAChildTakesItOffItsParentWhereItStands) {
  Game g;
  g.e.scenes().Register("Nest", [](Scene& s) {
    GameObject& parent = s.CreateObject(ObjectDef{.name = "Parent", .position = {1, 2, 3}});
    s.CreateObject(ObjectDef{.name = "Child", .parent = &parent.transform(), .position = {1, 0, 0}});
  });
  g.e.scenes().LoadScene("Nest");
  g.host.RunFrame();
  GameObject* child = g.e.Find("Child");
  // Without leaving its parent the child would be destroyed along with it. Its local position is
  // rewritten so that it stays in place: (1, 2, 3) plus (1, 0, 0) is (2, 2, 3).
  g.e.DontDestroyOnLoad(*child);
  EXPECT_EQ(child->transform().parent(), nullptr);
  EXPECT_EQ(child->transform().position(), (Vec3{2, 2, 3}));
  g.e.scenes().LoadScene("Rock1");
  g.host.RunFrame();
  EXPECT_EQ(g.e.Find("Child"), child);
  EXPECT_EQ(g.e.Find("Parent"), nullptr);
}

TEST(SceneLoad, ObjectKeptFromABuilderRunsWithTheKeptObjects) {
  EventLog log;
  engine::HeadlessHost host;
  host.engine().scenes().Register("Menu", [&](Scene& s) {
    GameObject& sdk = s.CreateObject("KelvoraSDK");
    sdk.AddComponent<Probe>("sdk", log);
    // Called while the scene is still being built. The object must not wake before its scene does,
    // which the held-back frames below check.
    s.engine().DontDestroyOnLoad(sdk);
    s.CreateObject("Menu").AddComponent<Probe>("menu", log);
  });
  auto op = host.engine().scenes().LoadSceneAsync("Menu");
  op->allowSceneActivation = false;
  host.RunFrames(2);
  EXPECT_TRUE(log.events.empty());  // held back with its scene
  op->allowSceneActivation = true;
  host.RunFrame();
  EXPECT_THAT(log.Of("Awake"), ElementsAre("sdk:Awake", "menu:Awake"));
  EXPECT_EQ(&host.engine().Find("KelvoraSDK")->scene(), &host.engine().scenes().persistentScene());
  // The same scene again: the old menu object is destroyed with its scene, while the kept object
  // no longer belongs to that scene and gets no OnDestroy.
  host.engine().scenes().LoadScene("Menu");
  host.RunFrame();
  EXPECT_EQ(log.Count("sdk:OnDestroy"), 0);
  EXPECT_EQ(log.Count("menu:OnDestroy"), 1);
}

// A builder that leaves three steps for later: held back, one runs a boundary and the progress
// climbs with them, each step once; released early, the rest run at that boundary before the
// scene activates; never held back, the whole scene is built and running after one frame.
TEST(SceneLoad, LaterBuildStepsRunOneABoundaryWhileHeldBackAndAllAtOnceOtherwise) {
  const struct {
    const char* what;
    int heldFrames;     // frames held back before the release; -1: never held
    // Entries in ran, counting the builder's own 0. Two held frames run the builder and one step,
    // so 2; six run the builder and all three steps, so 4, and the last two frames find nothing to
    // do.
    int builtBeforeRelease;
  } cases[] = {{"never held", -1, 0}, {"held past the building", 6, 4}, {"released after one step", 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::HeadlessHost host;
    std::vector<int> ran;
    host.engine().scenes().Register("Steps", [&](Scene& s) {
      ran.push_back(0);
      s.CreateObject("Part0");
      // The step runs after this loop has ended, so i is captured by value; ran belongs to the
      // test and outlives the steps.
      for (int i = 1; i <= 3; ++i)
        s.BuildLater([&ran, i](Scene& later) {
          ran.push_back(i);
          later.CreateObject("Part" + std::to_string(i));
        });
    });
    auto op = host.engine().scenes().LoadSceneAsync("Steps");
    std::vector<float> progress;
    if (c.heldFrames >= 0) {
      op->allowSceneActivation = false;
      for (int f = 0; f < c.heldFrames; ++f) {
        host.RunFrame();
        progress.push_back(op->progress());
      }
      EXPECT_EQ(int(ran.size()), c.builtBeforeRelease);
      // Progress may stand still, as in the frames after the last step, but must not fall.
      for (std::size_t k = 1; k < progress.size(); ++k) EXPECT_GE(progress[k], progress[k - 1]);
      if (!progress.empty()) {
        // The builder and its three steps count as four equal parts, so the first frame reaches a
        // quarter of the built progress.
        EXPECT_NEAR(progress.front(), kSceneBuiltProgress / 4, 1e-5f);
        EXPECT_LE(progress.back(), kSceneBuiltProgress);
      }
      op->allowSceneActivation = true;
    }
    // Whatever steps remain run at this frame's boundary, in order, before the scene activates:
    // all three when never held, two when released after one step.
    host.RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(op->isDone());
    ASSERT_NE(host.engine().scenes().activeScene(), nullptr);
    for (int i = 0; i <= 3; ++i) EXPECT_NE(host.engine().Find("Part" + std::to_string(i)), nullptr) << i;
    host.RunFrames(3);
    EXPECT_EQ(ran.size(), 4u) << "nothing is built twice";
  }
}

}  // namespace
}  // namespace crux::testing
