#pragma once
// A mesh whose vertices follow bones: the climber's body drawn over the ragdoll. Bone i of the
// mesh (its bind pose i, the bone index in its weights) follows the transform bones[i].

#include <vector>

#include "platform/Renderer.h"

namespace crux {

class SkinnedMeshRenderer : public Renderer {
 public:
  gfx::MeshRef sharedMesh;
  gfx::MaterialRef material;
  std::vector<Ref<Transform>> bones;

  void VisitRefs(RefVisitor& v) override { v(bones); }
  void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<SkinnedMeshRenderer>(*this); }

 private:
  std::vector<gfx::Mat4> boneMatrices_;
};

}  // namespace crux
