/*
 * Turns the ragdoll's JSON text into a checked definition and works out where its bodies stand at
 * the start. LoadRagdollDef fetches the text and ParseRagdollDef runs two stages: ReadDef fills
 * the structures, and ValidateRagdollDef then checks that they form one tree hanging from the
 * pelvis. Both stages collect problems instead of stopping at the first, and a single problem
 * rejects the whole definition with one log line. StartPose expects a definition that passed, and
 * walks the tree from the pelvis outwards, adding up joint angles.
 */
#include "climber/RagdollDef.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "common/JsonFields.h"
#include "common/Math.h"
#include "locale/TextResource.h"
#include "platform/Log.h"

namespace crux {
namespace {

using nlohmann::json;

// Indexed by the value of BodyPart, so the order must match the enum: BodyPartName and
// BodyPartFromName cast between the two without a table.
constexpr std::array<std::string_view, kBodyPartCount> kPartNames = {
    "Pelvis", "Spine",  "LUpperArm", "LForeArm", "LHand",  "RUpperArm", "RForeArm", "RHand",
    "Head",   "LThing", "LCalf",     "LFoot",    "RThing", "RCalf",     "RFoot"};

// Shares its index with kHingePlaces and SpringHinge; reordering one without the others would
// check hinges against the wrong limbs.
constexpr std::array<std::string_view, kSpringHingeCount> kHingeNames = {
    "leftSpringUp",   "leftSpringDown",  "rightSpringUp",      "rightSpringDown",
    "leftSpringHand", "rightSpringHand", "leftSpringForehand", "rightSpringForehand"};

// Which part each driven hinge moves and which part it hangs from.
struct HingePlace {
  BodyPart body, connected;
};
// Row 6, for example, says that leftSpringForehand moves LForeArm and hangs from LUpperArm.
constexpr std::array<HingePlace, kSpringHingeCount> kHingePlaces = {{
    {BodyPart::LThing, BodyPart::Pelvis},
    {BodyPart::LCalf, BodyPart::LThing},
    {BodyPart::RThing, BodyPart::Pelvis},
    {BodyPart::RCalf, BodyPart::RThing},
    {BodyPart::LUpperArm, BodyPart::Spine},
    {BodyPart::RUpperArm, BodyPart::Spine},
    {BodyPart::LForeArm, BodyPart::LUpperArm},
    {BodyPart::RForeArm, BodyPart::RUpperArm},
}};

constexpr std::string_view kPelvisName = "Bip01 Pelvis";
// Heavier neighbours than this make the joint solver soft.
constexpr float kMaxNeighbourMassRatio = 10;
// The log line names this many problems and still gives the full count.
constexpr std::size_t kProblemsShown = 3;

const std::pair<std::string_view, std::uint8_t> kFreezeNames[] = {
    {"positionX", kFreezePositionX}, {"positionY", kFreezePositionY}, {"positionZ", kFreezePositionZ},
    {"rotationX", kFreezeRotationX}, {"rotationY", kFreezeRotationY}, {"rotationZ", kFreezeRotationZ},
};

class Reader : public JsonFields {
 public:
  using JsonFields::JsonFields;

  // A missing key leaves the mask as it was, whereas an empty array sets it to 0 and so frees
  // every axis. The new mask is stored only after all names were recognised, so a bad entry
  // changes nothing.
  void Freeze(const char* key, std::uint8_t& out) {
    const json* v = Field(key, false);
    if (!v) return;
    if (!v->is_array()) return Problem("." + std::string(key) + " is not an array of axis names");
    std::uint8_t mask = 0;
    for (const json& name : *v) {
      // An entry that is not a string takes the same end marker as an unknown name, so one test
      // below catches both.
      const auto* hit = name.is_string()
                            ? std::find_if(std::begin(kFreezeNames), std::end(kFreezeNames),
                                           [&](const auto& f) { return f.first == name.get<std::string>(); })
                            : std::end(kFreezeNames);
      if (hit == std::end(kFreezeNames))
        return Problem("." + std::string(key) + " holds " + name.dump() + ", not an axis");
      // Combining with OR makes a repeated name harmless.
      mask |= hit->second;
    }
    out = mask;
  }
};

// The type is read first because it decides which sizes are required: half extents for a box,
// radius and height for a capsule, radius alone for a sphere.
void ReadCollider(const json& value, const std::string& where, RagdollCollider& out,
                  std::vector<std::string>& problems) {
  if (!value.is_object()) return problems.push_back(where + " is not an object");
  Reader r(value, where, problems);
  std::string type;
  r.String("type", type, true);
  if (type == "box") {
    out.kind = RagdollCollider::Kind::Box;
    r.Vector("halfExtents", out.halfExtents, true);
  } else if (type == "capsule") {
    out.kind = RagdollCollider::Kind::Capsule;
    r.Number("radius", out.radius, true);
    r.Number("height", out.height, true);
  } else if (type == "sphere") {
    out.kind = RagdollCollider::Kind::Sphere;
    r.Number("radius", out.radius, true);
  } else if (!type.empty()) {
    r.Problem(".type \"" + type + "\" is not box, capsule or sphere");
  }
  r.RejectUnknown();
}

// Fields marked true must be present; the others may be left out. The place text, such as
// bodies[2], goes in front of the problems so that the content's author can find the entry.
void ReadBody(const json& value, const std::string& where, RagdollBody& out, std::vector<std::string>& problems) {
  if (!value.is_object()) return problems.push_back(where + " is not an object");
  Reader r(value, where, problems);
  r.String("name", out.name, true);
  std::string part;
  r.String("part", part, true);
  if (!part.empty()) {
    if (auto p = BodyPartFromName(part))
      out.part = *p;
    else
      r.Problem(".part \"" + part + "\" is not a body part");
  }
  r.Number("mass", out.mass, true);
  r.Vector("position", out.position, true);
  r.Number("angle", out.angle);
  // The collider gets its own reader and a longer place text, such as bodies[2].collider, while
  // its problems go into the same list.
  if (const json* c = r.Field("collider", true)) ReadCollider(*c, where + ".collider", out.collider, problems);
  r.Number("linearDamping", out.linearDamping);
  r.Number("angularDamping", out.angularDamping);
  r.Number("friction", out.friction);
  r.Bool("continuousCollision", out.continuousCollision);
  r.RejectUnknown();
}

void ReadJoint(const json& value, const std::string& where, RagdollJoint& out, std::vector<std::string>& problems) {
  if (!value.is_object()) return problems.push_back(where + " is not an object");
  Reader r(value, where, problems);
  r.String("name", out.name, true);
  // A joint without a kind is a hinge, so just the fixed ones have to say so.
  std::string kind = "hinge";
  r.String("kind", kind);
  if (kind == "fixed")
    out.kind = RagdollJoint::Kind::Fixed;
  else if (kind != "hinge")
    r.Problem(".kind \"" + kind + "\" is not hinge or fixed");
  r.String("body", out.body, true);
  r.String("connected", out.connected, true);
  r.Vector("anchor", out.anchor, true);
  r.Number("axisZ", out.axisZ);
  r.Bool("useSpring", out.useSpring);
  if (const json* s = r.Field("spring", false)) {
    if (!s->is_object()) {
      r.Problem(".spring is not an object");
    } else {
      Reader sr(*s, where + ".spring", problems);
      sr.Number("spring", out.spring.spring, true);
      sr.Number("damper", out.spring.damper, true);
      sr.Number("targetPosition", out.spring.targetPosition, true);
      sr.RejectUnknown();
    }
  }
  r.Bool("useLimits", out.useLimits);
  if (const json* l = r.Field("limits", false)) {
    // The size is tested before the two elements are touched, since indexing past the end of a
    // const array is undefined.
    if (!l->is_array() || l->size() != 2 || !(*l)[0].is_number() || !(*l)[1].is_number()) {
      r.Problem(".limits is not [min, max]");
    } else {
      out.limitMin = (*l)[0].get<float>();
      out.limitMax = (*l)[1].get<float>();
    }
  }
  // A hinge starts where its spring aims unless the content says otherwise.
  out.startAngle = out.useSpring ? out.spring.targetPosition : 0;
  r.Number("startAngle", out.startAngle);
  r.RejectUnknown();
}

// Reads shape and types only; whether names match and numbers make sense is left to
// ValidateRagdollDef.
std::vector<std::string> ReadDef(const json& doc, RagdollDef& def) {
  std::vector<std::string> problems;
  if (!doc.is_object()) return {"the top level is not an object"};
  Reader r(doc, "", problems);
  r.Int("layer", def.layer);
  r.Freeze("freeze", def.freeze);
  r.Freeze("pelvisFreeze", def.pelvisFreeze);
  r.Number("groundKoeff", def.groundKoeff, true);
  if (const json* f = r.Field("constantForce", true)) {
    if (!f->is_object()) {
      r.Problem("constantForce is not an object");
    } else {
      Reader fr(*f, "constantForce", problems);
      fr.String("body", def.constantForceBody, true);
      fr.Vector("force", def.constantForce, true);
      fr.RejectUnknown();
    }
  }
  // Reads one array of objects, with the element reader passed in so that bodies and joints share
  // the same checks.
  const auto list = [&](const char* key, auto& out, auto read) {
    const json* v = r.Field(key, true);
    if (!v) return;
    if (!v->is_array()) return r.Problem(std::string(key) + " is not an array");
    // Sized before reading, so an unreadable element keeps its slot and the indexes in the
    // messages match the content.
    out.resize(v->size());
    for (std::size_t i = 0; i < v->size(); ++i)
      read((*v)[i], std::string(key) + "[" + std::to_string(i) + "]", out[i], problems);
  };
  list("bodies", def.bodies, ReadBody);
  list("joints", def.joints, ReadJoint);
  // Comes last, after every known key of the top level has been asked for.
  r.RejectUnknown();
  return problems;
}

// With five problems the line says 5, spells out the first three and ends in dots.
void Report(std::string_view source, const std::vector<std::string>& problems) {
  std::string line = "ragdoll " + std::string(source) + ": " + std::to_string(problems.size()) +
                     (problems.size() == 1 ? " problem" : " problems") + ", not used: ";
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    if (i > 0) line += "; ";
    line += problems[i];
  }
  if (problems.size() > kProblemsShown) line += "; ...";
  log::Error(line);
}

// Counter-clockwise, with the angle in radians: (1, 0) turned by a quarter becomes (0, 1). z
// passes through unchanged.
Vec3 RotateZ(Vec3 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

// The comparison turns away NaN as well as zero and negatives; isfinite turns away infinity.
bool Positive(float v) { return v > 0 && std::isfinite(v); }

}  // namespace

// The cast is not range-checked, so the value must be a real body part.
std::string_view BodyPartName(BodyPart part) { return kPartNames[static_cast<std::size_t>(part)]; }

// The match is exact, including case; an unknown name gives an empty result, which ReadBody turns
// into a problem.
std::optional<BodyPart> BodyPartFromName(std::string_view name) {
  for (std::size_t i = 0; i < kPartNames.size(); ++i)
    if (kPartNames[i] == name) return static_cast<BodyPart>(i);
  return std::nullopt;
}

std::string_view SpringHingeName(SpringHinge hinge) { return kHingeNames[static_cast<std::size_t>(hinge)]; }

// Gives the first match or null. The pointer leads into the bodies vector, so changing that vector
// ends its use.
const RagdollBody* RagdollDef::Body(std::string_view name) const {
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](const RagdollBody& b) { return b.name == name; });
  return it == bodies.end() ? nullptr : &*it;
}

const RagdollBody* RagdollDef::Body(BodyPart part) const {
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](const RagdollBody& b) { return b.part == part; });
  return it == bodies.end() ? nullptr : &*it;
}

const RagdollJoint* RagdollDef::Joint(std::string_view name) const {
  auto it = std::find_if(joints.begin(), joints.end(), [&](const RagdollJoint& j) { return j.name == name; });
  return it == joints.end() ? nullptr : &*it;
}

// An empty result means the definition is usable. The checks go on after a failure, so null
// lookups and repeated names must be expected throughout.
std::vector<std::string> ValidateRagdollDef(const RagdollDef& def) {
  std::vector<std::string> problems;
  const auto add = [&](std::string p) { problems.push_back(std::move(p)); };

  if (def.layer < 0 || def.layer > 31) add("layer " + std::to_string(def.layer) + " is not 0..31");
  // The negated comparison also catches NaN, which would pass a plain test for below zero.
  if (!(def.groundKoeff >= 0) || !std::isfinite(def.groundKoeff)) add("groundKoeff is negative");
  if (!def.Body(def.constantForceBody)) add("constantForce.body \"" + def.constantForceBody + "\" is no body");

  // Bodies: each part once, sane shapes and numbers.
  std::array<int, kBodyPartCount> partCount{};
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < def.bodies.size(); ++i) {
    const RagdollBody& b = def.bodies[i];
    const std::string at = "body \"" + b.name + "\"";
    if (b.name.empty()) add("bodies[" + std::to_string(i) + "] has no name");
    if (!names.insert(b.name).second) add(at + " is named twice");
    ++partCount[static_cast<std::size_t>(b.part)];
    if (!Positive(b.mass)) add(at + ": mass must be above 0");
    const RagdollCollider& c = b.collider;
    // A capsule's height is its full length with both round ends, so it cannot be less than twice
    // the radius: with radius 0.1 a height of 0.2 passes and 0.15 fails.
    const bool shapeOk = c.kind == RagdollCollider::Kind::Box
                             ? Positive(c.halfExtents.x) && Positive(c.halfExtents.y) && Positive(c.halfExtents.z)
                             : Positive(c.radius) && (c.kind == RagdollCollider::Kind::Sphere ||
                                                      (std::isfinite(c.height) && c.height >= 2 * c.radius));
    if (!shapeOk) add(at + ": collider sizes must be above 0 (a capsule at least as long as it is wide)");
    if (b.linearDamping < 0 || b.angularDamping < 0 || b.friction < 0) add(at + ": damping and friction must be >= 0");
  }
  for (int p = 0; p < kBodyPartCount; ++p) {
    // Catches missing parts as well as doubled ones, because the count starts at 0 for every part.
    if (partCount[p] != 1)
      add("part " + std::string(kPartNames[p]) + " appears " + std::to_string(partCount[p]) + " times, not once");
  }
  if (const RagdollBody* pelvis = def.Body(BodyPart::Pelvis); pelvis && pelvis->name != kPelvisName)
    add("the pelvis is named \"" + pelvis->name + "\", not \"" + std::string(kPelvisName) + "\"");

  // Joints: one tree hanging from the pelvis.
  std::set<std::string, std::less<>> jointNames;
  // Maps a body's name to the body it hangs from. One entry per child is what makes the joints a
  // tree that can be walked upwards.
  std::map<std::string, std::string, std::less<>> parentOf;
  for (const RagdollJoint& j : def.joints) {
    const std::string at = "joint \"" + j.name + "\"";
    if (!jointNames.insert(j.name).second) add(at + " is named twice");
    const RagdollBody* body = def.Body(j.body);
    const RagdollBody* connected = def.Body(j.connected);
    if (!body || !connected || body == connected) {
      add(at + " does not join two different bodies");
      // The checks below follow both body pointers, so a joint with a bad end must stop here.
      continue;
    }
    // emplace keeps the first parent when a second one is offered, so the walk below still has one
    // definite path.
    if (!parentOf.emplace(j.body, j.connected).second) add(at + ": \"" + j.body + "\" hangs from two joints");
    const float heavier = std::max(body->mass, connected->mass), lighter = std::min(body->mass, connected->mass);
    // Masses of 10 and 1 pass, 12 and 1 do not. A lighter mass of zero or less is skipped here, as
    // the body check has already reported it.
    if (lighter > 0 && heavier > kMaxNeighbourMassRatio * lighter) add(at + ": the masses it joins differ over 10:1");
    // Axis, spring and limits have no meaning for a fixed joint.
    if (j.kind == RagdollJoint::Kind::Fixed) continue;
    if (j.axisZ != 1 && j.axisZ != -1) add(at + ": axisZ must be 1 or -1");
    if (j.spring.spring < 0 || j.spring.damper < 0) add(at + ": spring and damper must be >= 0");
    if (j.useLimits) {
      // The start angle is compared in the else branch, so that limits which are themselves wrong
      // do not cause a second message. NaN limits fail the negated comparison.
      if (!(j.limitMin <= j.limitMax) || j.limitMin < -180 || j.limitMax > 180)
        add(at + ": limits must be min <= max within -180..180");
      else if (j.startAngle < j.limitMin || j.startAngle > j.limitMax)
        add(at + ": its start angle lies outside its limits");
    }
  }
  for (const RagdollBody& b : def.bodies) {
    if (b.part == BodyPart::Pelvis) {
      if (parentOf.contains(b.name)) add("the pelvis must hang from nothing");
      continue;
    }
    // Walk up: a chain that does not end at the pelvis within 15 links is cut off or a loop.
    std::string at = b.name;
    int links = 0;
    // A sound chain stops at a body without a parent: a foot passes calf and thigh and reaches the
    // pelvis after 3 links. A loop has no such body, so the link count is what ends the walk.
    while (links <= kBodyPartCount) {
      auto it = parentOf.find(at);
      if (it == parentOf.end()) break;
      at = it->second;
      ++links;
    }
    // The walk may have stopped at a name in a loop or at a loose body; both show up as a top that
    // is not the pelvis.
    const RagdollBody* top = def.Body(at);
    if (!top || top->part != BodyPart::Pelvis) add("body \"" + b.name + "\" is not joined to the pelvis");
  }

  // The driven hinges, where the controller expects them.
  for (int h = 0; h < kSpringHingeCount; ++h) {
    const std::string name(kHingeNames[h]);
    const RagdollJoint* j = def.Joint(name);
    if (!j) {
      add("no hinge \"" + name + "\"");
      continue;
    }
    const RagdollBody* body = def.Body(j->body);
    const RagdollBody* connected = def.Body(j->connected);
    // The name alone is not enough: the controller drives these hinges by spring target, so each
    // must be sprung and sit between the two expected parts.
    if (j->kind != RagdollJoint::Kind::Hinge || !j->useSpring || !body || !connected ||
        body->part != kHingePlaces[h].body || connected->part != kHingePlaces[h].connected) {
      add("\"" + name + "\" must be a sprung hinge from " + std::string(BodyPartName(kHingePlaces[h].body)) + " to " +
          std::string(BodyPartName(kHingePlaces[h].connected)));
    }
  }
  return problems;
}

// Returns one pose per body in the order of def.bodies, with angles in radians. The content gives
// positions in the bind pose; the start angles of the hinges then bend the figure away from it. A
// body with no path to the pelvis would keep an empty pose.
std::vector<RagdollPose> StartPose(const RagdollDef& def, Vec3 origin) {
  std::vector<RagdollPose> poses(def.bodies.size());
  std::vector<float> turned(def.bodies.size(), 0);  // radians away from the bind pose
  std::vector<bool> placed(def.bodies.size(), false);
  // An unknown name yields the size of the list, which the range test in the loop rejects.
  const auto index = [&](std::string_view name) {
    return static_cast<std::size_t>(
        std::find_if(def.bodies.begin(), def.bodies.end(), [&](const RagdollBody& b) { return b.name == name; }) -
        def.bodies.begin());
  };
  for (std::size_t i = 0; i < def.bodies.size(); ++i) {
    if (def.bodies[i].part != BodyPart::Pelvis) continue;
    // The pelvis is the root: it moves by the origin and keeps its bind angle, so its turn stays
    // 0.
    poses[i] = {def.bodies[i].position + origin, def.bodies[i].angle * kDegToRad};
    placed[i] = true;
  }
  // Parents before children; a validated tree places every body within as many passes as it has
  // links.
  for (std::size_t pass = 0; pass < def.joints.size(); ++pass) {
    for (const RagdollJoint& j : def.joints) {
      const std::size_t c = index(j.body), p = index(j.connected);
      // Waits until the parent is placed, so the order of joints in the content does not matter: a
      // chain of three listed from the tip inwards takes three passes.
      if (c >= poses.size() || p >= poses.size() || placed[c] || !placed[p]) continue;
      // Carries the anchor along with the parent. If the parent sits at (0, 2) and has turned by
      // 90 degrees, an anchor at (0, 1) lies 1 below it in the bind pose and ends up at (1, 2).
      const Vec3 anchor = poses[p].position + RotateZ(j.anchor - def.bodies[p].position, turned[p]);
      // The hinge's angle grows counter-clockwise about its own axis, which may point along -z.
      const float turn = j.kind == RagdollJoint::Kind::Hinge ? j.axisZ * j.startAngle * kDegToRad : 0;
      // Turns add up along the chain: a thigh turned by 30 and a knee by -50 leave the calf at -20
      // degrees.
      turned[c] = turned[p] + turn;
      // The body swings about the moved anchor by the whole sum, not by its own joint's turn
      // alone. With the anchor now at (1, 2) and a sum of 90 degrees, a centre that hung 1 below
      // the anchor comes to (2, 2).
      poses[c] = {anchor + RotateZ(def.bodies[c].position - j.anchor, turned[c]),
                  def.bodies[c].angle * kDegToRad + turned[c]};
      placed[c] = true;
    }
  }
  return poses;
}

// Gives either a definition that passed both stages or nothing; a half-read one is not handed out.
// The source text serves only to name the origin in the log.
std::optional<RagdollDef> ParseRagdollDef(std::string_view text, std::string_view source) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& error) {
    Report(source, {std::string("not valid JSON: ") + error.what()});
    return std::nullopt;
  }
  RagdollDef def;
  std::vector<std::string> problems = ReadDef(doc, def);
  // Validation waits for a clean read, since fields left at their defaults would raise further
  // problems that merely follow from the first.
  if (problems.empty()) problems = ValidateRagdollDef(def);
  if (!problems.empty()) {
    Report(source, problems);
    return std::nullopt;
  }
  return def;
}

std::optional<RagdollDef> LoadRagdollDef() {
  // Without the text the result is empty and nothing is logged at this point, unlike a text that
  // is present but wrong.
  const std::optional<std::string> text = ReadTextResource("ragdoll");
  if (!text) return std::nullopt;
  return ParseRagdollDef(*text, TextResourcePath("ragdoll"));
}

}  // namespace crux
