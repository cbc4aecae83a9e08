#pragma once
// A scene that shows what the renderer does until the game's own scenes exist: a lit rock face
// under an evening sky, a climber whose fifteen body parts reach and push, loose stones, a
// vignette over the picture and a HUD with text in every language. The screenshot command and
// the frame benchmarks use it.

#include <string>
#include <vector>

namespace crux {

class Scene;

struct ShowcaseTexts {
  std::string height = "Height", time = "Time", health = "Health", grip = "Grip";
  std::string header = "How to climb";
  std::vector<std::string> lines;  // shown on a panel at the bottom, one a line
};

inline constexpr const char* kShowcaseScene = "Showcase";

// The HUD's words in the current language, and one line in each of the eight languages, from
// the loaded descriptions (codes show as themselves when the document is missing).
ShowcaseTexts LocalizedShowcaseTexts();

// Fills `scene`; textures and shaders come from the engine's graphics (none in a run without).
void BuildShowcase(Scene& scene, const ShowcaseTexts& texts);

}  // namespace crux
