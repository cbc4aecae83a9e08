#pragma once
// Which bone a hard strike on each of the climber's body parts puts at risk: an arm's strike
// can crack that hand's bone, a leg's that foot's. The parts themselves (BodyPart, with their
// names) come with the ragdoll's content types.

#include <cstdint>

#include "climber/RagdollDef.h"

namespace crux {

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

}  // namespace crux
