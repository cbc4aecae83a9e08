#pragma once
// A phone-sized screen canvas (1080 x 1920 pixels, designed at the same resolution) in a running
// scene, and a finger to press, drag and lift on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestKit.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/UISystem.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace crux::testing {

// A handler that writes down what it heard.
class PointerLog : public Behaviour<PointerLog>, public ui::PointerHandler {
 public:
  bool press = true;
  bool drag = false;
  float threshold = ui::kDefaultDragThreshold;
  std::vector<std::string> heard;
  // Also written here, when set: for logs that outlive the handler.
  std::vector<std::string>* copy = nullptr;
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
    if (copy) copy->emplace_back(what);
    lastPosition = e.position;
  }
};

class UITest : public ::testing::Test {
 protected:
  UITest() {
    ui = &engine().AddSystem<ui::UISystem>(ui::Vec2{1080, 1920});
    LoadTestScene(host, [this](Scene& scene) {
      root = &scene.CreateObject("Canvas");
      canvas = &root->AddComponent<ui::Canvas>();
      scaler = &root->AddComponent<ui::CanvasScaler>();
    });
    host.RunFrame();
  }

  Engine& engine() { return host.engine(); }
  void Send(ui::PointerInput::Phase phase, ui::Vec2 at, int id = 0) {
    ui->Feed({.pointerId = id, .phase = phase, .position = at});
  }
  void Press(ui::Vec2 at, int id = 0) { Send(ui::PointerInput::Phase::Down, at, id); }
  void Move(ui::Vec2 at, int id = 0) { Send(ui::PointerInput::Phase::Move, at, id); }
  void Lift(ui::Vec2 at, int id = 0) { Send(ui::PointerInput::Phase::Up, at, id); }
  void Tap(ui::Vec2 at, int id = 0) {
    Press(at, id);
    Lift(at, id);
  }
  void Frame(float seconds = 1.0f / 30) { host.RunFrame(seconds); }
  void Frames(int n, float seconds = 1.0f / 30) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }

  // A pinned rectangle of a size at a place (its centre, in canvas units from the parent's
  // centre).
  GameObject& Box(GameObject& parent, const char* name, ui::Vec2 centre, ui::Vec2 size) {
    return ui::AddElement(parent, name, {.anchoredPosition = centre, .sizeDelta = size});
  }
  // A box that catches the pointer and logs it.
  PointerLog& Target(GameObject& parent, const char* name, ui::Vec2 centre, ui::Vec2 size) {
    GameObject& e = Box(parent, name, centre, size);
    e.AddComponent<ui::Image>();
    return e.AddComponent<PointerLog>();
  }

  engine::HeadlessHost host;
  ui::UISystem* ui = nullptr;
  GameObject* root = nullptr;
  ui::Canvas* canvas = nullptr;
  ui::CanvasScaler* scaler = nullptr;
};

inline std::vector<std::string> Heard(std::initializer_list<const char*> events) {
  return {events.begin(), events.end()};
}

// Screen rectangle of an object: from its lower-left to its upper-right corner, in pixels.
inline ui::Rect ScreenRect(const GameObject& o) {
  const ui::RectTransform& r = *o.GetComponent<ui::RectTransform>();
  const ui::Rect local = r.localRect();
  const ui::Vec2 a = r.LocalToScreen(local.min());
  const ui::Vec2 b = r.LocalToScreen(local.max());
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace crux::testing
