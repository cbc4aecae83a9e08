#pragma once
// Fits a canvas to the phone once, at creation: screens narrower than 9:16 fit the designer's
// reference width (so nothing is cut off at the sides), wider ones fit its height.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UICanvas.h"

namespace crux {

class MatchCanvas : public Behaviour<MatchCanvas> {
 public:
  Ref<ui::CanvasScaler> canvasScaler;  // scene
  // Screen width / height as measured at creation; 0 for a screen of no height.
  float aspect = 0.0f;

  void VisitRefs(RefVisitor& v) override { v(canvasScaler); }

 protected:
  // The screen is the renderer's; in a run that renders nothing it is the one the scaler's canvas
  // was given. Without a scaler: a log line and nothing else.
  void Awake() override;
};

}  // namespace crux
