#pragma once
// The dressed body drawn again, following its mesh and bones however it is dressed:
// - its shade on the wall: a faint dark silhouette, moved down and right away from the sun as the
//   holds' shade is, over the wall and under the holds. Without it the climber reads as pasted
//   over the rock, the only thing there that the light does not touch;
// - its outline: a faint pale edge just behind the body, for the dark looks, which would vanish
//   in a dark chimney. Whatever stands in front of the climber hides it as it hides the body.

#include <span>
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

// The look's outline strength, 0..1, kept on its material; 0 or none draws no outline.
inline constexpr const char* kOutlineStrength = "_OutlineStrength";

class ClimberOutline : public Renderer {
 public:
  Ref<SkinnedMeshRenderer> body;  // whose look's material says how strong its outline is
  float width = 0.03f;    // metres the edge stands out past the silhouette
  float behind = 0.25f;   // metres behind the body, so the body itself covers the copies' middle
  gfx::Color colour{1.0f, 0.96f, 0.88f, 1};

  void VisitRefs(RefVisitor& v) override { v(body); }
  void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ClimberOutline>(*this); }

 private:
  gfx::MaterialRef material_;
  std::vector<std::vector<gfx::Mat4>> bones_;  // one set a copy
};

// Gives the skin's object (in a scene) its shade and its outline, once each.
void AddClimberShade(SkinnedMeshRenderer& skin);

}  // namespace crux
