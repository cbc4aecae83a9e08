#pragma once
// Climbers in their looks rendered offscreen against a rock, as the climb's camera sees them:
// for checking looks by eye (a contact sheet of all ten) and for tests that want to see ink.

#include <optional>

#include "climber/RagdollDef.h"
#include "platform/Graphics.h"
#include "look/ClimberLookMesh.h"

namespace crux {

struct LookPictureDef {
  int width = 240;
  int height = 360;
  bool rock = true;  // a rock face behind, else the plain background
  gfx::Color background{0.55f, 0.68f, 0.85f, 1};
};

// One climber in the start pose, filling the picture's height. Nothing when the target cannot
// be made.
std::optional<gfx::Image> RenderClimberLook(gfx::Graphics& graphics, const RagdollDef& def, const gfx::Mesh& mesh,
                                            const gfx::Material& material, const LookPictureDef& picture = {});
// All looks side by side in rows of five, each in a picture of `cell`'s size.
std::optional<gfx::Image> RenderClimberSheet(gfx::Graphics& graphics, const RagdollDef& def, const ClimberSkins& skins,
                                             const LookPictureDef& cell = {});

}  // namespace crux
