#pragma once
// How much of the screen's resolution the 3D scene is drawn at, chosen from how long frames
// take: a phone that cannot fill every pixel at 30 frames a second draws the rock at fewer of
// them and stretches it, while the HUD and text keep the screen's own.

namespace crux::engine::gfx {

class SceneScale {
 public:
  explicit SceneScale(float budgetSeconds = 1.0f / 30.0f) : budget_(budgetSeconds) {}

  // After each frame: how long it took, and the screen's height in pixels.
  void Observe(float frameSeconds, int screenHeight);
  float scale() const { return scale_; }

  // The least scale of the gradual steps for a screen: the scene keeps at least 720 rows (the
  // climber some 75 pixels tall, limbs and grips still plain) and never drops under half the
  // screen's resolution.
  static float Floor(int screenHeight);
  // The least scale of all: a third, where frames at the floor still miss the budget and a third
  // of the screen keeps 640 rows or more (a 1080x1920 phone's scene at 360x640: the climber
  // stands well over a hundred rows tall in the climb's view, limbs, hands and harness plain).
  // A third, not some scale between, because the screen is then a whole multiple of the scene
  // and the stretch is a cheap nearest copy, each scene pixel a crisp 3x3 block; a linear
  // stretch of two million pixels would eat most of what the smaller scene saves.
  static float Least(int screenHeight);

 private:
  float budget_;
  float scale_ = 1;
  float average_ = 0;
  int frames_ = 0;
};

}  // namespace crux::engine::gfx
