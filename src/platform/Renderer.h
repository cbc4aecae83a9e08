#pragma once
// Components that put things on screen. Every renderer adds its draws to a camera's list when
// that camera renders; its object's layer decides which cameras see it (Camera::cullingMask).
// Materials and meshes are shared assets: several renderers may hold one.

#include <vector>

#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace crux {

// The object's transform as a matrix: position, rotation, world scale.
gfx::Mat4 LocalToWorld(const Transform& transform);

class Renderer : public Component {
 public:
  // Within a render queue, a later sorting layer draws over an earlier one whatever their
  // orders; within a layer, larger orders draw later (over smaller ones).
  int sortingLayer = 0;
  int sortingOrder = 0;

  // Adds this renderer's draws; the list holds pointers into the renderer until it is drawn.
  // `fallback` stands in for a missing material.
  virtual void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) = 0;

 protected:
  Renderer() = default;
  Renderer(const Renderer&) = default;
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Behaviour<MeshFilter> {
 public:
  gfx::MeshRef sharedMesh;
};

// Draws the MeshFilter's mesh, one material per submesh (the last one serves the rest).
class MeshRenderer : public Renderer {
 public:
  std::vector<gfx::MaterialRef> materials;

  gfx::MaterialRef material() const { return materials.empty() ? nullptr : materials.front(); }
  void SetMaterial(gfx::MaterialRef m) { materials = {std::move(m)}; }

  void AddDraws(gfx::DrawList& list, const gfx::Material& fallback) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }
};

}  // namespace crux
