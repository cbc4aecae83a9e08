#pragma once
// The two full-screen camera filters. Each sits on a camera's object and, after the camera has
// drawn its picture, copies it to the destination through a material built from its shader,
// feeding the shader a running time and the filter's parameters (see FilterParams.h for the
// values shared by every filter of a kind).
//
// Without a shader the picture passes through unchanged. Where full-screen effects are not
// supported (or nothing renders, as in headless runs) a filter switches itself off at creation.

#include <memory>

#include "effects/FilterParams.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Shader.h"

namespace crux {

// What both filters share: the shader, the material made from it on first need and dropped when
// the filter is switched off, and the order of the moments.
class ScreenFilter : public Component, public PostEffect {
 public:
  gfx::ShaderId SCShader;  // scene

  void OnRenderImage(gfx::Graphics& graphics, gfx::TextureId source, gfx::RenderTarget destination) final;
  // The material while it exists: from the first drawn frame until the filter is switched off.
  const gfx::Material* builtMaterial() const { return SCMaterial.get(); }

 protected:
  ScreenFilter() = default;
  // A copy makes its own material.
  ScreenFilter(const ScreenFilter& other) : Component(other), PostEffect(other), SCShader(other.SCShader) {}

  void Awake() override;
  void Update() override { TakeShared(); }
  void OnDisable() override { SCMaterial.reset(); }

  virtual void PublishShared() const = 0;
  virtual void TakeShared() = 0;
  // Advances the time and sets this frame's properties on the material.
  virtual void SetFrameProperties(gfx::Material& material, float frameSeconds, gfx::TextureSize frame) = 0;

 private:
  gfx::Material& material();
  gfx::MaterialRef SCMaterial;
};

class Filter_Arcade final : public ScreenFilter, public ArcadeFilterParams {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Filter_Arcade>(*this); }
  // After the fields were edited by a tool: publishes them as creation does.
  void OnValidate() const { PublishShared(); }

 protected:
  void PublishShared() const override { ArcadeFilterParams::PublishShared(); }
  void TakeShared() override { ArcadeFilterParams::TakeShared(); }
  void SetFrameProperties(gfx::Material& material, float frameSeconds, gfx::TextureSize frame) override;
};

class Filter_Vintage final : public ScreenFilter, public VintageFilterParams {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Filter_Vintage>(*this); }
  void OnValidate() const { PublishShared(); }

 protected:
  void PublishShared() const override { VintageFilterParams::PublishShared(); }
  void TakeShared() override { VintageFilterParams::TakeShared(); }
  void SetFrameProperties(gfx::Material& material, float frameSeconds, gfx::TextureSize frame) override;
};

}  // namespace crux
