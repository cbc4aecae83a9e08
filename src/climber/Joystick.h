#pragma once
// The on-screen stick: its knob follows the finger within a circle and publishes the offset on
// two named virtual axes. The knob is this component's object; positions are screen pixels.

#include <string>

#include "common/Vec3.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/UIGeometry.h"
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
  // A release whose aim is shorter than this share of the travel is no pull: it cancels the aim.
  float deadZone = 0.15f;

  void VisitRefs(RefVisitor& v) override;

  void DownFix(const ui::PointerEvent& event);
  void DragFix(const ui::PointerEvent& event);
  void UpFix(const ui::PointerEvent& event);
  float GetDelta() const { return joyDelta; }
  void CreateVirtualAxes();
  void UpdateVirtualAxes(Vec3 value);
  // Whether an aim (h, v), as the climber last read it, lies in the dead zone about the rest.
  bool InDeadZone(float h, float v) const;
  // A finger is on the knob: the rest and the travel stay as they were when it pressed.
  bool held() const { return held_; }
  // The rest from where the knob stands and the travel from the canvas, now.
  void TakeRestAndRange();

 protected:
  void OnEnable() override;
  void Start() override;
  // The window may have been resized or gone fullscreen since the last frame: the knob's rest and
  // travel follow the screen whenever no finger holds it.
  void Update() override;
  void OnDisable() override;

 private:
  void MoveKnob(const ui::PointerEvent& event);
  bool held_ = false;
  // The rest as the knob's layout has it, so the knob goes home to where the screen now puts it.
  ui::Vec2 restAnchored_{};
  bool restAnchoredKnown_ = false;
};

}  // namespace crux
