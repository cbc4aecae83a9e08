#pragma once
// Rendering as the game sees it: resources by handle, and passes. A pass renders a list of
// draws as one camera sees them into a target (the screen or an off-screen texture); a
// full-screen pass copies a texture into a target through a material. The scene renders first,
// then the camera's image effects, then the screen-space UI pass (an orthographic view in
// pixels with nothing cleared), so widgets and particles are just more draws.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GfxMath.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/RenderTexture.h"
#include "platform/Shader.h"
#include "platform/Texture.h"

namespace crux::gfx {

enum class ClearFlags { ColorAndDepth, DepthOnly, Nothing };

// What a camera component hands the renderer for one pass.
// The world is left-handed as the game's scenes are built: x right, y up, a camera looks along
// its +z. Front faces wind clockwise as the camera sees them.
struct CameraView {
  Mat4 worldToCamera;  // view matrix; see FromTransform
  bool orthographic = true;
  float orthographicSize = 5;  // half the visible height, in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  ClearFlags clear = ClearFlags::ColorAndDepth;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  // Normalised viewport within the target.
  float viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;

  Mat4 Projection(float aspect) const;
  // The view matrix of a camera placed at `position` with `rotation` (no scale): the inverse of
  // its transform, then z mirrored into GL's camera space, which looks down -z.
  static Mat4 FromTransform(Vec3 position, Quat rotation);
  // The camera's right and up in the world, unit length: billboards (particles) face the camera
  // by spanning their quads with these.
  Vec3 Right() const { return {worldToCamera.At(0, 0), worldToCamera.At(0, 1), worldToCamera.At(0, 2)}; }
  Vec3 Up() const { return {worldToCamera.At(1, 0), worldToCamera.At(1, 1), worldToCamera.At(1, 2)}; }
  // A pixel-space orthographic view of a w x h target, y up, origin lower left: the UI pass.
  static CameraView ScreenSpace(int width, int height);
};

// One directional light, ambient and a rim term: enough for a rock face and a climber to read.
struct Lighting {
  Vec3 towardsLight = Normalized(Vec3{-0.4f, 0.7f, -0.6f});
  Color lightColor{1.0f, 0.96f, 0.88f, 1};
  Color ambient{0.36f, 0.40f, 0.48f, 1};
  Color rim{0.55f, 0.62f, 0.75f, 1};
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  Mat4 objectToWorld;
  // Sprites and UI order by these within a queue: a later layer draws over an earlier one, then
  // a larger order over a smaller one.
  int sortingLayer = 0;
  int sortingOrder = 0;
  // The point, in the object's frame, whose distance orders see-through draws.
  Vec3 sortPoint{};
  // Bone matrices (bone to world times bind pose) for skinned meshes; empty otherwise.
  std::span<const Mat4> bones;
};

// The draws of one pass, valid for the call that renders it.
struct DrawList {
  std::vector<DrawItem> items;
  Lighting lighting;
  void Add(const DrawItem& item) { items.push_back(item); }
  void Clear() { items.clear(); }
};

class Graphics {
 public:
  virtual ~Graphics() = default;

  // Size in pixels of the screen's drawable area (on high-DPI screens larger than the window).
  virtual TextureSize ScreenSize() const = 0;
  // True when off-screen targets work and the full-screen pass shaders compile.
  virtual bool SupportsImageEffects() = 0;

  // Textures. `pixels` is an Image-layout buffer of width*height texels (top row first; four
  // bytes each, one for Alpha8), or empty; rectangles count pixels from the top left. In texture
  // coordinates (0, 0) is the picture's lower-left corner, as in render targets.
  virtual TextureId CreateTexture(const TextureDef& def, std::span<const std::uint8_t> pixels = {}) = 0;
  // A PNG file; none (with a log line) when it does not decode.
  virtual TextureId LoadTexture(const std::string& path, const TextureDef& def = {}) = 0;
  virtual bool UpdateTexture(TextureId texture, int x, int y, int width, int height,
                             std::span<const std::uint8_t> pixels) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual std::optional<TextureSize> GetTextureSize(TextureId texture) const = 0;

  virtual RenderTextureId CreateRenderTexture(const RenderTextureDef& def) = 0;
  virtual void DestroyRenderTexture(RenderTextureId target) = 0;
  virtual TextureId ColorTexture(RenderTextureId target) const = 0;
  virtual std::optional<TextureSize> GetRenderTextureSize(RenderTextureId target) const = 0;
  // A pooled target for intermediate images; hand it back when the frame's passes are done.
  virtual RenderTextureId AcquireTemporary(int width, int height, bool depth) = 0;
  virtual void ReleaseTemporary(RenderTextureId target) = 0;

  // content/shaders/<name>.vert and .frag. None, with a log line, when missing or broken.
  virtual ShaderId FindShader(std::string_view name) = 0;

  // One camera pass of `list` into `target`.
  virtual void Render(const CameraView& view, const DrawList& list, RenderTarget target) = 0;
  // A full-screen pass: `source` into `target` through `material` (its "_MainTex" is set to the
  // source for the pass); a plain copy when `material` is null.
  virtual void Blit(TextureId source, RenderTarget target, const Material* material) = 0;
  // The target's pixels, top row first. None when the target is gone.
  virtual std::optional<Image> ReadPixels(RenderTarget target) = 0;

  // Size of a target in pixels (the screen's drawable size for the screen).
  std::optional<TextureSize> TargetSize(RenderTarget target) const {
    if (target.IsScreen()) return ScreenSize();
    return GetRenderTextureSize(target.texture);
  }
};

// A camera's image through its effects in order: the scene renders into a temporary target,
// each effect draws the previous image into the next, the last one into `target`. An effect is
// called with the source texture and the destination and must draw it (Blit); without effects
// the scene renders straight into `target`.
using ImageEffect = std::function<void(Graphics& graphics, TextureId source, RenderTarget destination)>;
void RenderWithEffects(Graphics& graphics, const CameraView& view, const DrawList& list, RenderTarget target,
                       std::span<const ImageEffect> effects);

}  // namespace crux::gfx
