#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "LogCapture.h"
#include "climber/RagdollDef.h"
#include "climb/ClimberBody.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "locale/TextResource.h"

namespace crux {
namespace {

using nlohmann::json;

json ContentJson() {
  const std::optional<std::string> text = ReadTextResource("ragdoll");
  EXPECT_TRUE(text.has_value());
  return json::parse(text.value_or("{}"));
}

json& Named(json& list, const std::string& name) {
  for (json& item : list)
    if (item["name"] == name) return item;
  throw std::logic_error("no " + name + " in the content");
}

TEST(RagdollDef, ContentLoadsWithFifteenPartsAndTheDrivenHinges) {
  testing::LogCapture log;
  const std::optional<RagdollDef> def = LoadRagdollDef();
  ASSERT_TRUE(def.has_value());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(def->bodies.size(), 15u);
  EXPECT_EQ(def->joints.size(), 14u);
  ASSERT_NE(def->Body(BodyPart::Pelvis), nullptr);
  EXPECT_EQ(def->Body(BodyPart::Pelvis)->name, "Bip01 Pelvis");
  EXPECT_GT(def->groundKoeff, 0);
  EXPECT_EQ(def->constantForce.y, 50);  // the lift the climber gets back after leaving water
  float total = 0;
  for (const RagdollBody& b : def->bodies) total += b.mass;
  // A light body: the grip's break force and the lift are fixed, and a hand catching a hold in
  // flight only keeps its grip while the body it stops weighs a dozen kilograms or so; far lighter
  // and the 120 N lift in water would float it.
  EXPECT_GT(total, 10);
  EXPECT_LT(total, 16);
}

struct Broken {
  const char* what;
  std::function<void(json&)> damage;
  const char* logged;  // a piece of the log line
};
void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

class RagdollDefBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(RagdollDefBroken, FailsWithOneLogLine) {
  json doc = ContentJson();
  GetParam().damage(doc);
  testing::LogCapture log;
  EXPECT_FALSE(ParseRagdollDef(doc.dump(), "test.json").has_value());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("test.json"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(GetParam().logged), std::string::npos) << log.lines[0];
}

const Broken kBroken[] = {
    {"top level", [](json& d) { d = json::array(); }, "top level"},
    {"no bodies", [](json& d) { d.erase("bodies"); }, "no \"bodies\""},
    {"a part missing", [](json& d) { d["bodies"].erase(d["bodies"].begin() + 4); }, "LHand appears 0 times"},
    {"a part twice", [](json& d) { d["bodies"][4]["part"] = "RHand"; }, "RHand appears 2 times"},
    {"unknown part", [](json& d) { d["bodies"][4]["part"] = "Tail"; }, "\"Tail\" is not a body part"},
    {"zero mass", [](json& d) { d["bodies"][1]["mass"] = 0; }, "mass must be above 0"},
    {"mass as text", [](json& d) { d["bodies"][1]["mass"] = "15"; }, "mass is not a number"},
    {"huge number", [](json& d) { d["bodies"][1]["mass"] = 1e300; }, "out of range"},
    {"pelvis renamed",
     [](json& d) {
       d["bodies"][0]["name"] = "Hips";
       for (json& j : d["joints"])
         for (const char* k : {"body", "connected"})
           if (j[k] == "Bip01 Pelvis") j[k] = "Hips";
       d["constantForce"]["body"] = "Bip01 Spine";
     },
     "not \"Bip01 Pelvis\""},
    {"flat capsule", [](json& d) { d["bodies"][2]["collider"]["height"] = 0.01; }, "collider sizes"},
    {"odd collider", [](json& d) { d["bodies"][2]["collider"]["type"] = "cone"; }, "not box, capsule or sphere"},
    {"typo in a key", [](json& d) { d["bodies"][2]["dampnig"] = 1; }, "unknown key \"dampnig\""},
    {"hinge renamed", [](json& d) { Named(d["joints"], "leftSpringUp")["name"] = "leftThigh"; },
     "no hinge \"leftSpringUp\""},
    {"hinge on the wrong bone",
     [](json& d) {
       std::swap(Named(d["joints"], "leftSpringUp")["name"], Named(d["joints"], "leftSpringDown")["name"]);
     },
     "\"leftSpringUp\" must be a sprung hinge from LThing to Pelvis"},
    {"spring off", [](json& d) { Named(d["joints"], "rightSpringHand")["useSpring"] = false; }, "rightSpringHand"},
    {"joint to nowhere", [](json& d) { Named(d["joints"], "neck")["connected"] = "Bip01 Tail"; }, "does not join"},
    {"a loop",
     [](json& d) {
       json& spine = Named(d["joints"], "spine");
       spine["connected"] = "Bip01 Head";
     },
     "is not joined to the pelvis"},
    {"a part hanging twice",
     [](json& d) {
       json extra = Named(d["joints"], "neck");
       extra["name"] = "neck2";
       d["joints"].push_back(extra);
     },
     "hangs from two joints"},
    {"start outside limits", [](json& d) { Named(d["joints"], "leftSpringHand")["startAngle"] = 175; }, "start angle"},
    {"axis off z", [](json& d) { Named(d["joints"], "neck")["axisZ"] = 0; }, "axisZ must be 1 or -1"},
    {"limits reversed",
     [](json& d) {
       Named(d["joints"], "neck")["limits"] = {30, -30};
     },
     "limits must be"},
    // The hand weighs about 0.1 kg in the light body; a hundredth of that is far past 10:1 against
    // the forearm.
    {"masses too far apart", [](json& d) { d["bodies"][4]["mass"] = 0.001; }, "differ over 10:1"},
    {"force on nothing", [](json& d) { d["constantForce"]["body"] = "Bip01 Tail"; }, "constantForce.body"},
    {"freeze axis typo", [](json& d) { d["freeze"] = {"positionW"}; }, "not an axis"},
    {"no jump strength", [](json& d) { d.erase("groundKoeff"); }, "no \"groundKoeff\""},
    // Beyond int: nothing may keep only the low bits (4294967304 is 8 in 32 of them).
    {"layer past int", [](json& d) { d["layer"] = 4294967304LL; }, "layer is 4294967304, out of range"},
    {"layer past int64", [](json& d) { d["layer"] = 18446744073709551615ULL; }, "layer is 18446744073709551615"},
    {"layer below int", [](json& d) { d["layer"] = -2147483649LL; }, "layer is -2147483649"},
};

INSTANTIATE_TEST_SUITE_P(Table, RagdollDefBroken, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Broken>& p) {
                           std::string name = p.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(RagdollDef, TextThatIsNotJsonFailsCleanly) {
  testing::LogCapture log;
  EXPECT_FALSE(ParseRagdollDef("{\"bodies\": [", "cut.json").has_value());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("not valid JSON"), std::string::npos);
}

// The start pose bends the bind pose by each joint's start angle; a built ragdoll must then read
// those angles back from its hinges, which pins both the pose maths and the hinges' sign.
TEST(RagdollDef, BuiltHingesReadTheirStartAngles) {
  const std::optional<RagdollDef> def = LoadRagdollDef();
  ASSERT_TRUE(def.has_value());
  engine::HeadlessHost host;
  host.engine().AddSystem<engine::PhysicsSystem>();
  ClimberBody body;
  host.engine().scenes().Register("Ragdoll", [&](Scene& s) { body = BuildClimberBody(s, *def, {.position = {2, 3, 0}}); });
  host.engine().scenes().LoadScene("Ragdoll");
  host.RunFrame(0);  // alive, not a step on
  EXPECT_EQ(host.engine().FindObjectsOfType<Rigidbody>().size(), 15u);
  for (const RagdollJoint& j : def->joints) {
    if (j.kind != RagdollJoint::Kind::Hinge) continue;
    HingeJoint* hinge = body.Joint(j.name);
    ASSERT_NE(hinge, nullptr) << j.name;
    EXPECT_NEAR(hinge->angle(), j.startAngle, 0.05f) << j.name;
  }
  for (int h = 0; h < kSpringHingeCount; ++h) {
    const RagdollJoint* j = def->Joint(SpringHingeName(static_cast<SpringHinge>(h)));
    ASSERT_NE(j, nullptr);
    HingeJoint* hinge = body.Spring(static_cast<SpringHinge>(h));
    ASSERT_NE(hinge, nullptr);
    EXPECT_TRUE(hinge->useSpring());
    EXPECT_EQ(hinge->spring().spring, j->spring.spring) << j->name;
  }
  // The raised arms put the left hand up and out to the left of the shoulder.
  const Vec3 hand = body.Body(BodyPart::LHand)->position();
  const Vec3 shoulder = body.Body(BodyPart::LUpperArm)->position();
  EXPECT_GT(hand.y, shoulder.y + 0.3f);
  EXPECT_LT(hand.x, shoulder.x);
  EXPECT_EQ(body.Body(BodyPart::Pelvis)->constraints(), std::uint8_t{kFreezeAll});
  EXPECT_EQ(body.Body(BodyPart::Spine)->constraints(), def->freeze);
}

}  // namespace
}  // namespace crux
