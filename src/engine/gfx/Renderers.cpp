/*
 * Turns the state of mesh, sprite and skinned renderers into draw list entries. An AddDraws
 * without a mesh or picture adds nothing; otherwise it supplies the world matrix, the sorting keys
 * and a material, using the caller's fallback where none is set. Entries point at meshes and
 * materials instead of copying them, so these must stay alive until the list is drawn. That is why
 * the sprite's quad and tinted material are members.
 */
#include "platform/Renderer.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"

namespace crux {

using namespace crux::gfx;

Mat4 LocalToWorld(const Transform& transform) {
  return Mat4::TRS(transform.position(), transform.rotation(), transform.lossyScale());
}

void MeshRenderer::AddDraws(DrawList& list, const Material& fallback) {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  const Mesh& mesh = *filter->sharedMesh;
  Mat4 world = LocalToWorld(transform());
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    // When there are fewer materials than submeshes, the last one serves the rest: with 2
    // materials, submesh 3 takes index 1. An empty slot gives null and so the fallback.
    const Material* m = materials.empty() ? nullptr : materials[std::min<std::size_t>(s, materials.size() - 1)].get();
    list.Add({.mesh = &mesh,
              .submesh = s,
              .material = m ? m : &fallback,
              .objectToWorld = world,
              .sortingLayer = sortingLayer,
              .sortingOrder = sortingOrder});
  }
}

void SpriteRenderer::AddDraws(DrawList& list, const Material& fallback) {
  if (!sprite.texture) return;
  // The quad is rebuilt only when one of its inputs differs from the values it was last built
  // with. A new input to BuildSpriteMesh must be compared here and recorded below, or a stale quad
  // would go on being drawn.
  bool same = built_ && builtSprite_.texture == sprite.texture && builtSprite_.x == sprite.x &&
              builtSprite_.y == sprite.y && builtSprite_.width == sprite.width &&
              builtSprite_.height == sprite.height && builtSprite_.pivot.x == sprite.pivot.x &&
              builtSprite_.pivot.y == sprite.pivot.y && builtSprite_.pixelsPerUnit == sprite.pixelsPerUnit &&
              builtSize_.width == textureSize_.width && builtSize_.height == textureSize_.height &&
              builtFlipX_ == flipX && builtFlipY_ == flipY;
  if (!same) {
    BuildSpriteMesh(sprite, textureSize_, quad_, flipX, flipY);
    builtSprite_ = sprite;
    builtSize_ = textureSize_;
    builtFlipX_ = flipX, builtFlipY_ = flipY;
    built_ = true;
  }
  // The tint and the picture ride on a copy of the material, so a shared one stays untouched.
  tinted_ = sharedMaterial ? *sharedMaterial : fallback;
  Color base = tinted_.color();
  // Multiplied channel by channel, so a sprite alpha of 0.5 on a material alpha of 0.5 gives 0.25.
  tinted_.set_color({base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a});
  tinted_.set_mainTexture(sprite.texture);
  const Vec3 centre = (quad_.vertices[0] + quad_.vertices[2]) * 0.5f;  // opposite corners
  list.Add({.mesh = &quad_,
            .material = &tinted_,
            .objectToWorld = LocalToWorld(transform()),
            .sortingLayer = sortingLayer,
            .sortingOrder = sortingOrder,
            .sortPoint = spriteSortPoint == SpriteSortPoint::Center ? centre : Vec3{}});
}

void SkinnedMeshRenderer::AddDraws(DrawList& list, const Material& fallback) {
  if (!sharedMesh) return;
  const Mesh& mesh = *sharedMesh;
  // One matrix per bind pose, up to kMaxBones; bones may be the shorter list, and its missing
  // entries count as gone.
  std::size_t n = std::min(mesh.bindposes.size(), static_cast<std::size_t>(kMaxBones));
  boneMatrices_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A bone that is gone leaves its vertices where this object is.
    const Transform* bone = i < bones.size() ? bones[i].Get() : nullptr;
    // The bind pose takes a vertex from mesh space into the bone's, and the bone's matrix takes it
    // on to the world. The product is a whole mesh-to-world matrix, so the object's own can
    // replace it.
    boneMatrices_[i] = bone ? LocalToWorld(*bone) * mesh.bindposes[i] : LocalToWorld(transform());
  }
  // One material covers all submeshes here, unlike in MeshRenderer.
  const Material* m = material ? material.get() : &fallback;
  for (int s = 0; s < mesh.SubMeshCount(); ++s)
    list.Add({.mesh = &mesh,
              .submesh = s,
              .material = m,
              .objectToWorld = LocalToWorld(transform()),
              .sortingLayer = sortingLayer,
              .sortingOrder = sortingOrder,
              .bones = boneMatrices_});
}

}  // namespace crux
