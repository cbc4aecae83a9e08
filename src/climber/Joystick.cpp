#include "climber/Joystick.h"

#include <algorithm>
#include <cmath>

#include "common/Rounding.h"
#include "platform/UIRectTransform.h"

namespace crux {

void Joystick::OnEnable() {
  TakeRestAndRange();
  CreateVirtualAxes();
}

void Joystick::Start() { TakeRestAndRange(); }

void Joystick::Update() {
  if (!held_) TakeRestAndRange();
}

void Joystick::OnDisable() {
  // By registration, so a stick that was replaced on screen cannot remove its successor's axes.
  if (m_UseX) Input::UnregisterVirtualAxis(m_HorizontalVirtualAxis);
  if (m_UseY) Input::UnregisterVirtualAxis(m_VerticalVirtualAxis);
}

void Joystick::TakeRestAndRange() {
  m_StartPos = transform().position();
  if (const ui::RectTransform* rect = GetComponent<ui::RectTransform>()) {
    // Worked out from the layout now, not from a Transform the last frame wrote.
    const ui::Vec2 screen = rect->screenPosition();
    m_StartPos = {screen.x, screen.y, m_StartPos.z};
    restAnchored_ = rect->anchoredPosition();
    restAnchoredKnown_ = true;
  }
  const float scale = parentCanvas ? parentCanvas->localScale().x : 1.0f;
  customMovementRange = RoundHalfEven(static_cast<double>(scale * static_cast<float>(MovementRange)));
}

void Joystick::CreateVirtualAxes() {
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  if (m_UseX) {
    if (Input::AxisExists(horizontalAxisName)) Input::UnregisterVirtualAxis(horizontalAxisName);
    m_HorizontalVirtualAxis = Input::RegisterVirtualAxis(horizontalAxisName);
  }
  if (m_UseY) {
    if (Input::AxisExists(verticalAxisName)) Input::UnregisterVirtualAxis(verticalAxisName);
    m_VerticalVirtualAxis = Input::RegisterVirtualAxis(verticalAxisName);
  }
}

void Joystick::UpdateVirtualAxes(Vec3 value) {
  // A canvas scaled down to nothing leaves no travel: the stick then reads 0 instead of
  // dividing by zero into the jump.
  const float range = static_cast<float>(customMovementRange);
  Vec3 delta = range > 0 ? (value - m_StartPos) * (1.0f / range) : Vec3{};
  if (m_UseX) Input::SetAxis(m_HorizontalVirtualAxis, delta.x);
  if (m_UseY) Input::SetAxis(m_VerticalVirtualAxis, delta.y);
}

void Joystick::MoveKnob(const ui::PointerEvent& event) {
  const int range = customMovementRange;
  if (range <= 0) {
    joyDelta = 0;
    UpdateVirtualAxes(m_StartPos);
    return;
  }
  const float r = static_cast<float>(range);
  Vec3 offset{};
  if (m_UseX) {
    int dx = TruncateToInt(static_cast<double>(event.position.x - m_StartPos.x));
    dx = std::clamp(dx, -range, range);
    joyDelta = static_cast<float>(std::abs(dx)) / r;
    offset.x = static_cast<float>(dx);
  }
  if (m_UseY) {
    int dy = TruncateToInt(static_cast<double>(event.position.y - m_StartPos.y));
    dy = std::clamp(dy, -range, range);
    const float d = static_cast<float>(std::abs(dy)) / r;
    if (d > joyDelta) joyDelta = d;
    offset.y = static_cast<float>(dy);
  }
  const float length = Length(offset);
  if (length > r) offset = offset * (r / length);
  const Vec3 knob = m_StartPos + offset;
  transform().SetPosition(knob);
  UpdateVirtualAxes(knob);
}

void Joystick::DownFix(const ui::PointerEvent& event) {
  // The knob is at rest under a new press: measure from where the screen shows it now.
  if (!held_) TakeRestAndRange();
  held_ = true;
  MoveKnob(event);
}

void Joystick::DragFix(const ui::PointerEvent& event) { MoveKnob(event); }

void Joystick::UpFix(const ui::PointerEvent& /*event*/) {
  held_ = false;
  ui::RectTransform* rect = GetComponent<ui::RectTransform>();
  if (rect && restAnchoredKnown_) {
    rect->SetAnchoredPosition(restAnchored_);
  } else {
    transform().SetPosition(m_StartPos);
  }
  UpdateVirtualAxes(m_StartPos);
}

bool Joystick::InDeadZone(float h, float v) const { return std::hypot(h, v) < deadZone; }

void Joystick::VisitRefs(RefVisitor& v) { v(parentCanvas); }

}  // namespace crux
