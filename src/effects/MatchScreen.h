#pragma once
// Sets an orthographic camera's size once, at creation, so that exactly sceneWidth scene units
// span a phone's width, and a wider screen shows what a 9:16 phone shows from top to bottom
// (OrthographicSizeFor).

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class MatchScreen : public Behaviour<MatchScreen> {
 public:
  Ref<Camera> cam;  // scene
  float sceneWidth = 5.9f;

  void VisitRefs(RefVisitor& v) override { v(cam); }

 protected:
  // Without a camera, or with a screen of no area, a log line and the camera keeps its size. A run
  // that renders nothing has no screen to fit and leaves the camera alone without a word.
  void Awake() override;
};

}  // namespace crux
