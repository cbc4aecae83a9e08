/*
 * Keeps the named on-screen axes that game code reads through Input. Registering a name gives its
 * owner an id, and only that id can set the value, while reading and checking go by name. The list
 * and the id counter live in one registry that the functions here share. Readers get 0 for a name
 * nobody registered, so they need no check first.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Log.h"

namespace crux {
namespace {

struct Axis {
  std::string name;
  VirtualAxisId id;
  float value = 0.0f;
};

// A handful of axes at most: a list searched by name is all it takes.
struct Registry {
  std::vector<Axis> axes;
  // Never reset, not even by ResetVirtualAxes, so that an id stays unique for the whole run.
  std::uint32_t lastId = 0;

  std::vector<Axis>::iterator Named(std::string_view name) {
    return std::find_if(axes.begin(), axes.end(), [&](const Axis& a) { return a.name == name; });
  }
  std::vector<Axis>::iterator Holding(VirtualAxisId id) {
    // An empty id belongs to no registration, so it must match no axis.
    if (!id) return axes.end();
    return std::find_if(axes.begin(), axes.end(), [&](const Axis& a) { return a.id == id; });
  }
  VirtualAxisId NextId() {
    // Zero stands for no id. When the counter wraps from 4294967295 to 0, it steps on to 1.
    if (++lastId == 0) ++lastId;
    return VirtualAxisId{lastId};
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
  Registry& r = registry();
  const auto it = r.Named(name);
  return it == r.axes.end() ? 0.0f : it->value;
}

bool Input::AxisExists(std::string_view name) {
  Registry& r = registry();
  return r.Named(name) != r.axes.end();
}

VirtualAxisId Input::RegisterVirtualAxis(std::string_view name) {
  Registry& r = registry();
  const VirtualAxisId id = r.NextId();
  // The name keeps its place in the list but gets the new id and a value of 0. The former owner's
  // SetAxis and removal by id then return false.
  if (const auto it = r.Named(name); it != r.axes.end()) {
    log::Warning("input: the virtual axis \"" + std::string(name) +
                 "\" was registered again; the new registration replaces the old one");
    *it = Axis{std::string(name), id};
    return id;
  }
  r.axes.push_back(Axis{std::string(name), id});
  return id;
}

bool Input::UnregisterVirtualAxis(std::string_view name) {
  Registry& r = registry();
  const auto it = r.Named(name);
  if (it == r.axes.end()) return false;
  r.axes.erase(it);
  return true;
}

bool Input::UnregisterVirtualAxis(VirtualAxisId id) {
  Registry& r = registry();
  const auto it = r.Holding(id);
  if (it == r.axes.end()) return false;
  r.axes.erase(it);
  return true;
}

bool Input::IsRegistered(VirtualAxisId id) {
  Registry& r = registry();
  return r.Holding(id) != r.axes.end();
}

bool Input::SetAxis(VirtualAxisId id, float value) {
  Registry& r = registry();
  const auto it = r.Holding(id);
  if (it == r.axes.end()) return false;
  // NaN or infinity is stored as 0. Finite values are kept as given, without a clamp to -1..1.
  it->value = std::isfinite(value) ? value : 0.0f;
  return true;
}

void Input::ResetVirtualAxes() { registry().axes.clear(); }

}  // namespace crux
