#pragma once
// The run's profile for the end screen: the climber's height over the run's time, with the
// grabs, falls and hits marked, and the rock's record height as a line. The climb only appends
// one sample per frame it runs (and a mark when something happened); the chart is drawn once,
// when the end screen opens.

#include <vector>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Texture.h"

namespace crux {

class PlayerController;
namespace ui {
class Image;
}

struct ProfileMark {
  enum class Kind { Grab, Fall, Hit };
  Kind kind = Kind::Grab;
  float time = 0;
  float height = 0;
};

struct ProfileData {
  std::vector<float> times;    // run seconds of each sample
  std::vector<float> heights;  // metres
  std::vector<ProfileMark> marks;
};

// The chart as a picture: dark card, the height line, the marks, the record line.
gfx::Image DrawProfile(const ProfileData& data, float recordHeight, float rockHeight, int width, int height);

class RunProfile : public Behaviour<RunProfile> {
 public:
  Ref<PlayerController> player;
  Ref<ui::Image> chart;
  int width = 640, height = 240;  // pixels of the drawn chart

  const ProfileData& data() const { return data_; }
  // Draws the chart into `chart` (a picture only where there are graphics).
  void Draw(float recordHeight, float rockHeight);
  // A made-up climb to `top` metres in `seconds`, with a fall on the way: the review pictures of the
  // end screen, which show a run nobody climbed.
  void Imagine(float top, float seconds);

  RunProfile() = default;
  RunProfile(const RunProfile& other) : Behaviour<RunProfile>(other), player(other.player), chart(other.chart) {}
  void VisitRefs(RefVisitor& v) override { v(player, chart); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  ProfileData data_;
  bool wasFalling_ = false;
  bool leftHeld_ = false, rightHeld_ = false;
  float lastHealth_ = -1;
  gfx::TextureId texture_;
};

}  // namespace crux
