/*
 * Reads the object's 2D outline, has CreateMesh build the prism and hands it to a mesh collider in
 * one pass. A sprite shape keeps its own outline and picture, because the collider goes on a new
 * object. Otherwise this object takes the mesh collider, and its old picture and outline are
 * destroyed. The early exit and both branches end by destroying this component.
 */
#include "effects/Extruder.h"

#include <memory>
#include <string>

#include "effects/ExtrudedMesh.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/PolygonCollider2D.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace crux {
namespace {

// Carries over only vertices and indices; normals and bounds are left behind. The result is shared
// and const, so a collider holding it cannot alter it.
std::shared_ptr<const ColliderMesh> ToColliderMesh(const ExtrudedMesh& mesh) {
  auto collider = std::make_shared<ColliderMesh>();
  collider->vertices = mesh.vertices;
  collider->indices.assign(mesh.indices.begin(), mesh.indices.end());
  return collider;
}

}  // namespace

void Extruder::Extrude() {
  GameObject& self = gameObject();
  const std::string name = self.name();
  PolygonCollider2D* outline = self.GetComponent<PolygonCollider2D>();
  if (!outline) outline = &self.AddComponent<PolygonCollider2D>();
  // A copy, so the points stay usable whatever later happens to the collider component.
  const std::vector<OutlinePoint> poly = outline->points;
  if (poly.size() < 3) {
    log::Warning("Extruder on \"" + name + "\": its 2D outline has " + std::to_string(poly.size()) +
                 " points, too few to enclose anything; nothing built");
    // The outline collider stays on the object in this case, even one added just above.
    engine().Destroy(*this);
    return;
  }
  const std::shared_ptr<const ColliderMesh> mesh = ToColliderMesh(CreateMesh(poly, frontDistance, backDistance));

  if (isSpriteShape) {
    // Top-level at the shape's place; the shape's rotation and scale are not taken.
    GameObject& collider = self.scene().CreateObject(
        ObjectDef{.name = name + "_mesh", .layer = kRockLayer, .position = self.transform().position()});
    collider.AddComponent<MeshCollider>().SetSharedMesh(mesh);
    collider.AddComponent<Rigidbody>().SetIsKinematic(true);
  } else {
    // The child is created even when there is no picture to move, and then carries no renderer.
    GameObject& child = self.scene().CreateObject(ObjectDef{.name = name + "_sprite", .parent = &self.transform()});
    if (SpriteRenderer* picture = self.GetComponent<SpriteRenderer>()) {
      auto& copy = child.AddComponent<SpriteRenderer>();
      copy.sprite = picture->sprite;
      copy.color = picture->color;
      copy.flipX = picture->flipX;
      copy.flipY = picture->flipY;
      copy.sharedMaterial = picture->sharedMaterial;
      // The engine draws every sprite whole and has no sprite masks: there is no draw mode or
      // mask interaction to carry over.
      copy.sortingLayer = picture->sortingLayer;
      copy.sortingOrder = picture->sortingOrder;
      copy.spriteSortPoint = picture->spriteSortPoint;
      // Only after every field has been copied, since the copy reads from this renderer. A new
      // SpriteRenderer field that matters to the look has to be added to the list above.
      engine().Destroy(*picture);
    }
    engine().Destroy(*outline);
    self.AddComponent<MeshCollider>().SetSharedMesh(mesh);
  }
  engine().Destroy(*this);
}

}  // namespace crux
