#pragma once
// Meshes made from numbers: a rock face to climb, capsules, and a fifteen-part climber body
// skinned to one bone per part. The showcase scene and the benchmarks build their frames from
// these until the game's own rock and climber assets take over.

#include <cstdint>
#include <span>
#include <vector>

#include "common/Quat.h"
#include "common/Vec3.h"
#include "platform/Image.h"
#include "climber/RagdollDef.h"
#include "platform/Mesh.h"

namespace crux::procedural {

struct RockFaceDef {
  float width = 6;
  float height = 12;
  int columns = 50;  // quads across; 50 x 50 makes 5000 triangles
  int rows = 50;
  float relief = 0.45f;  // how far bumps stand out towards the camera (-z)
  std::uint32_t seed = 1;
  crux::gfx::Color light{0.74f, 0.62f, 0.50f, 1};  // sunlit sandstone
  crux::gfx::Color dark{0.40f, 0.35f, 0.33f, 1};   // crevices and grey bands
};

// A wall in the z = 0 plane from x = -width/2 to width/2 and y = 0 to height, its relief
// towards -z, vertex-coloured, with smooth normals and uvs in world units.
crux::gfx::Mesh BuildRockFace(const RockFaceDef& def);

// A capsule along y, centred on the origin: two half spheres of `radius` joined by a cylinder
// of length 2 * halfLength.
crux::gfx::Mesh BuildCapsule(float radius, float halfLength, int segments, int rings, crux::gfx::Color color);

struct ClimberLook {
  crux::gfx::Color skin{0.93f, 0.73f, 0.58f, 1};
  crux::gfx::Color shirt{0.86f, 0.24f, 0.18f, 1};
  crux::gfx::Color trousers{0.20f, 0.27f, 0.42f, 1};
  crux::gfx::Color shoes{0.16f, 0.14f, 0.13f, 1};
  crux::gfx::Color helmet{0.98f, 0.78f, 0.15f, 1};
};

// Fifteen parts in the order of the ragdoll's body parts: pelvis, spine, left upper arm,
// forearm, hand, right upper arm, forearm, hand, head, left thigh, calf, foot, right thigh,
// calf, foot. Vertex i of part p follows bone p alone.
struct PartPose {
  crux::Vec3 position;
  crux::Quat rotation;
};
struct ClimberBody {
  crux::gfx::Mesh mesh;                   // skinned, with bind poses
  std::vector<crux::gfx::Mat4> restPose;  // each part's transform in the bind pose
  std::vector<PartPose> restParts;        // the same, for bones that are objects' transforms
};
ClimberBody BuildClimberBody(const ClimberLook& look = {});

// A seamless grey grain for rock, to multiply over its vertex colours.
crux::gfx::Image BuildRockTexture(int size, std::uint32_t seed);

// The matrices a skinned draw takes: each part's current transform times its bind pose.
void SkinMatrices(std::span<const crux::gfx::Mat4> partToWorld, std::span<const crux::gfx::Mat4> bindposes,
                  std::vector<crux::gfx::Mat4>& out);

}  // namespace crux::procedural
