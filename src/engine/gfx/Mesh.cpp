/*
 * Keeps vertex streams and one index list per submesh, and handles their copying, moving and
 * derived data. An id tells meshes apart: a constructed copy draws a new one, while a move carries
 * the id along with the version and gpu state and renumbers the source. Index changes, new
 * normals, copy assignment and clearing finish with MarkChanged. Bounds are worked out here only
 * when RecalculateBounds is called.
 */
#include "platform/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>
#include <utility>

namespace crux::gfx {
namespace {

std::uint64_t NextMeshId() {
  // Counting starts at 1, so the 0 that the move constructor begins with is not a drawn id.
  // Atomic, so meshes made on several threads still get different ids.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The copy starts with its own default gpu state instead of sharing the source's, and with its own
// id.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      boneWeights(other.boneWeights),
      bindposes(other.bindposes),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_),
      id_(NextMeshId()) {}

// Member by member in the assignment below; the id is taken there, so none is drawn here.
Mesh::Mesh(Mesh&& other) noexcept : id_(0) { *this = std::move(other); }

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this == &other) return *this;
  vertices = std::move(other.vertices);
  normals = std::move(other.normals);
  uv = std::move(other.uv);
  colors = std::move(other.colors);
  boneWeights = std::move(other.boneWeights);
  bindposes = std::move(other.bindposes);
  gpu = std::move(other.gpu);
  gpuOnly = other.gpuOnly;
  submeshes_ = std::move(other.submeshes_);
  bounds_ = other.bounds_;
  // Version and id travel with gpu, so the three still describe the same content in their new
  // place.
  version_ = other.version_;
  id_ = other.id_;
  released_ = other.released_;
  other.Clear();  // empty, and no longer released
  other.gpuOnly = false;
  // This object now holds the source's old id, and two meshes must not share one.
  other.id_ = NextMeshId();
  return *this;
}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  vertices = other.vertices;
  normals = other.normals;
  uv = other.uv;
  colors = other.colors;
  boneWeights = other.boneWeights;
  bindposes = other.bindposes;
  submeshes_ = other.submeshes_;
  bounds_ = other.bounds_;
  // The id stays this mesh's own, so the replaced content is announced through MarkChanged
  // instead.
  MarkChanged();
  return *this;
}

// Both checks come before any change, so a rejected list leaves the mesh as it was. Writing past
// the last submesh grows the list: setting submesh 2 on a mesh with none gives three, with 0 and 1
// empty.
void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
  if (submesh < 0) throw std::logic_error("negative submesh index");
  if (indices.size() % 3 != 0) throw std::logic_error("triangle list length is not a multiple of 3");
  if (static_cast<std::size_t>(submesh) >= submeshes_.size()) submeshes_.resize(submesh + 1);
  submeshes_[submesh] = std::move(indices);
  MarkChanged();
}

const std::vector<std::uint32_t>& Mesh::Triangles(int submesh) const {
  // One shared empty list, so an index out of range can still be answered with a reference.
  static const std::vector<std::uint32_t> none;
  if (submesh < 0 || static_cast<std::size_t>(submesh) >= submeshes_.size()) return none;
  return submeshes_[submesh];
}

std::vector<std::uint32_t> Mesh::AllTriangles() const {
  std::vector<std::uint32_t> all;
  for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::RecalculateNormals() {
  // Zeroed first, because every face adds its share to its three corners below.
  normals.assign(vertices.size(), Vec3{});
  for (const auto& s : submeshes_)
    for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
      std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
      // A triangle with any index past the vertices is skipped whole.
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      // The cross product's length is twice the area: larger faces weigh more.
      Vec3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      normals[a] = normals[a] + n;
      normals[b] = normals[b] + n;
      normals[c] = normals[c] + n;
    }
  for (Vec3& n : normals) n = Normalized(n);
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // The box starts inside out, so the first vertex replaces both corners.
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 hi = -lo;
  for (const Vec3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = {lo, hi};
}

// Bindposes, bounds and the number of submeshes stay; only the bulk data goes, each index list
// being emptied in place.
void Mesh::ReleaseStreams() {
  // Swapped with empties rather than cleared: clearing keeps the blocks.
  std::vector<Vec3>().swap(vertices);
  std::vector<Vec3>().swap(normals);
  std::vector<Vec2>().swap(uv);
  std::vector<Color>().swap(colors);
  std::vector<BoneWeight>().swap(boneWeights);
  for (auto& s : submeshes_) std::vector<std::uint32_t>().swap(s);
  released_ = true;
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  boneWeights.clear();
  bindposes.clear();
  submeshes_.clear();
  bounds_ = {};
  released_ = false;
  MarkChanged();
}

}  // namespace crux::gfx
