#pragma once
// A material: a shader and its named properties. Names are the shader's uniform names
// ("_Color", "_MainTex", "_TimeX", "_ScreenResolution"); a property the shader does not declare
// is kept and ignored.

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/GfxMath.h"
#include "platform/Shader.h"
#include "platform/Texture.h"

namespace crux::gfx {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, None };
// A mark a draw leaves on its pixels for later draws to keep off: what stands in front of a
// surface can be drawn before it, so the surface is not shaded where it is hidden, and the
// surface's shades, which ignore depth, still stay off what is in front. The surface clears the
// mark where it comes out in front after all.
enum class StencilMode { None, Mark, Unmark, SkipMarked };

// Lower queues draw first: opaque geometry, then the see-through kind sorted back to front.
namespace queue {
inline constexpr int kOpaque = 2000;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace queue

class Material {
 public:
  using Value = std::variant<float, Vec4, TextureId>;

  Material() = default;
  explicit Material(ShaderId program) : shader(program) {}

  ShaderId shader;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool depthTest = true;
  bool depthWrite = true;
  int renderQueue = queue::kOpaque;
  // Light worked out at the vertices and blended across the triangles, where a shader offers it
  // (the lit one does): for broad, finely cut surfaces far behind the action, such as the wall
  // behind the holds, that fill the screen and would cost a full lighting sum at every pixel.
  bool vertexLighting = false;
  StencilMode stencil = StencilMode::None;

  void SetFloat(const std::string& name, float value) { properties_[name] = value; }
  void SetVector(const std::string& name, Vec4 value) { properties_[name] = value; }
  void SetColor(const std::string& name, Color c) { properties_[name] = Vec4{c.r, c.g, c.b, c.a}; }
  void SetTexture(const std::string& name, TextureId texture) { properties_[name] = texture; }

  // Zero / none when the property was never set (or holds another kind).
  float GetFloat(const std::string& name) const;
  Vec4 GetVector(const std::string& name) const;
  Color GetColor(const std::string& name) const;
  TextureId GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const { return properties_.count(name) != 0; }

  // The main colour and texture: "_Color" (white when unset) and "_MainTex".
  Color color() const { return HasProperty("_Color") ? GetColor("_Color") : Color{}; }
  void set_color(Color c) { SetColor("_Color", c); }
  TextureId mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(TextureId t) { SetTexture("_MainTex", t); }

  // See-through set-up in one step: alpha blending, no depth writes, transparent queue.
  void MakeTransparent(BlendMode mode = BlendMode::Alpha);

  const std::map<std::string, Value, std::less<>>& Properties() const { return properties_; }

 private:
  std::map<std::string, Value, std::less<>> properties_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace crux::gfx
