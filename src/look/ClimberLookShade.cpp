#include "look/ClimberLookShade.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Rendering.h"

namespace crux {

void ClimberShade::AddDraws(gfx::DrawList& list, const gfx::Material&) {
  SkinnedMeshRenderer* skin = body.Get();
  if (!skin || !skin->sharedMesh || !skin->enabled()) return;
  if (!material_) {
    gfx::Graphics* graphics = GetGraphics(engine());
    if (!graphics) return;
    material_ = std::make_shared<gfx::Material>(graphics->FindShader("unlit"));
    material_->MakeTransparent();
    // Back faces culled, so the body's far side does not darken it twice.
    material_->cull = gfx::CullMode::Back;
    // Over the wall whatever its relief, before the holds, as the holds' own shade.
    material_->depthTest = false;
    material_->stencil = gfx::StencilMode::SkipMarked;
    material_->renderQueue = gfx::queue::kOpaque - 5;
    material_->set_color({0, 0, 0, strength});
  }
  const gfx::Mesh& mesh = *skin->sharedMesh;
  const std::size_t n = std::min(mesh.bindposes.size(), skin->bones.size());
  const gfx::Mat4 shift = gfx::Mat4::Translation(offset);
  bones_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Transform* bone = skin->bones[i].Get();
    if (!bone) return;
    bones_[i] = shift * LocalToWorld(*bone) * mesh.bindposes[i];
  }
  for (int s = 0; s < mesh.SubMeshCount(); ++s)
    list.Add({.mesh = &mesh, .submesh = s, .material = material_.get(), .objectToWorld = shift * LocalToWorld(transform()), .bones = bones_});
}

void AddClimberShade(SkinnedMeshRenderer& skin) {
  GameObject& o = skin.gameObject();
  if (o.GetComponent<ClimberShade>()) return;
  o.AddComponent<ClimberShade>().body = &skin;
}

}  // namespace crux
