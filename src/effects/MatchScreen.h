#pragma once
// Sets an orthographic camera's size once, at creation, so that exactly sceneWidth scene units
// span the screen's width whatever the phone's aspect.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

// What fitting needs of a camera. A camera component offers it by deriving from it as well.
class OrthographicCameraFit {
 public:
  virtual ~OrthographicCameraFit() = default;
  // Size in pixels of what the camera draws into: the screen, for the cameras fitted here.
  virtual int targetPixelWidth() const = 0;
  virtual int targetPixelHeight() const = 0;
  // Half the visible height, in scene units.
  virtual void SetOrthographicSize(float size) = 0;
};

class MatchScreen : public Behaviour<MatchScreen> {
 public:
  // A camera component that offers OrthographicCameraFit. Scene data: anything else gets a log
  // line and the camera is left as it was.
  Ref<Component> cam;
  float sceneWidth = 5.9f;

  void VisitRefs(RefVisitor& v) override { v(cam); }

 protected:
  void Awake() override;
};

}  // namespace crux
