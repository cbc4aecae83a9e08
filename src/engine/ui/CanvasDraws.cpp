/*
 * Converts interface commands, in order, into meshes and materials for the renderer. Each command
 * that shows something takes the next slot, so an interface that stands still meets the same
 * slots, and the same mesh contents, each frame. Triangles are clipped on the processor and stored
 * in the slot's mesh. Text is laid out by the slot's label and drawn through a matrix, or, when
 * clipped, turned into screen-space triangles that take the same path.
 */
#include "engine/ui/CanvasDraws.h"

#include <algorithm>
#include <cmath>

namespace crux::ui {

namespace {

UIVertex Mix(const UIVertex& p, const UIVertex& q, float t) {
  return {Lerp(p.position, q.position, t), Lerp(p.uv, q.uv, t), Lerp(p.color, q.color, t)};
}

// One edge of the rectangle: keeps the side where `inside` holds.
template <class Inside, class Cross>
std::vector<UIVertex> ClipEdge(const std::vector<UIVertex>& polygon, Inside inside, Cross cross) {
  // Walks the corners as a closed ring, keeping those inside and adding a point wherever an edge
  // crosses. A triangle with one corner outside comes out with four corners. Because cross is
  // called only when the two ends lie on different sides, the difference it divides by is not
  // zero.
  std::vector<UIVertex> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const UIVertex& a = polygon[i];
    const UIVertex& b = polygon[(i + 1) % polygon.size()];
    const bool inA = inside(a.position), inB = inside(b.position);
    if (inA) out.push_back(a);
    if (inA != inB) out.push_back(Mix(a, b, cross(a.position, b.position)));
  }
  return out;
}

gfx::Color ToGfx(Color c) { return {c.r, c.g, c.b, c.a}; }

gfx::Mat4 ToMat4(const Affine2& m, float z) {
  gfx::Mat4 r;
  // The columns are (a, b) and (c, d), so x becomes a*x + c*y + tx. Elements not written here keep
  // the value a new Mat4 gives them.
  r.At(0, 0) = m.a, r.At(1, 0) = m.b, r.At(0, 1) = m.c, r.At(1, 1) = m.d;
  r.At(0, 3) = m.tx, r.At(1, 3) = m.ty, r.At(2, 3) = z;
  return r;
}

bool Holds(const gfx::Mesh& mesh, const std::vector<UIVertex>& vertices, const std::vector<std::uint32_t>& indices,
           float z) {
  // Comparing the sizes first is cheap and also makes the indexing in the loop below valid for all
  // three arrays.
  if (mesh.vertices.size() != vertices.size() || mesh.uv.size() != vertices.size() ||
      mesh.colors.size() != vertices.size() || mesh.SubMeshCount() != 1 || mesh.Triangles() != indices)
    return false;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const UIVertex& v = vertices[i];
    // Compared exactly, without a tolerance, so even the smallest movement counts as a change.
    if (!(mesh.vertices[i] == gfx::Vec3{v.position.x, v.position.y, z}) || mesh.uv[i].x != v.uv.x ||
        mesh.uv[i].y != v.uv.y || !(mesh.colors[i] == ToGfx(v.color)))
      return false;
  }
  return true;
}

// A slot drawing what it drew last frame keeps its mesh's version, so the renderer sends it to
// the GPU again only when it changed: most of the HUD stands still most frames.
void Fill(gfx::Mesh& mesh, const std::vector<UIVertex>& vertices, std::vector<std::uint32_t> indices, float z) {
  if (Holds(mesh, vertices, indices, z)) return;
  mesh.vertices.clear();
  mesh.uv.clear();
  mesh.colors.clear();
  for (const UIVertex& v : vertices) {
    mesh.vertices.push_back({v.position.x, v.position.y, z});
    mesh.uv.push_back({v.uv.x, v.uv.y});
    mesh.colors.push_back(ToGfx(v.color));
  }
  mesh.SetTriangles(std::move(indices));
  // Marked only after all arrays are replaced; without it the renderer would go on drawing the old
  // contents.
  mesh.MarkChanged();
}

}  // namespace

void ClipTriangles(std::vector<UIVertex>& vertices, std::vector<std::uint32_t>& indices, const Rect& clip) {
  const float x0 = clip.x, x1 = clip.x + clip.width, y0 = clip.y, y1 = clip.y + clip.height;
  std::vector<UIVertex> outVertices;
  std::vector<std::uint32_t> outIndices;
  // Each triangle is cut by itself and gets its own vertices, so corners that were shared are
  // duplicated in the output. Indices left over after the last full triple are ignored.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::vector<UIVertex> p{vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]};
    // The four sides are applied one after another, each to what the last one left. Points exactly
    // on a side count as inside.
    p = ClipEdge(
        p, [&](Vec2 v) { return v.x >= x0; }, [&](Vec2 a, Vec2 b) { return (x0 - a.x) / (b.x - a.x); });
    p = ClipEdge(
        p, [&](Vec2 v) { return v.x <= x1; }, [&](Vec2 a, Vec2 b) { return (x1 - a.x) / (b.x - a.x); });
    p = ClipEdge(
        p, [&](Vec2 v) { return v.y >= y0; }, [&](Vec2 a, Vec2 b) { return (y0 - a.y) / (b.y - a.y); });
    p = ClipEdge(
        p, [&](Vec2 v) { return v.y <= y1; }, [&](Vec2 a, Vec2 b) { return (y1 - a.y) / (b.y - a.y); });
    // Fewer than three corners means nothing of the triangle is left.
    if (p.size() < 3) continue;
    const auto base = static_cast<std::uint32_t>(outVertices.size());
    outVertices.insert(outVertices.end(), p.begin(), p.end());
    // The remainder is convex, so a fan from its first corner covers it and keeps the winding:
    // five corners give (0,1,2), (0,2,3) and (0,3,4).
    for (std::uint32_t k = 1; k + 1 < p.size(); ++k)
      outIndices.insert(outIndices.end(), {base, base + k, base + k + 1});
  }
  vertices = std::move(outVertices);
  indices = std::move(outIndices);
}

CanvasDraws::Slot& CanvasDraws::Next(std::size_t index, gfx::Graphics& graphics, bool overlay) {
  // Convert asks for indexes rising by one from zero, so one new slot is always enough. Slots are
  // held by pointer because the draw list already has addresses inside earlier ones, which growth
  // of the vector must not move.
  if (index >= slots_.size()) {
    auto slot = std::make_unique<Slot>();
    slot->material = gfx::Material(graphics.FindShader("unlit"));
    slot->material.MakeTransparent();
    // Interface triangles show from either side, so mirrored elements and canvases seen from
    // behind are not culled.
    slot->material.cull = gfx::CullMode::None;
    slots_.push_back(std::move(slot));
  }
  Slot& slot = *slots_[index];
  // Over the finished frame nothing is in front; in the scene the rock may be.
  slot.material.depthTest = !overlay;
  return slot;
}

void CanvasDraws::Convert(const UIDrawList& commands, gfx::DrawList& list, gfx::Graphics& graphics,
                          gfx::TextSystem* text, bool overlay, int sortingOrder) {
  std::size_t used = 0;
  for (std::size_t i = 0; i < commands.commands.size(); ++i) {
    const UIDrawCommand& command = commands.commands[i];
    // The command's own index is used, gaps from skipped commands included, as only the relative
    // order matters.
    const int order = overlay ? static_cast<int>(i) : sortingOrder;
    const float z = command.worldSpace ? command.worldZ : 0.0f;
    if (command.kind == UIDrawCommand::Kind::Triangles) {
      // A see-through rectangle that only catches touches (the stick's area is two fifths of the
      // screen) blends to nothing: drawing it would cost its every pixel.
      if (std::all_of(command.vertices.begin(), command.vertices.end(),
                      [](const UIVertex& v) { return !(v.color.a > 0); }))
        continue;
      // Copied because clipping rewrites both lists in place, while the commands are read-only
      // here.
      std::vector<UIVertex> vertices = command.vertices;
      std::vector<std::uint32_t> indices(command.indices.begin(), command.indices.end());
      if (command.clipped) ClipTriangles(vertices, indices, command.clip);
      // Left before Next is called, so a command clipped away entirely takes no slot.
      if (indices.empty()) continue;
      Slot& slot = Next(used++, graphics, overlay);
      Fill(slot.mesh, vertices, std::move(indices), z);
      slot.material.set_mainTexture(command.texture);
      list.Add({.mesh = &slot.mesh, .material = &slot.material, .sortingOrder = order});
      continue;
    }
    if (!text) continue;
    const TextRun& run = command.text;
    // Laid out at the size it shows on screen, so glyphs are rasterised sharp.
    const float s = std::sqrt(std::fabs(run.toScreen.Determinant()));
    // s is the square root of the area scale: doubling both axes gives determinant 4 and s = 2. A
    // run flattened to nothing, or one with NaN, is skipped, which also protects the division by s
    // below.
    if (!(s > 0)) continue;
    // Font size 14 at s = 2 becomes 28; very small results are held at 1.
    auto px = [s](int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * s))); };
    const gfx::TextStyle style{.fontSize = px(run.fontSize),
                               .bestFit = run.bestFit,
                               .minSize = px(run.minSize),
                               .maxSize = px(run.maxSize),
                               .anchor = run.alignment,
                               .color = ToGfx(run.color),
                               .wrap = run.wrap,
                               .lineSpacing = run.lineSpacing};
    Slot& slot = Next(used++, graphics, overlay);
    // The rectangle grows by the same factor as the font, so lines wrap within matching
    // proportions.
    slot.label.Set(run.text, style, {run.rect.x * s, run.rect.y * s, run.rect.width * s, run.rect.height * s});
    slot.material.set_mainTexture(slot.label.Update(*text));
    // Takes the enlargement back before toScreen applies it: a 28 pixel glyph at s = 2 shrinks to
    // 14 units, and toScreen brings it to 28 on screen.
    const gfx::Mat4 place = ToMat4(run.toScreen, z) * gfx::Mat4::Scale({1 / s, 1 / s, 1});
    if (!command.clipped) {
      list.Add({.mesh = &slot.label.mesh(), .material = &slot.material, .objectToWorld = place, .sortingOrder = order});
      continue;
    }
    // Clipped text: its glyph quads in screen space, cut to the clip.
    const gfx::Mesh& glyphs = slot.label.mesh();
    std::vector<UIVertex> vertices;
    for (std::size_t v = 0; v < glyphs.vertices.size(); ++v) {
      // Moved to the space of the clip rectangle first, since ClipTriangles compares plain
      // coordinates.
      const gfx::Vec3 p = place.TransformPoint(glyphs.vertices[v]);
      // Glyph vertices without a uv or colour of their own get default values instead of a read
      // past the end.
      const gfx::Vec2 uv = v < glyphs.uv.size() ? glyphs.uv[v] : gfx::Vec2{};
      const gfx::Color c = v < glyphs.colors.size() ? glyphs.colors[v] : gfx::Color{};
      vertices.push_back({{p.x, p.y}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
    }
    std::vector<std::uint32_t> indices = glyphs.AllTriangles();
    ClipTriangles(vertices, indices, command.clip);
    if (indices.empty()) continue;
    Fill(slot.mesh, vertices, std::move(indices), z);
    // No objectToWorld here: the vertices were already placed above, and a second transform would
    // move them again.
    list.Add({.mesh = &slot.mesh, .material = &slot.material, .sortingOrder = order});
  }
}

}  // namespace crux::ui
