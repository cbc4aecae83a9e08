#pragma once
// The climber's ragdoll as content: fifteen bodies, the joints between them, the movement
// constraints, the constant lift and the jump strength, read from content/ragdoll.json.
//
// Body positions describe the bind pose: standing upright, arms hanging, every hinge at angle 0.
// Each joint's start angle then bends the bind pose into the pose the climb starts in, so the
// hinges measure their angles from the bind pose while the climber starts wherever the content
// puts it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec3.h"
#include "platform/PhysicsTypes.h"

namespace crux {

// The climber's body parts, in the order the hit rules number them.
enum class BodyPart : std::uint8_t {
  Pelvis,
  Spine,
  LUpperArm,
  LForeArm,
  LHand,
  RUpperArm,
  RForeArm,
  RHand,
  Head,
  LThing,
  LCalf,
  LFoot,
  RThing,
  RCalf,
  RFoot,
};
inline constexpr int kBodyPartCount = 15;
std::string_view BodyPartName(BodyPart part);
std::optional<BodyPart> BodyPartFromName(std::string_view name);

// The eight driven hinges, in the order the controller caches their springs.
enum class SpringHinge : std::uint8_t {
  LeftUp,
  LeftDown,
  RightUp,
  RightDown,
  LeftHand,
  RightHand,
  LeftForehand,
  RightForehand,
};
inline constexpr int kSpringHingeCount = 8;
// "leftSpringUp", ... as the controller's fields are named.
std::string_view SpringHingeName(SpringHinge hinge);

struct RagdollCollider {
  enum class Kind : std::uint8_t { Box, Capsule, Sphere };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.05f, 0.05f, 0.05f};  // box
  float radius = 0.05f;                   // capsule, sphere
  float height = 0.2f;                    // capsule, end to end along y
};

struct RagdollBody {
  std::string name;
  BodyPart part = BodyPart::Pelvis;
  float mass = 1;
  Vec3 position;    // bind pose, world
  float angle = 0;  // bind pose, degrees counter-clockwise about +z
  RagdollCollider collider;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  float friction = 0.6f;
  bool continuousCollision = false;
};

// The spring record of a hinge.
using RagdollSpring = JointSpring;

struct RagdollJoint {
  enum class Kind : std::uint8_t { Hinge, Fixed };
  std::string name;
  Kind kind = Kind::Hinge;
  std::string body;       // the child part
  std::string connected;  // the part it hangs from
  Vec3 anchor;            // bind pose, world
  float axisZ = 1;        // +1 or -1: the hinge turns about (0, 0, axisZ)
  bool useSpring = false;
  RagdollSpring spring;
  bool useLimits = false;
  float limitMin = 0, limitMax = 0;  // degrees
  float startAngle = 0;              // degrees from the bind pose, where the climb starts
};

struct RagdollDef {
  std::vector<RagdollBody> bodies;
  std::vector<RagdollJoint> joints;
  int layer = kClimberLayer;
  // On every part, for the whole climb: the 2.5D plane.
  std::uint8_t freeze = kFreezePositionZ | kFreezeRotationX | kFreezeRotationY;
  // On the pelvis until the first jump, replacing `freeze` there.
  std::uint8_t pelvisFreeze = kFreezeAll;
  std::string constantForceBody;
  Vec3 constantForce{0, 50, 0};
  float groundKoeff = 1;

  const RagdollBody* Body(std::string_view name) const;
  const RagdollBody* Body(BodyPart part) const;
  const RagdollJoint* Joint(std::string_view name) const;
};

// A body's pose in the plane: where its centre is and how far it is turned about +z.
struct RagdollPose {
  Vec3 position;
  float angle = 0;  // radians, counter-clockwise about +z
};

// Poses of def.bodies (same order) with every joint at its start angle, the pelvis where the bind
// pose puts it, shifted by `origin`. Needs a validated definition.
std::vector<RagdollPose> StartPose(const RagdollDef& def, Vec3 origin = {});

// Reads and checks a definition. On any problem: one log line naming the source and the first
// problems, and nothing.
std::optional<RagdollDef> ParseRagdollDef(std::string_view text, std::string_view source);
// The content's own: the text resource "ragdoll".
std::optional<RagdollDef> LoadRagdollDef();

// The problems of a definition (empty when it is sound): the fifteen parts once each, one tree of
// joints hanging from the pelvis, the eight spring hinges by name, sane numbers.
std::vector<std::string> ValidateRagdollDef(const RagdollDef& def);

}  // namespace crux
