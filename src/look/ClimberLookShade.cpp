#include "look/ClimberLookShade.h"

#include <algorithm>
#include <cmath>

#include "common/Math.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Rendering.h"

namespace crux {

namespace {

// The body's draws moved by `shift`: false while the skin has nothing to draw.
bool AddBodyCopy(gfx::DrawList& list, const SkinnedMeshRenderer* skin, const Transform& where, const gfx::Mat4& shift,
                 const gfx::Material* material, std::vector<gfx::Mat4>& bones) {
  if (!skin || !skin->sharedMesh || !skin->enabled()) return false;
  const gfx::Mesh& mesh = *skin->sharedMesh;
  const std::size_t n = std::min(mesh.bindposes.size(), skin->bones.size());
  bones.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Transform* bone = skin->bones[i].Get();
    if (!bone) return false;
    bones[i] = shift * LocalToWorld(*bone) * mesh.bindposes[i];
  }
  for (int s = 0; s < mesh.SubMeshCount(); ++s)
    list.Add({.mesh = &mesh, .submesh = s, .material = material, .objectToWorld = shift * LocalToWorld(where), .bones = bones});
  return true;
}

// A flat see-through colour for a copy of the body; none where nothing renders. Back faces
// culled, so the body's far side does not add to its near side.
gfx::MaterialRef CopyMaterial(Engine& engine) {
  gfx::Graphics* graphics = GetGraphics(engine);
  if (!graphics) return nullptr;
  auto material = std::make_shared<gfx::Material>(graphics->FindShader("unlit"));
  material->MakeTransparent();
  material->cull = gfx::CullMode::Back;
  return material;
}

}  // namespace

void ClimberShade::AddDraws(gfx::DrawList& list, const gfx::Material&) {
  if (!material_) {
    material_ = CopyMaterial(engine());
    if (!material_) return;
    // Over the wall whatever its relief, before the holds, as the holds' own shade.
    material_->depthTest = false;
    material_->stencil = gfx::StencilMode::SkipMarked;
    material_->renderQueue = gfx::queue::kOpaque - 5;
    material_->set_color({0, 0, 0, strength});
  }
  AddBodyCopy(list, body.Get(), transform(), gfx::Mat4::Translation(offset), material_.get(), bones_);
}

void ClimberOutline::AddDraws(gfx::DrawList& list, const gfx::Material&) {
  const SkinnedMeshRenderer* skin = body.Get();
  const float strength = skin && skin->material ? std::clamp(skin->material->GetFloat(kOutlineStrength), 0.0f, 1.0f) : 0;
  if (strength <= 0) return;
  if (!material_) {
    material_ = CopyMaterial(engine());
    if (!material_) return;
    // Tested against the body and whatever is in front of it, written nowhere: the copies show
    // only in a thin band round the silhouette, over the rock behind.
    material_->depthWrite = false;
  }
  // Eight copies round about, each faint: together a soft edge, strongest nearest the body.
  material_->set_color({colour.r, colour.g, colour.b, strength * 0.2f});
  constexpr int kCopies = 8;
  bones_.resize(kCopies);
  for (int k = 0; k < kCopies; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / kCopies;
    const Vec3 shift{std::cos(a) * width, std::sin(a) * width, behind};
    if (!AddBodyCopy(list, skin, transform(), gfx::Mat4::Translation(shift), material_.get(), bones_[k])) return;
  }
}

void AddClimberShade(SkinnedMeshRenderer& skin) {
  GameObject& o = skin.gameObject();
  if (!o.GetComponent<ClimberShade>()) o.AddComponent<ClimberShade>().body = &skin;
  if (!o.GetComponent<ClimberOutline>()) o.AddComponent<ClimberOutline>().body = &skin;
}

}  // namespace crux
