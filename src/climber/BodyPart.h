#pragma once
// The fifteen body parts of the climber's ragdoll, numbered as the hit rules number them. A hard
// strike on an arm can crack that hand's bone, on a leg that foot's bone.

#include <cstdint>

namespace crux {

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
  LThing,  // the thighs keep the spelling of the save data and scenes
  LCalf,
  LFoot,
  RThing,
  RCalf,
  RFoot,
};
inline constexpr int kBodyPartCount = 15;

// The bone a hard strike on a part puts at risk.
enum class BoneAtRisk : std::uint8_t { None, LeftHand, RightHand, LeftFoot, RightFoot };

constexpr BoneAtRisk BoneAtRiskOf(BodyPart part) {
  switch (part) {
    case BodyPart::LUpperArm:
    case BodyPart::LForeArm:
    case BodyPart::LHand:
      return BoneAtRisk::LeftHand;
    case BodyPart::RUpperArm:
    case BodyPart::RForeArm:
    case BodyPart::RHand:
      return BoneAtRisk::RightHand;
    case BodyPart::LThing:
    case BodyPart::LCalf:
    case BodyPart::LFoot:
      return BoneAtRisk::LeftFoot;
    case BodyPart::RThing:
    case BodyPart::RCalf:
    case BodyPart::RFoot:
      return BoneAtRisk::RightFoot;
    default:
      return BoneAtRisk::None;
  }
}

// "Pelvis", "LThing", ... as the scenes and the climb log name them; "?" outside the range.
const char* BodyPartText(BodyPart part);

}  // namespace crux
