#pragma once
// A frame like a climb's: sky and far hills, a lit rock face of 5000 triangles, a skinned
// climber and loose stones, a vignette pass, and a HUD of about ten labels over it. It serves
// the benchmarks and the screenshot command until the game's own scenes exist.

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Procedural.h"
#include "platform/Graphics.h"
#include "platform/Text.h"

namespace crux::engine::gfx {

struct DemoTexts {
  std::string heightLabel = "Height", timeLabel = "Time", healthLabel = "Health", gripLabel = "Grip";
  std::string header = "How to climb";
  // One line per language, shown on the panel at the bottom.
  std::vector<std::string> lines;
};

class DemoFrame {
 public:
  DemoFrame(crux::gfx::Graphics& graphics, crux::gfx::TextSystem& text, DemoTexts texts);
  ~DemoFrame();

  // The frame `seconds` into the climb (the climber reaches, the timer runs) into `target`.
  void Render(crux::gfx::RenderTarget target, float seconds);
  // Skip the vignette pass (to measure it).
  void SetImageEffect(bool on) { effect_ = on; }

 private:
  struct Label {
    crux::gfx::TextLabel label;
    crux::gfx::Material material;
  };
  void BuildUi(int width, int height, float seconds);

  crux::gfx::Graphics& graphics_;
  crux::gfx::TextSystem& text_;
  DemoTexts texts_;
  bool effect_ = true;
  crux::gfx::Mesh sky_, hills_, rock_, stone_, panel_;
  ClimberBody climber_;
  std::vector<crux::gfx::Mat4> bones_;
  crux::gfx::TextureId rockTexture_;
  crux::gfx::Material skyMaterial_, rockMaterial_, stoneMaterial_, bodyMaterial_, panelMaterial_, vignette_;
  std::vector<std::unique_ptr<Label>> labels_;
  std::vector<crux::gfx::Mesh> bars_;
  crux::gfx::DrawList scene_, ui_;
};

}  // namespace crux::engine::gfx
