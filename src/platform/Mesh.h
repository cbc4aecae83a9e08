#pragma once
// A mesh built at run time: vertex streams, one index list per submesh, and for skinned meshes
// the bone weights and bind poses. The renderer uploads it on first draw and again after each
// change; call MarkChanged() after editing the streams in place (the setters do it themselves).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GfxMath.h"

namespace crux::gfx {

// Up to four bones move a vertex; weights sum to 1.
struct BoneWeight {
  std::array<std::uint8_t, 4> bone{};
  std::array<float, 4> weight{1, 0, 0, 0};
};

struct Bounds {
  Vec3 min, max;
};

// Whatever the renderer keeps on the GPU for a mesh; released with the mesh.
class GpuCache {
 public:
  virtual ~GpuCache() = default;
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  // Moved whole, id, version and GPU copy with it: what is left is an empty mesh of its own.
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;            // empty, or one per vertex
  std::vector<Vec2> uv;                 // empty, or one per vertex
  std::vector<Color> colors;            // empty (white), or one per vertex
  std::vector<BoneWeight> boneWeights;  // empty, or one per vertex
  std::vector<Mat4> bindposes;          // mesh space to each bone's space at bind time

  // Triangles, three indices each, one list per submesh (one material each).
  int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetTriangles(std::vector<std::uint32_t> indices, int submesh = 0);
  const std::vector<std::uint32_t>& Triangles(int submesh = 0) const;
  // All submeshes' indices in order.
  std::vector<std::uint32_t> AllTriangles() const;

  // Area-weighted smooth normals from the triangles.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }
  void Clear();

  // Streams edited in place: upload again before the next draw.
  void MarkChanged() { ++version_; }
  std::uint64_t Version() const { return version_; }
  // Unique per mesh object for the program run; copies get their own.
  std::uint64_t Id() const { return id_; }

  // Owned by the renderer; lives and dies with the mesh.
  std::shared_ptr<GpuCache> gpu;

  // For a mesh nothing reads or edits once it is drawn (a rock's pieces, its wall and sky): the
  // renderer frees its streams once they are on the GPU and draws it from there. Runs without a
  // GPU keep them. Editing the mesh after that is a programming error.
  bool gpuOnly = false;
  // Frees every stream but the bind poses, keeping the submesh count and the bounds.
  void ReleaseStreams();
  bool Released() const { return released_; }

 private:
  std::vector<std::vector<std::uint32_t>> submeshes_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
  std::uint64_t id_;
  bool released_ = false;
};

// Meshes are shared assets: several renderers may draw one.
using MeshRef = std::shared_ptr<Mesh>;

}  // namespace crux::gfx
