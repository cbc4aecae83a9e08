/*
 * Drives both filters through one sequence: Awake publishes the settings, Update takes the shared
 * ones back, and OnRenderImage fills the material and blits through it. The subclasses supply only
 * the frame's properties, which Apply copies onto the material by type.
 */
#include "effects/ScreenFilters.h"

#include <span>
#include <string>
#include <variant>

#include "platform/Graphics.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace crux {
namespace {

void Apply(gfx::Material& material, std::span<const ShaderProperty> properties) {
  for (const ShaderProperty& p : properties) {
    const std::string name(p.name);
    if (const float* f = std::get_if<float>(&p.value)) {
      material.SetFloat(name, *f);
    } else {
      // Relies on the variant having just two alternatives; a third would make this throw.
      const Float4& v = std::get<Float4>(p.value);
      material.SetVector(name, gfx::Vec4{v[0], v[1], v[2], v[3]});
    }
  }
}

}  // namespace

void ScreenFilter::Awake() {
  // Comes before the support check, so a filter about to be switched off still sets the shared
  // values.
  PublishShared();
  gfx::Graphics* graphics = GetGraphics(engine());
  if (!graphics || !graphics->SupportsImageEffects()) SetEnabled(false);
}

gfx::Material& ScreenFilter::material() {
  // The shader is read only when no material exists, so a changed SCShader takes effect after
  // OnDisable has dropped the old one.
  if (!SCMaterial) SCMaterial = std::make_shared<gfx::Material>(SCShader);
  return *SCMaterial;
}

void ScreenFilter::OnRenderImage(gfx::Graphics& graphics, gfx::TextureId source, gfx::RenderTarget destination) {
  // Leaves before the time advances, so the clock stands still while there is no shader.
  if (!SCShader) {
    graphics.Blit(source, destination, nullptr);
    return;
  }
  gfx::Material& m = material();
  // A source of unknown size falls back to a default TextureSize.
  const gfx::TextureSize frame = graphics.GetTextureSize(source).value_or(gfx::TextureSize{});
  // Has to precede the blit, which draws with the values set here.
  SetFrameProperties(m, time().deltaTime(), frame);
  graphics.Blit(source, destination, &m);
}

void Filter_Arcade::SetFrameProperties(gfx::Material& material, float frameSeconds, gfx::TextureSize frame) {
  Apply(material, NextFrame(frameSeconds, frame.width, frame.height));
}

void Filter_Vintage::SetFrameProperties(gfx::Material& material, float frameSeconds, gfx::TextureSize) {
  Apply(material, NextFrame(frameSeconds));
}

}  // namespace crux
