#pragma once
// Turns the interface's draw list into the renderer's draws: a mesh and a material per command,
// text laid out by the renderer's text system at the screen's pixel size, clip rectangles cut
// into the triangles themselves (the renderer has no scissor). The meshes, labels and materials
// are kept from frame to frame, so a label that does not change rasterises nothing again.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Text.h"
#include "platform/UIDrawList.h"

namespace crux::ui {

// Cuts triangles to a rectangle: what lies outside goes, edges crossing it are cut, with uv and
// colour interpolated.
void ClipTriangles(std::vector<UIVertex>& vertices, std::vector<std::uint32_t>& indices, const Rect& clip);

class CanvasDraws {
 public:
  // Appends renderer draws for `commands` to `list`, valid until the next Convert. Overlay draws
  // ignore depth and take their order from their place in the list; scene draws test depth and
  // take `sortingOrder`. Without a text system, text is left out.
  void Convert(const UIDrawList& commands, gfx::DrawList& list, gfx::Graphics& graphics, gfx::TextSystem* text,
               bool overlay, int sortingOrder = 0);

 private:
  struct Slot {
    gfx::Mesh mesh;
    gfx::TextLabel label;
    gfx::Material material;
  };
  Slot& Next(std::size_t index, gfx::Graphics& graphics, bool overlay);

  std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace crux::ui
