/*
 * Keeps its own angle, steps it by frame time and writes it to the transform.
 */
#include "effects/Rotate.h"

#include "effects/ScreenFit.h"
#include "platform/Time.h"

namespace crux {

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  // Starts from the stored angle, so rotation set elsewhere is overwritten.
  angle = SpinStep(angle, time().deltaTime());
  transform().SetEulerAngles(angle);
}

}  // namespace crux
