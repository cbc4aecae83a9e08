// When the engine calls a component's hooks: creation before first frames, Start before Update,
// enabling and activation, components added while the scene runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestKit.h"

namespace crux::testing {
namespace {

using ::testing::ElementsAre;

TEST(SceneLifecycle, EveryAwakeOfTheSceneRunsBeforeAnyStart) {
  EventLog log;  // outlives the host: the scene writes to it while unloading
  engine::HeadlessHost host;
  LoadTestScene(host, [&](Scene& s) {
    GameObject& a = s.CreateObject("A");
    a.AddComponent<Probe>("a1", log);
    a.AddComponent<Probe>("a2", log);
    GameObject& b = s.CreateObject("B", &a.transform());
    b.AddComponent<Probe>("b", log);
    // Created even while switched off; it only skips Start and Update.
    s.CreateObject("C").AddComponent<Probe>("c-off", log).SetEnabled(false);
    // An inactive object's components are not created at all.
    s.CreateObject(ObjectDef{.name = "D", .active = false}).AddComponent<Probe>("d", log);
  });
  // The builder runs hooks for nothing.
  EXPECT_TRUE(log.events.empty());
  // One frame goes through the hooks in passes over all components: every Awake, then every
  // OnEnable, every Start and every Update, each in creation order. A Start can therefore rely on
  // the Awake of a component created after its own, as a1's can on b's.
  host.RunFrame();
  EXPECT_THAT(log.events,
              ElementsAre("a1:Awake", "a2:Awake", "b:Awake", "c-off:Awake", "a1:OnEnable", "a2:OnEnable", "b:OnEnable",
                          "a1:Start", "a2:Start", "b:Start", "a1:Update", "a2:Update", "b:Update"));
}

TEST(SceneLifecycle, StartRunsOnceBeforeTheFirstUpdate) {
  EventLog log;
  engine::HeadlessHost host;
  Probe* p = nullptr;
  LoadTestScene(host, [&](Scene& s) { p = &s.CreateObject("A").AddComponent<Probe>("p", log); });
  // Three frames give three Updates, but Awake, OnEnable and Start come once, all in the first
  // frame and ahead of its Update.
  host.RunFrames(3);
  EXPECT_THAT(log.events, ElementsAre("p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:Update", "p:Update"));
  EXPECT_EQ(p->updates, 3);
}

TEST(SceneLifecycle, ComponentAddedDuringUpdateIsCreatedAtOnceAndStartsNextFrame) {
  EventLog log;
  engine::HeadlessHost host;
  LoadTestScene(host, [&](Scene& s) {
    Probe& adder = s.CreateObject("A").AddComponent<Probe>("adder", log);
    // Probe counts and logs an update before it calls onUpdate, so updates is 1 in the first frame
    // and "adder:Update" stands ahead of "added:Awake". Without the condition every frame would
    // add another component.
    adder.onUpdate = [&](Probe& self) {
      if (self.updates == 1) self.gameObject().AddComponent<Probe>("added", log);
    };
  });
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("adder:Awake", "adder:OnEnable", "adder:Start", "adder:Update", "added:Awake",
                                      "added:OnEnable"));
  // In the second frame the Start pass comes before all Updates, so the new component's Start even
  // precedes the Update of the one that added it.
  log.Clear();
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("added:Start", "adder:Update", "added:Update"));
}

TEST(SceneLifecycle, DisabledComponentSkipsUpdateAndHearsOnDisableAndOnEnable) {
  EventLog log;
  engine::HeadlessHost host;
  Probe* p = nullptr;
  LoadTestScene(host, [&](Scene& s) { p = &s.CreateObject("A").AddComponent<Probe>("p", log); });
  host.RunFrame();
  // Drops the creation hooks, so the list below also proves that enabling again brings no second
  // Awake or Start.
  log.Clear();
  p->SetEnabled(false);
  host.RunFrames(2);
  p->SetEnabled(true);
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("p:OnDisable", "p:OnEnable", "p:Update"));
  EXPECT_FALSE(p->isActiveAndEnabled() && !p->enabled());
}

TEST(SceneLifecycle, ComponentDisabledAtCreationStartsWhenFirstEnabled) {
  EventLog log;
  engine::HeadlessHost host;
  Probe* p = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    p = &s.CreateObject("A").AddComponent<Probe>("p", log);
    p->SetEnabled(false);
  });
  // Awake does not depend on the enabled flag, but OnEnable and Start do. The Start stays due
  // however many frames pass, and runs in the first frame after the component is enabled.
  host.RunFrames(2);
  EXPECT_THAT(log.events, ElementsAre("p:Awake"));
  p->SetEnabled(true);
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("p:Awake", "p:OnEnable", "p:Start", "p:Update"));
}

TEST(SceneLifecycle, DeactivatingAParentDisablesTheChildrensComponentsAndBack) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    parent = &s.CreateObject("Parent");
    child = &s.CreateObject("Child", &parent->transform());
    parent->AddComponent<Probe>("parent", log);
    child->AddComponent<Probe>("child", log);
  });
  host.RunFrame();
  log.Clear();

  // Only the parent's own flag changes. The child keeps activeSelf and loses activeInHierarchy,
  // which is what decides whether its components run; that is why activating the parent brings the
  // child back without touching it.
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("parent:OnDisable", "child:OnDisable"));

  log.Clear();
  parent->SetActive(true);
  host.RunFrame();
  // Not created a second time, not started a second time.
  EXPECT_THAT(log.events, ElementsAre("parent:OnEnable", "child:OnEnable", "parent:Update", "child:Update"));
}

TEST(SceneLifecycle, ObjectFirstActivatedLaterIsCreatedThenAndStartsInTheNextStartStep) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* panel = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    panel = &s.CreateObject(ObjectDef{.name = "Panel", .active = false});
    panel->AddComponent<Probe>("a", log);
    s.CreateObject("Child", &panel->transform()).AddComponent<Probe>("b", log);
  });
  // Child is active itself, but its inactive parent holds it back, so neither probe hears
  // anything.
  host.RunFrames(2);
  EXPECT_TRUE(log.events.empty());
  // The hooks run inside SetActive, before it returns, and in passes over the whole subtree: both
  // Awakes, then both OnEnables. Start is left to the next frame's Start pass.
  panel->SetActive(true);
  EXPECT_THAT(log.events, ElementsAre("a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable"));
  log.Clear();
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("a:Start", "b:Start", "a:Update", "b:Update"));
}

TEST(SceneLifecycle, MovingUnderAnInactiveParentDisablesAndOutAgainEnables) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* hidden = nullptr;
  GameObject* item = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    hidden = &s.CreateObject(ObjectDef{.name = "Hidden", .active = false});
    item = &s.CreateObject("Item");
    item->AddComponent<Probe>("item", log);
  });
  host.RunFrame();
  log.Clear();
  // SetParent itself brings the hooks, as no frame runs between the two moves. The item's own
  // active flag never changes; only the parent it stands under makes the difference.
  item->transform().SetParent(&hidden->transform());
  item->transform().SetParent(nullptr);
  EXPECT_THAT(log.events, ElementsAre("item:OnDisable", "item:OnEnable"));
}

TEST(SceneLifecycle, AddingToAnInactiveObjectWaitsForItsActivation) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* off = nullptr;
  LoadTestScene(host, [&](Scene& s) { off = &s.CreateObject(ObjectDef{.name = "Off", .active = false}); });
  host.RunFrame();
  // Unlike adding to an active object, this calls no hook, not even Awake. The component stays
  // dormant until SetActive below, then goes through its whole creation in order.
  off->AddComponent<Probe>("p", log);
  host.RunFrame();
  EXPECT_TRUE(log.events.empty());
  off->SetActive(true);
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("p:Awake", "p:OnEnable", "p:Start", "p:Update"));
}

}  // namespace
}  // namespace crux::testing
