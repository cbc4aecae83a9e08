#pragma once
// A scene that shows what the presentation does: a lit rock face under an evening sky, a climber
// whose fifteen body parts reach, push and lean with the stick, loose stones, dust and pebbles
// kicked off by a foot, an old-lens filter over the picture, a nature loop, and the game's own
// climb HUD playing as a climb would drive it (the pause button and "Back" stop the clock) under
// a card with a line in every language. The screenshot command and the frame benchmarks use it.

#include <string>
#include <vector>

namespace crux {

class Scene;

// The HUD's own words come from the descriptions in the current language; these are the lines
// of the language panel, one in each language.
struct ShowcaseTexts {
  std::vector<std::string> lines;  // shown on a panel at the bottom, one a line
};

inline constexpr const char* kShowcaseScene = "Showcase";

// One line in each of the eight languages, from the loaded descriptions (codes show as
// themselves when the document is missing).
ShowcaseTexts LocalizedShowcaseTexts();

// Fills `scene`; textures and shaders come from the engine's graphics (none in a run without).
void BuildShowcase(Scene& scene, const ShowcaseTexts& texts);

}  // namespace crux
