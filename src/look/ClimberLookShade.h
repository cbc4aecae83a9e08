#pragma once
// The climber's shade on the wall: the dressed body drawn again as a faint dark silhouette,
// moved down and right away from the sun as the holds' shade is, over the wall and under the
// holds. Without it the climber reads as pasted over the rock, the only thing there that the
// light does not touch.

#include <vector>

#include "common/Vec3.h"
#include "platform/Material.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"
#include "platform/SkinnedMeshRenderer.h"

namespace crux {

class ClimberShade : public Renderer {
 public:
  Ref<SkinnedMeshRenderer> body;  // whose mesh and bones the shade follows, however it is dressed
  Vec3 offset{0.2f, -0.28f, 0};
  float strength = 0.24f;

  void VisitRefs(RefVisitor& v) override { v(body); }
  void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ClimberShade>(*this); }

 private:
  gfx::MaterialRef material_;
  std::vector<gfx::Mat4> bones_;
};

// Gives the skin's object (in a scene) its shade, once.
void AddClimberShade(SkinnedMeshRenderer& skin);

}  // namespace crux
