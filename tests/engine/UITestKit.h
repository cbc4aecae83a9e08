#pragma once
// A phone-sized canvas (1080 x 1920 pixels, designed at the same resolution) and a finger to
// press, drag and lift on it.

#include <gtest/gtest.h>

#include <array>

#include "platform/UI.h"

namespace crux::testing {

// A widget that writes down what it heard.
class PointerLog : public ui::Widget {
 public:
  bool press = true;
  bool drag = false;
  float threshold = ui::kDefaultDragThreshold;
  std::vector<std::string> heard;
  ui::Vec2 lastPosition;

  bool HandlesPress() const override { return press; }
  bool HandlesDrag() const override { return drag; }
  float DragThreshold() const override { return threshold; }
  void OnPointerDown(const ui::PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const ui::PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const ui::PointerEvent& e) override { Note("click", e); }
  void OnBeginDrag(const ui::PointerEvent& e) override { Note("begin", e); }
  void OnDrag(const ui::PointerEvent& e) override { Note("drag", e); }
  void OnEndDrag(const ui::PointerEvent& e) override { Note("end", e); }

 private:
  void Note(const char* what, const ui::PointerEvent& e) {
    heard.emplace_back(what);
    lastPosition = e.position;
  }
};

class UITest : public ::testing::Test {
 protected:
  ui::Canvas canvas{{.screenSize = {1080, 1920}}};
  ui::PointerRouter router;

  std::array<ui::Canvas*, 1> canvases() { return {&canvas}; }
  void Send(ui::PointerInput::Phase phase, ui::Vec2 at, int id = 0) {
    router.Feed({.pointerId = id, .phase = phase, .position = at}, canvases());
  }
  void Press(ui::Vec2 at, int id = 0) { Send(ui::PointerInput::Phase::Down, at, id); }
  void Move(ui::Vec2 at, int id = 0) { Send(ui::PointerInput::Phase::Move, at, id); }
  void Lift(ui::Vec2 at, int id = 0) { Send(ui::PointerInput::Phase::Up, at, id); }
  void Tap(ui::Vec2 at, int id = 0) {
    Press(at, id);
    Lift(at, id);
  }
  void Frame(float dt = 1.0f / 30, float unscaled = 1.0f / 30) {
    canvas.Update({.deltaTime = dt, .unscaledDeltaTime = unscaled});
  }

  // A pinned element of a size at a place (its centre, in canvas units from the canvas centre).
  ui::Element& Box(ui::Element& parent, const char* name, ui::Vec2 centre, ui::Vec2 size) {
    return parent.AddChild(name, {.anchoredPosition = centre, .sizeDelta = size});
  }
  // A box that catches the pointer and logs it.
  PointerLog& Target(ui::Element& parent, const char* name, ui::Vec2 centre, ui::Vec2 size) {
    ui::Element& e = Box(parent, name, centre, size);
    e.Add<ui::Image>();
    return e.Add<PointerLog>();
  }
};

inline std::vector<std::string> Heard(std::initializer_list<const char*> events) {
  return {events.begin(), events.end()};
}

}  // namespace crux::testing
