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

  // The least scale for a screen: the scene keeps at least 720 rows (the climber some 75 pixels
  // tall, limbs and grips still plain) and never drops under half the screen's resolution.
  static float Floor(int screenHeight);

 private:
  float budget_;
  float scale_ = 1;
  float average_ = 0;
  int frames_ = 0;
};

}  // namespace crux::engine::gfx
