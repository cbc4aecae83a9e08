/*
 * Draws climbers into an offscreen render texture and reads the pixels back as an image. One
 * function poses the mesh by the ragdoll's start pose, renders it and frees the target; the other
 * calls it once per look and copies the results into a grid. A failure comes back as an empty
 * optional, and one failed look gives up the whole sheet.
 */
#include "support/ClimberLookRender.h"

#include <algorithm>
#include <cstring>

#include "rock/Procedural.h"

namespace crux {

using namespace crux::gfx;

std::optional<Image> RenderClimberLook(Graphics& graphics, const RagdollDef& def, const Mesh& mesh,
                                       const Material& material, const LookPictureDef& picture) {
  const RenderTextureId target = graphics.CreateRenderTexture({.width = picture.width, .height = picture.height});
  if (!target) return std::nullopt;
  const std::vector<RagdollPose> pose = StartPose(def);
  const std::vector<Mat4> bones = SkinMatricesFor(mesh, PartMatrices(def, pose));

  CameraView view;
  view.orthographic = true;
  view.orthographicSize = 1.25f;
  view.worldToCamera = CameraView::FromTransform({0, 1.05f, -10}, {});
  view.clearColor = picture.background;
  DrawList list;
  // The rock stands a little behind the climber, its bumps reaching toward the camera.
  static const Mesh rock =
      procedural::BuildRockFace({.width = 4, .height = 4, .columns = 30, .rows = 30, .relief = 0.3f, .seed = 3});
  // The draw list keeps the address of this material, so it has to live until Render has run, even
  // when no rock is drawn.
  Material rockMaterial(graphics.FindShader("lit"));
  if (picture.rock)
    list.Add({.mesh = &rock, .material = &rockMaterial, .objectToWorld = Mat4::Translation({0, -0.8f, 0.75f})});
  list.Add({.mesh = &mesh, .material = &material, .bones = bones});
  graphics.Render(view, list, {target});
  // The pixels have to be read before the texture is destroyed. The texture is freed whether or
  // not the read gave an image.
  std::optional<Image> image = graphics.ReadPixels({target});
  graphics.DestroyRenderTexture(target);
  return image;
}

std::optional<Image> RenderClimberSheet(Graphics& graphics, const RagdollDef& def, const ClimberSkins& skins,
                                        const LookPictureDef& cell) {
  // A look needs both a mesh and a material, so the shorter list sets the count.
  const int count = static_cast<int>(std::min(skins.skinMeshs.size(), skins.skinMats.size()));
  if (count == 0) return std::nullopt;
  // The row count rounds up: 7 looks give 5 columns and (7 + 4) / 5 = 2 rows, while 3 looks give 3
  // columns and one row.
  const int columns = std::min(count, 5), rows = (count + columns - 1) / columns;
  // Four bytes a pixel, all zero at first, so cells left over in the last row stay zero.
  Image sheet{cell.width * columns, cell.height * rows,
              std::vector<std::uint8_t>(static_cast<std::size_t>(cell.width * columns) * cell.height * rows * 4)};
  for (int i = 0; i < count; ++i) {
    std::optional<Image> one = RenderClimberLook(graphics, def, *skins.skinMeshs[i], *skins.skinMats[i], cell);
    if (!one) return std::nullopt;
    // With the default cell of 240 x 360, look 7 goes to column 2 of row 1, at pixel (480, 360).
    // It is copied row by row, since a sheet row is wider than a cell's.
    const int x0 = (i % columns) * cell.width, y0 = (i / columns) * cell.height;
    for (int y = 0; y < cell.height; ++y)
      std::memcpy(sheet.Pixel(x0, y0 + y), one->Pixel(0, y), static_cast<std::size_t>(cell.width) * 4);
  }
  return sheet;
}

}  // namespace crux
