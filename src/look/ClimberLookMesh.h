#pragma once
// A climber's look as a skinned body over the ragdoll: one smooth body whose limbs end in round
// joints centred on the hinges, so it stays whole at any bend, with hair, face, hands, shoes,
// harness and pack. Bone i of every mesh is body part i (BodyPart order), bound in the ragdoll's
// bind pose; a SkinnedMeshRenderer whose bones are the parts' transforms draws it where the
// bodies are.

#include <span>
#include <vector>

#include "climber/RagdollDef.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Shader.h"
#include "look/ClimberLook.h"

namespace crux {

class SkinnedMeshRenderer;

// Needs a validated definition.
gfx::Mesh BuildClimberLookMesh(const RagdollDef& def, const ClimberLook& look);
// Lit, taking its colours from the mesh. `lit` may be none in runs that render nothing.
gfx::MaterialRef BuildClimberLookMaterial(const ClimberLook& look, gfx::ShaderId lit);

// One mesh and one material per climber id, as the controller's set-up indexes them.
struct ClimberSkins {
  std::vector<gfx::MeshRef> skinMeshs;
  std::vector<gfx::MaterialRef> skinMats;
};
// Every look's mesh and material, in look order. With `wearable`, only those looks get a mesh and
// the others none: a climb dresses one climber, and each mesh is most of a megabyte.
ClimberSkins BuildClimberSkins(const RagdollDef& def, std::span<const ClimberLook> looks, gfx::ShaderId lit,
                               std::span<const int> wearable = {});

// Set-up's dressing: the skin takes climber `peopleID`'s mesh and material. An id without a look
// (a damaged record) or without a mesh keeps what the skin has, with a log line.
void DressClimber(SkinnedMeshRenderer& skin, const ClimberSkins& skins, int peopleID);

// Each part's transform (BodyPart order) for body poses in the definition's order, e.g. StartPose.
std::vector<gfx::Mat4> PartMatrices(const RagdollDef& def, std::span<const RagdollPose> poses);
// The skinned draw's matrices: part transform times bind pose.
std::vector<gfx::Mat4> SkinMatricesFor(const gfx::Mesh& mesh, std::span<const gfx::Mat4> parts);

}  // namespace crux
