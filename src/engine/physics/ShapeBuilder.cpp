/*
 * Converts shape parts into one Bullet root shape and gathers in the same BuiltShape what that
 * root points at by raw pointer: child shapes, triangle meshes and edge maps. Builder visits the
 * shape variant, picks the matching Make overload and files each shape it creates in `children`.
 * BuildShape then promotes a lone unplaced part to the root slot, or hangs the parts under a
 * compound.
 */
#include "engine/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <string>

#include "common/Polygon.h"
#include "engine/physics/Outline.h"
#include "platform/Log.h"

namespace crux::physics::detail {
namespace {

// Convex hulls grow outward by their margin; keep rock pieces close to the drawn outline.
constexpr float kHullMargin = 0.01f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }

class Builder {
 public:
  explicit Builder(BuiltShape& out) : out_(out) {}

  btCollisionShape* Build(const Shape& shape) {
    return std::visit([this](const auto& s) { return Make(s); }, shape);
  }

 private:
  template <class T, class... Args>
  T* Own(Args&&... args) {
    auto shape = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = shape.get();
    out_.children.push_back(std::move(shape));
    return raw;
  }

  btCollisionShape* Make(const BoxShape& s) {
    return Own<btBoxShape>(btVector3(std::max(s.halfExtents.x, 0.001f), std::max(s.halfExtents.y, 0.001f),
                                     std::max(s.halfExtents.z, 0.001f)));
  }
  btCollisionShape* Make(const SphereShape& s) { return Own<btSphereShape>(std::max(s.radius, 0.001f)); }
  btCollisionShape* Make(const CapsuleShape& s) {
    const float r = std::max(s.radius, 0.001f);
    // Bullet measures a capsule between its cap centres, while `height` includes the caps: radius
    // 0.5 and height 2 give 1, and height 0.6 gives 0, which is a plain sphere.
    const float cylinder = std::max(s.height - 2 * r, 0.0f);
    switch (s.axis) {
      case Axis::X:
        return Own<btCapsuleShapeX>(r, cylinder);
      case Axis::Y:
        return Own<btCapsuleShape>(r, cylinder);
      case Axis::Z:
        return Own<btCapsuleShapeZ>(r, cylinder);
    }
    return Own<btCapsuleShape>(r, cylinder);
  }

  btCollisionShape* Make(const MeshShape& s) { return Mesh(s.vertices, s.indices); }

  btCollisionShape* Make(const OutlineShape& s) {
    // The prism is made to reach z = 0 from both sides: distances 2 and 5 become 0 and 5.
    const float front = std::min(s.frontDistance, 0.0f);
    const float back = std::max(s.backDistance, 0.0f);
    if (s.collider == OutlineCollider::TriangleMesh) {
      ExtrudedMesh mesh = ExtrudeOutline(s.outline, front, back);
      return Mesh(mesh.vertices, mesh.indices);
    }
    auto* compound = Own<btCompoundShape>(/*enableDynamicAabbTree=*/true, 0);
    const std::vector<std::vector<int>> pieces = ConvexPieces(s.outline);
    std::size_t area = 0;
    for (const auto& piece : pieces) area += piece.size() - 2;
    // A simple outline of n points splits into n - 2 triangles, and a piece of k corners counts
    // for k - 2. Six points need 4, so three triangular pieces add up to 3 and raise the warning.
    if (s.outline.size() >= 3 && area < s.outline.size() - 2) {
      log::Warning("physics: outline of " + std::to_string(s.outline.size()) +
                   " points is not simple; its collider misses part of the area");
    }
    for (const auto& piece : pieces) {
      // Each hull about its own middle: the collision tests work around a shape's origin and
      // lose their way on a hull far from it.
      float cx = 0, cy = 0;
      for (int index : piece) {
        cx += s.outline[static_cast<std::size_t>(index)].x;
        cy += s.outline[static_cast<std::size_t>(index)].y;
      }
      cx /= static_cast<float>(piece.size());
      cy /= static_cast<float>(piece.size());
      const float cz = (front + back) * 0.5f;
      auto* hull = Own<btConvexHullShape>();
      for (int index : piece) {
        const Vec2 p = s.outline[static_cast<std::size_t>(index)];
        hull->addPoint(btVector3(p.x - cx, p.y - cy, front - cz), false);
        hull->addPoint(btVector3(p.x - cx, p.y - cy, back - cz), false);
      }
      // addPoint was told not to refresh the bounds for each point, so they are computed once
      // here.
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      btTransform at = btTransform::getIdentity();
      // Puts back the middle that was subtracted from the points: x values 10, 12 and 14 give cx
      // 12, and the corner stored as -2 lands on 10 again.
      at.setOrigin(btVector3(cx, cy, cz));
      compound->addChildShape(at, hull);
    }
    return compound;
  }

  btCollisionShape* Mesh(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    auto mesh = std::make_unique<btTriangleMesh>(/*use32bitIndices=*/true, /*use4componentVertices=*/false);
    std::size_t skipped = 0;
    // Stops before an incomplete last triple: with 7 indices it reads the triples at 0 and 3 and
    // leaves the seventh index.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
        ++skipped;
        continue;
      }
      mesh->addTriangle(ToBt(vertices[a]), ToBt(vertices[b]), ToBt(vertices[c]), false);
    }
    if (skipped > 0 || indices.size() % 3 != 0) {
      log::Warning("physics: mesh collider has " + std::to_string(skipped) +
                   " triangles with indices out of range, or an index count not divisible by 3; those are left out");
    }
    if (mesh->getNumTriangles() == 0) {
      // Bullet's mesh tree cannot be built empty; an empty compound collides with nothing.
      return Own<btCompoundShape>(true, 0);
    }
    auto* shape = Own<btBvhTriangleMeshShape>(mesh.get(), /*useQuantizedAabbCompression=*/true);
    auto info = std::make_unique<btTriangleInfoMap>();
    // The shape keeps raw pointers to both the mesh and this map, so both move into `out_` to live
    // as long as it does.
    btGenerateInternalEdgeInfo(shape, info.get());
    out_.meshes.push_back(std::move(mesh));
    out_.edgeInfos.push_back(std::move(info));
    out_.concave = true;
    out_.needsEdgeFix = true;
    return shape;
  }

  BuiltShape& out_;
};

}  // namespace

// Defined here because the header only declares btTriangleInfoMap, and deleting one through its
// unique_ptr needs the full type.
BuiltShape::BuiltShape() = default;
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;
BuiltShape::~BuiltShape() {
  // The root may be a compound pointing at children: drop it first.
  root.reset();
}

BuiltShape BuildShape(const std::vector<ShapePart>& parts) {
  BuiltShape out;
  Builder builder(out);
  if (parts.empty()) {
    out.root = std::make_unique<btCompoundShape>(true, 0);
    out.empty = true;
    return out;
  }
  // A root has no local transform of its own, so a part with an offset or a turn needs the
  // compound even when it is alone.
  const auto isPlain = [](const ShapePart& p) { return p.center == Vec3{} && p.rotation == Quat{}; };
  if (parts.size() == 1 && isPlain(parts[0])) {
    btCollisionShape* shape = builder.Build(parts[0].shape);
    // Move the shape from the children into the root slot.
    auto it = std::find_if(out.children.begin(), out.children.end(), [&](const auto& c) { return c.get() == shape; });
    // The search always finds it, since each Make returns a shape that Own has filed. For an
    // outline of convex pieces this is the compound; its hulls stay behind in `children`.
    out.root = std::move(*it);
    out.children.erase(it);
    return out;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  for (const ShapePart& part : parts) {
    btCollisionShape* shape = builder.Build(part.shape);
    const btTransform local(btQuaternion(part.rotation.x, part.rotation.y, part.rotation.z, part.rotation.w),
                            ToBt(part.center));
    compound->addChildShape(local, shape);
  }
  out.root = std::move(compound);
  return out;
}

}  // namespace crux::physics::detail
