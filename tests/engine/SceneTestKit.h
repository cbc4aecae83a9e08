#pragma once
// Shared pieces of the scene, coroutine, clock and loading tests: a component that writes down
// every hook it hears, and a host with one scene built from a lambda.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "platform/Engine.h"

namespace crux::testing {

struct EventLog {
  std::vector<std::string> events;
  void Add(std::string e) { events.push_back(std::move(e)); }
  // Events whose text ends with ":" + hook, in order.
  std::vector<std::string> Of(const std::string& hook) const {
    std::vector<std::string> out;
    std::string suffix = ":" + hook;
    for (const auto& e : events)
      if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(e);
    return out;
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  void Clear() { events.clear(); }
};

// Writes "label:Hook" into the log for each hook; optional actions run inside some hooks.
class Probe : public Behaviour<Probe> {
 public:
  std::string label;
  EventLog* log = nullptr;
  std::function<void(Probe&)> onAwake, onStart, onUpdate, onDisable, onDestroy;
  int updates = 0;

  Probe() = default;
  Probe(std::string l, EventLog& lg) : label(std::move(l)), log(&lg) {}

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void Start() override { Note("Start", onStart); }
  void Update() override {
    ++updates;
    Note("Update", onUpdate);
  }
  void OnEnable() override { Note("OnEnable", {}); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  void OnPostRender() override { Note("OnPostRender", {}); }

 private:
  void Note(const char* hook, const std::function<void(Probe&)>& action) {
    if (log) log->Add(label + ":" + hook);
    if (action) action(*this);
  }
};

// A host whose first frame activates the scene "Test" made by `build`.
inline void LoadTestScene(engine::HeadlessHost& host, std::function<void(Scene&)> build,
                          const std::string& name = "Test") {
  host.engine().scenes().Register(name, std::move(build));
  host.engine().scenes().LoadScene(name);
}

}  // namespace crux::testing
