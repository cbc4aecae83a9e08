// Scene objects: lookups, template copies with their references, destruction and Refs,
// notices from engine systems, and the order of one frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "SceneTestKit.h"
#include "engine/host/FrameLoop.h"

namespace crux::testing {
namespace {

using ::testing::ElementsAre;

// A card-like component: references into its own template and one reference outside it.
class Card : public Behaviour<Card> {
 public:
  // A plain value, carried over to a copy as it is.
  int id = 0;
  Ref<GameObject> self;
  Ref<Transform> icon;
  Ref<Probe> iconProbe;
  Ref<Probe> menu;  // outside the template
  // Refs inside a container must be redirected one by one, so the test mixes targets inside and
  // outside the template here.
  std::vector<Ref<GameObject>> parts;
  // Names the Refs to the engine, which lets Instantiate point those that lead into the template
  // at the matching parts of the copy.
  void VisitRefs(RefVisitor& v) override { v(self, icon, iconProbe, menu, parts); }
};

TEST(SceneObjects, TagAndNameLookupsFindActiveObjectsOnly) {
  engine::HeadlessHost host;
  GameObject* wanted = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    // The two hidden Loader objects are created before the wanted one, so a search that ignored
    // activity would return one of them first. One is inactive itself, the other only through its
    // parent.
    s.CreateObject(ObjectDef{.name = "Off", .tag = "Loader", .active = false});
    GameObject& hiddenParent = s.CreateObject(ObjectDef{.name = "HiddenParent", .active = false});
    s.CreateObject(ObjectDef{.name = "UnderHidden", .tag = "Loader", .parent = &hiddenParent.transform()});
    wanted = &s.CreateObject(ObjectDef{.name = "On", .tag = "Loader"});
  });
  host.RunFrame();
  Engine& e = host.engine();
  EXPECT_EQ(e.FindWithTag("Loader"), wanted);
  EXPECT_EQ(e.Find("Off"), nullptr);
  EXPECT_EQ(e.Find("UnderHidden"), nullptr);
  EXPECT_EQ(e.FindWithTag(""), nullptr);
  // The lookup below comes without a frame in between: a destroyed object stops being found at
  // once.
  e.Destroy(*wanted);
  EXPECT_EQ(e.FindWithTag("Loader"), nullptr);
}

TEST(SceneObjects, FindObjectsOfTypeIncludesInactiveObjectsButNotDestroyedOnes) {
  EventLog log;
  engine::HeadlessHost host;
  Probe* gone = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    s.CreateObject("A").AddComponent<Probe>("a", log);
    s.CreateObject(ObjectDef{.name = "B", .active = false}).AddComponent<Probe>("b", log);
    GameObject& c = s.CreateObject("C");
    c.AddComponent<Probe>("c", log).SetEnabled(false);
    gone = &c.AddComponent<Probe>("gone", log);
  });
  host.RunFrame();
  // No frame follows, so the component is marked as destroyed while its memory still exists; the
  // search must leave it out all the same.
  host.engine().Destroy(*gone);
  std::vector<std::string> labels;
  for (Probe* p : host.engine().FindObjectsOfType<Probe>()) labels.push_back(p->label);
  EXPECT_THAT(labels, ElementsAre("a", "b", "c"));
  // Two are left, a and c: the flag looks at whether the object is active, not at whether the
  // component is enabled.
  EXPECT_EQ(host.engine().FindObjectsOfType<Probe>(/*includeInactive=*/false).size(), 2u);
}

TEST(SceneObjects, GetComponentInChildrenSkipsInactiveUnlessAsked) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* root = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    root = &s.CreateObject("Root");
    // Created before the active sibling, so it is the first match as soon as inactive objects are
    // let in.
    GameObject& off = s.CreateObject(ObjectDef{.name = "Off", .active = false, .parent = &root->transform()});
    off.AddComponent<Probe>("off", log);
    GameObject& on = s.CreateObject(ObjectDef{.name = "On", .parent = &root->transform()});
    on.AddComponent<Probe>("on", log);
  });
  host.RunFrame();
  EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "on");
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->label, "off");
  // GetComponent looks at the object itself and not below it; the root has no Probe of its own.
  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
}

TEST(SceneObjects, TemplateCopyPointsItsReferencesIntoTheCopy) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* templ = nullptr;
  GameObject* content = nullptr;
  Probe* menu = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    menu = &s.CreateObject("Menu").AddComponent<Probe>("menu", log);
    content = &s.CreateObject(ObjectDef{.name = "Content", .position = {100, 0, 0}});
    templ = &s.CreateObject(
        ObjectDef{.name = "Card", .tag = "CardTag", .layer = 5, .active = false, .position = {1, 2, 3}});
    GameObject& icon = s.CreateObject(ObjectDef{.name = "Icon", .parent = &templ->transform()});
    Card& card = templ->AddComponent<Card>();
    card.id = 7;
    card.self = templ;
    card.icon = &icon.transform();
    card.iconProbe = &icon.AddComponent<Probe>("icon", log);
    card.menu = menu;
    // The copy and its icon must take the place of the first two entries; the third lies outside
    // the template and must stay.
    card.parts = {Ref<GameObject>(templ), Ref<GameObject>(&icon), Ref<GameObject>(&menu->gameObject())};
  });
  host.RunFrame();

  GameObject& copy = host.engine().Instantiate(*templ, &content->transform());
  Card* card = copy.GetComponent<Card>();
  ASSERT_NE(card, nullptr);
  // Only the root of a copy gets "(Clone)" added to its name; the child is still found as "Icon".
  GameObject* copyIcon = copy.transform().Find("Icon") ? &copy.transform().Find("Icon")->gameObject() : nullptr;
  ASSERT_NE(copyIcon, nullptr);
  EXPECT_EQ(copy.name(), "Card(Clone)");
  EXPECT_EQ(copy.tag(), "CardTag");
  EXPECT_EQ(copy.layer(), 5);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.transform().parent(), &content->transform());
  // The template's local (1, 2, 3) is taken over unchanged, and Content at (100, 0, 0) moves it to
  // (101, 2, 3) in the world.
  EXPECT_EQ(copy.transform().position(), (Vec3{101, 2, 3}));  // local values kept under the new parent
  EXPECT_EQ(card->id, 7);
  EXPECT_EQ(card->self.Get(), &copy);
  EXPECT_EQ(card->icon.Get(), &copyIcon->transform());
  EXPECT_EQ(card->iconProbe.Get(), copyIcon->GetComponent<Probe>());
  // The menu is not part of the template, so the copy shares it with the original.
  EXPECT_EQ(card->menu.Get(), menu);
  ASSERT_EQ(card->parts.size(), 3u);
  EXPECT_EQ(card->parts[0].Get(), &copy);
  EXPECT_EQ(card->parts[1].Get(), copyIcon);
  EXPECT_EQ(card->parts[2].Get(), &menu->gameObject());
  // The template is untouched.
  Card* original = templ->GetComponent<Card>();
  EXPECT_EQ(original->self.Get(), templ);
  EXPECT_EQ(original->iconProbe->gameObject().transform().parent(), &templ->transform());
}

TEST(SceneObjects, ActiveCopyIsCreatedAtOnceAndStartsNextFrame) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* templ = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    templ = &s.CreateObject(ObjectDef{.name = "T", .active = false});
    templ->AddComponent<Probe>("t", log);
  });
  host.RunFrame();
  // The copy takes over the template's inactive state, so no hook runs until SetActive, which then
  // wakes it before returning.
  GameObject& copy = host.engine().Instantiate(*templ);
  EXPECT_TRUE(log.events.empty());
  copy.SetActive(true);
  EXPECT_THAT(log.events, ElementsAre("t:Awake", "t:OnEnable"));
  // Copying an active object gives an active copy, which wakes inside Instantiate. Both copies log
  // as "t", because the label is copied too.
  GameObject& second = host.engine().Instantiate(copy);
  EXPECT_EQ(second.name(), "T(Clone)(Clone)");
  EXPECT_THAT(log.Of("Awake"), ElementsAre("t:Awake", "t:Awake"));
  host.RunFrame();
  EXPECT_THAT(log.Of("Start"), ElementsAre("t:Start", "t:Start"));
}

// Derives from Component directly instead of through Behaviour, and so has no way to clone itself.
class NotCopyable : public Component {};

TEST(SceneObjects, CopyingATemplateWithAComponentWithoutCloneIsAProgrammingError) {
  engine::HeadlessHost host;
  GameObject* templ = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    templ = &s.CreateObject("T");
    templ->AddComponent<NotCopyable>();
  });
  host.RunFrame();
  // The missing clone shows up only when a copy is asked for; adding the component and running it
  // is allowed.
  EXPECT_THROW(host.engine().Instantiate(*templ), std::logic_error);
}

TEST(SceneObjects, RefsReadAsGoneAfterDestroyAndReachingThroughThemThrows) {
  EventLog log;
  engine::HeadlessHost host;
  GameObject* parent = nullptr;
  Probe* probe = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    parent = &s.CreateObject("Parent");
    GameObject& child = s.CreateObject("Child", &parent->transform());
    probe = &child.AddComponent<Probe>("child", log);
    parent->AddComponent<Probe>("parent", log);
  });
  host.RunFrame();
  Ref<Probe> toProbe = probe;
  // A Ref to a derived type converts to a Ref to its base and still follows the same component.
  Ref<Component> asBase = toProbe;
  Ref<GameObject> toChild = &probe->gameObject();
  Ref<Transform> toChildNode = &probe->transform();
  Ref<GameObject> never;
  EXPECT_TRUE(toProbe);
  EXPECT_EQ(asBase.Get(), probe);
  log.Clear();

  // The hooks run inside Destroy and the Refs read as gone as soon as it returns, although the
  // memory is released only at the end of the frame.
  host.engine().Destroy(*parent);
  // Children go with the parent: every OnDisable, then every OnDestroy.
  EXPECT_THAT(log.events, ElementsAre("parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"));
  EXPECT_FALSE(toProbe);
  EXPECT_FALSE(asBase);
  EXPECT_FALSE(toChild);
  EXPECT_FALSE(toChildNode);
  EXPECT_TRUE(toProbe == nullptr);
  // Going through a dead Ref throws instead of touching freed memory, and one that was never set
  // behaves the same.
  EXPECT_THROW(toProbe->label, std::logic_error);
  EXPECT_THROW(*never, std::logic_error);
  host.RunFrame();  // memory goes here; the Refs still read as gone
  EXPECT_EQ(toProbe.Get(), nullptr);
  EXPECT_EQ(host.engine().scenes().activeScene()->objectCount(), 0u);
}

TEST(SceneObjects, DestroyingComponentsAndObjectsDuringUpdateIsSafe) {
  EventLog log;
  engine::HeadlessHost host;
  Probe* later = nullptr;
  Ref<Probe> selfDestroyer;
  LoadTestScene(host, [&](Scene& s) {
    Probe& first = s.CreateObject("First").AddComponent<Probe>("first", log);
    later = &s.CreateObject("Later").AddComponent<Probe>("later", log);
    Probe& self = s.CreateObject("Self").AddComponent<Probe>("self", log);
    selfDestroyer = &self;
    // Both callbacks wait for the second update, so that everything is created and started in the
    // first frame and the log of the second shows only the destruction.
    first.onUpdate = [&](Probe& p) {
      // Later stands behind First in the update order. Destroying it here takes away the Update it
      // was about to get this frame, so no "later:Update" is logged.
      if (p.updates == 2) p.engine().Destroy(later->gameObject());
    };
    self.onUpdate = [](Probe& p) {
      if (p.updates == 2) {
        // The hooks run at once, in the middle of the component's own Update, so the code after
        // this call still works on a live but already destroyed object.
        p.engine().Destroy(p.gameObject());
        p.label = "self-after";  // the component's memory is still there until the frame ends
      }
    };
  });
  host.RunFrame();
  log.Clear();
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("first:Update", "later:OnDisable", "later:OnDestroy", "self:Update",
                                      "self:OnDisable", "self:OnDestroy"));
  EXPECT_FALSE(selfDestroyer);
  log.Clear();
  // Only the first component is left, and its count is past 2, so nothing more is destroyed.
  host.RunFrame();
  EXPECT_THAT(log.events, ElementsAre("first:Update"));
}

TEST(SceneObjects, DestroyingOneComponentLeavesTheObjectAndTheOthers) {
  EventLog log;
  engine::HeadlessHost host;
  Probe* a = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    GameObject& o = s.CreateObject("O");
    a = &o.AddComponent<Probe>("a", log);
    o.AddComponent<Probe>("b", log);
  });
  host.RunFrame();
  // Fetched before the destruction, because a must not be used once the frame below has released
  // it.
  GameObject& o = a->gameObject();
  host.engine().Destroy(*a);
  // Allowed here because no frame has run yet and the component's memory is still there.
  host.engine().Destroy(*a);  // twice does nothing more
  host.RunFrame();
  EXPECT_EQ(log.Count("a:OnDestroy"), 1);
  EXPECT_EQ(o.GetComponent<Probe>()->label, "b");
  EXPECT_EQ(o.components().size(), 1u);
}

TEST(SceneObjects, LayerOutsideTheRangeIsAProgrammingError) {
  engine::HeadlessHost host;
  LoadTestScene(host, [](Scene& s) {
    GameObject& o = s.CreateObject("O");
    // Layers run from 0 to 31. A refused value throws and leaves the layer as it was, which is why
    // it still reads 31 at the end.
    o.SetLayer(31);
    EXPECT_THROW(o.SetLayer(32), std::logic_error);
    EXPECT_THROW(o.SetLayer(-1), std::logic_error);
    EXPECT_EQ(o.layer(), 31);
  });
  host.RunFrame();
}

// Stands in for the physics: sends the notices in its fixed step.
class NoticeSender : public EngineSystem {
 public:
  GameObject* target = nullptr;
  int steps = 0;
  void FixedStep(float) override {
    // steps is counted only once a target is set, since && stops before it otherwise. The notice
    // therefore goes out in the first fixed step with a target and not again.
    if (target && steps++ == 0) target->SendJointBreak(250);
  }
};

class JointListener : public Behaviour<JointListener> {
 public:
  // One entry per notice, so the size tells how often the listener was called.
  std::vector<float> breaks;

 protected:
  void OnJointBreak(float force) override { breaks.push_back(force); }
};

TEST(SceneObjects, NoticesReachDisabledComponentsButNotInactiveObjects) {
  engine::HeadlessHost host;
  auto& sender = host.engine().AddSystem<NoticeSender>();
  JointListener* on = nullptr;
  JointListener* off = nullptr;
  LoadTestScene(host, [&](Scene& s) {
    GameObject& hand = s.CreateObject("Hand");
    on = &hand.AddComponent<JointListener>();
    off = &hand.AddComponent<JointListener>();
    // A disabled component misses Start and Update but must still hear a joint break.
    off->SetEnabled(false);
  });
  host.RunFrame();
  // Set after the scene is running, so the notice falls into the next frame's fixed step.
  sender.target = &on->gameObject();
  host.RunFrame();
  EXPECT_THAT(on->breaks, ElementsAre(250.0f));
  EXPECT_THAT(off->breaks, ElementsAre(250.0f));
  on->gameObject().SetActive(false);
  // Sent directly and not through the system: the inactive object itself lets the notice drop, so
  // the count stays at 1.
  on->gameObject().SendJointBreak(1);
  EXPECT_EQ(on->breaks.size(), 1u);
}

// Writes down where in the frame each system moment falls.
class OrderSystem : public EngineSystem {
 public:
  explicit OrderSystem(EventLog& log) : log_(log) {}
  void OnFrameBegin() override { log_.Add("sys:OnFrameBegin"); }
  void FixedStep(float) override { log_.Add("sys:FixedStep"); }
  void Render() override { log_.Add("sys:Render"); }
  void OnFrameEnd() override { log_.Add("sys:OnFrameEnd"); }

 private:
  // Held by reference, so the log must outlive the host that owns this system.
  EventLog& log_;
};

TEST(SceneObjects, OneFrameRunsItsStepsInOrder) {
  EventLog log;
  engine::HeadlessHost host;
  host.SetFrameTime(0.01f);
  // A frame of 0.01 seconds with steps of 0.005 holds two fixed steps, hence the two FixedStep
  // entries below.
  host.engine().time().SetFixedDeltaTime(0.005f);
  host.engine().AddSystem<OrderSystem>(log);
  LoadTestScene(host, [&](Scene& s) {
    // The tag makes this the main camera's object, which is where OnPostRender is delivered.
    Probe& p = s.CreateObject(ObjectDef{.name = "Camera", .tag = "MainCamera"}).AddComponent<Probe>("cam", log);
    // The endless loop waits once for each kind of moment per frame, so in the measured frame both
    // wake-ups are logged exactly once.
    p.onStart = [&](Probe& self) {
      self.StartCoroutine([](EventLog& l) -> Task {
        for (;;) {
          co_await WaitForNextFrame();
          l.Add("wait:Timed");
          co_await WaitForEndOfFrame();
          l.Add("wait:EndOfFrame");
        }
      }(log));
    };
  });
  // Takes the creation hooks and the start of the coroutine out of the way, so the frame measured
  // next is an ordinary one.
  host.RunFrame();
  log.Clear();
  host.engine().mainThread().Post([&] { log.Add("queue:Drain"); });
  host.RunFrame();
  // Posted work runs before Update, and timed waits resume after Update but before the fixed
  // steps. An end-of-frame wait resumes ahead of Render, so what such a coroutine changes can
  // still be drawn in the same frame.
  EXPECT_THAT(log.events,
              ElementsAre("sys:OnFrameBegin", "queue:Drain", "cam:Update", "wait:Timed", "sys:FixedStep",
                          "sys:FixedStep", "wait:EndOfFrame", "sys:Render", "cam:OnPostRender", "sys:OnFrameEnd"));
}

TEST(SceneObjects, MainThreadQueueRunsWorkPostedFromAnotherThreadAndWhatItPostsInTheSameFrame) {
  engine::HeadlessHost host;
  std::vector<int> ran;
  std::thread other([&] {
    host.engine().mainThread().Post([&] {
      ran.push_back(1);
      // Posted while the queue is being worked off. It must run in this same pass and not a frame
      // later.
      host.engine().mainThread().Post([&] { ran.push_back(2); });
    });
  });
  // Joining first makes it certain that the work has been posted and lets ran be read without a
  // race. It is still empty, as posting does not run anything on the other thread.
  other.join();
  EXPECT_TRUE(ran.empty());
  host.RunFrame();
  EXPECT_THAT(ran, ElementsAre(1, 2));
}

struct TransformCase {
  const char* what;
  Vec3 parentPos;
  Vec3 parentEuler;
  Vec3 parentScale;
  // Where the child is to stand in world space, whatever its parent's transform.
  Vec3 worldTarget;
};

TEST(SceneObjects, SetPositionKeepsTheObjectUnderItsParent) {
  // SetPosition must undo the parent's transform. In the plain row the local position becomes (4,
  // 3, 2); in the scaled row (1, 1, 1) is divided by the scale, giving (0.5, 0.25, 2); in the
  // rotated row (2, -1, -1) from the parent is turned back to (1, -1, 2).
  const TransformCase cases[] = {
      {"plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {5, 5, 5}},
      {"rotated", {0, 1, 0}, {0, 90, 0}, {1, 1, 1}, {2, 0, -1}},
      {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 4, 0.5f}, {1, 1, 1}},
      {"all", {-3, 2, 7}, {30, 45, 60}, {2, 2, 2}, {0.5f, -4, 9}},
  };
  engine::HeadlessHost host;
  LoadTestScene(host, [&](Scene& s) {
    for (const TransformCase& c : cases) {
      SCOPED_TRACE(c.what);
      GameObject& parent = s.CreateObject(ObjectDef{
          .name = "P", .position = c.parentPos, .rotation = Quat::Euler(c.parentEuler), .scale = c.parentScale});
      GameObject& child = s.CreateObject("C", &parent.transform());
      child.transform().SetPosition(c.worldTarget);
      EXPECT_EQ(child.transform().parent(), &parent.transform());
      Vec3 p = child.transform().position();
      EXPECT_NEAR(p.x, c.worldTarget.x, 1e-4f);
      EXPECT_NEAR(p.y, c.worldTarget.y, 1e-4f);
      EXPECT_NEAR(p.z, c.worldTarget.z, 1e-4f);
      // Reparenting with the world kept, and back to the top.
      Quat before = child.transform().rotation();
      child.transform().SetParent(nullptr);
      // At the top level local and world space are the same, so the local position must now equal
      // the world target.
      EXPECT_LT(Distance(child.transform().localPosition(), c.worldTarget), 1e-4f);
      EXPECT_LT(Angle(child.transform().rotation(), before), 0.05f);
    }
  });
  host.RunFrame();
}

TEST(SceneObjects, EulerAnglesComeBackAsTheyWentIn) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 0, 315}, {80, 100, 5}, {359, 1, 180}};
  for (Vec3 e : cases) {
    Vec3 back = EulerAngles(Quat::Euler(e));
    // Compares the turns and not the numbers, because different triples can describe the same
    // turn; -90 and 270 degrees about y are one example.
    EXPECT_LT(Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // A quarter turn about y takes forward (0,0,1) to right (1,0,0).
  Vec3 r = Quat::Euler(0, 90, 0) * Vec3{0, 0, 1};
  EXPECT_NEAR(r.x, 1, 1e-6f);
  EXPECT_NEAR(r.z, 0, 1e-6f);
  // Here the number itself is checked, since this simple turn should read back as 90.
  EXPECT_NEAR(EulerAngles(Quat::Euler(0, 90, 0)).y, 90, 1e-3f);
}

TEST(SceneObjects, ParentingIntoOwnSubtreeIsAProgrammingError) {
  engine::HeadlessHost host;
  LoadTestScene(host, [](Scene& s) {
    GameObject& a = s.CreateObject("A");
    GameObject& b = s.CreateObject("B", &a.transform());
    // A is already B's parent, so this would close a loop that no walk up or down the tree could
    // leave. An object under itself is the shortest such loop and is refused too.
    EXPECT_THROW(a.transform().SetParent(&b.transform()), std::logic_error);
    EXPECT_THROW(a.transform().SetParent(&a.transform()), std::logic_error);
  });
  host.RunFrame();
}

}  // namespace
}  // namespace crux::testing
