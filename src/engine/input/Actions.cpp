/*
 * Keeps the named input actions in one process-wide list that all the static Input methods share.
 * Each frame must call BeginActionFrame before that frame's presses, or the new down marks are
 * wiped before anyone reads them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace crux {
namespace {

struct Action {
  std::string name;
  bool held = false;
  bool wentDown = false;  // during the current frame
};

// Two or three actions: a list searched by name is all it takes.
std::vector<Action>& actions() {
  static std::vector<Action> a;
  return a;
}

Action* Find(std::string_view name) {
  auto& a = actions();
  auto it = std::find_if(a.begin(), a.end(), [&](const Action& x) { return x.name == name; });
  return it == a.end() ? nullptr : &*it;
}

// The reference holds only until the next action is added, which may move the list.
Action& Named(std::string_view name) {
  if (Action* a = Find(name)) return *a;
  return actions().emplace_back(Action{.name = std::string(name)});
}

}  // namespace

bool Input::GetActionDown(std::string_view name) {
  const Action* a = Find(name);
  return a && a->wentDown;
}

bool Input::GetAction(std::string_view name) {
  const Action* a = Find(name);
  return a && a->held;
}

void Input::PressAction(std::string_view name) {
  Action& a = Named(name);
  // Pressing an action already held gives no second down.
  if (!a.held) a.wentDown = true;
  a.held = true;
}

// The down mark stays: a press and release before the same frame still reads as down, though no
// longer held.
void Input::ReleaseAction(std::string_view name) {
  if (Action* a = Find(name)) a->held = false;
}

void Input::BeginActionFrame() {
  for (Action& a : actions()) a.wentDown = false;
}

// The action stays held, so it must be released before it can go down again.
void Input::SwallowActionDown(std::string_view name) {
  if (Action* a = Find(name)) a->wentDown = false;
}

void Input::ReleaseAllActions() {
  for (Action& a : actions()) a.held = false;
}

void Input::ResetActions() { actions().clear(); }

}  // namespace crux
