#pragma once
// The on-screen stick: its knob follows the finger within a circle and publishes the offset on
// two named virtual axes. The knob is this component's object; positions are screen pixels.

#include <string>

#include "common/Vec3.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/UIPointerEvent.h"

namespace crux {

namespace ui {
class RectTransform;
}

enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class Joystick : public Behaviour<Joystick> {
 public:
  int MovementRange = 100;
  Ref<ui::RectTransform> parentCanvas;
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  Vec3 m_StartPos;
  bool m_UseX = false;
  bool m_UseY = false;
  VirtualAxisId m_HorizontalVirtualAxis;
  VirtualAxisId m_VerticalVirtualAxis;
  int customMovementRange = 0;
  float joyDelta = 0;

  void VisitRefs(RefVisitor& v) override;

  void DownFix(const ui::PointerEvent& event);
  void DragFix(const ui::PointerEvent& event);
  void UpFix(const ui::PointerEvent& event);
  float GetDelta() const { return joyDelta; }
  void CreateVirtualAxes();
  void UpdateVirtualAxes(Vec3 value);

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void TakeRestAndRange();
  void MoveKnob(const ui::PointerEvent& event);
};

}  // namespace crux
