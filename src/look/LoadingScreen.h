#pragma once
// What a window start shows while its first scene is being built, so the player sees a picture
// within a blink of the start rather than a blank window: the menu's dark loading look, the
// localized loading caption and a bar that follows the building's steps. It is built of plain
// rectangles and text, nothing read or painted, in the scene kept across loads, and goes once
// the scene it waits for is running.

namespace crux {

class Scene;
class GameObject;
namespace ui {
class Image;
}

struct LoadingScreen {
  GameObject* root = nullptr;
  ui::Image* bar = nullptr;

  // `done` from 0 to 1.
  void Show(float done) const;
  // Hidden at once, gone at the end of the next frame.
  void Close(Scene& kept) const;
};

LoadingScreen BuildLoadingScreen(Scene& kept);

}  // namespace crux
