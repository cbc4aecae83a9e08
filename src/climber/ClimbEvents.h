#pragma once
// The climb's event log: what happened to the climber, one event at a time, for the replay tool,
// the autopilot and tests. Components report through ReportClimbEvent; the events go to the
// observers attached to the engine's ClimbLog. An engine without a ClimbLog, or a log without
// observers, costs one system lookup per event and nothing else (events are rare: grabs, jumps,
// strikes, not frames).
//
// Every kind has a stable name and a fixed set of fields, the keys of its JSON line:
//   grab        hand, height               (the climber's height as the meter shows it)
//   drop        hand                       (let go: time out, jump or crack)
//   grip_torn   hand, force                (the grip joint broke under a pull)
//   jump        impulse [x, y, z], feet    (working feet that pushed)
//   fall_start  speed                      (the spine's vertical velocity that started it)
//   fall_end    speed, health
//   hit         part, speed, health        (health after the strike)
//   crack       bone                       ("LHandBone", "RHandBone", "LFootBone", "RFootBone")
//   water_in    (none)
//   water_out   (none)
//   outcome     status                     ("Win", "Lose", "Die")
// and every line carries "event", "frame" and "time" (game seconds) first.

#include <cstdint>
#include <string>
#include <vector>

#include "climber/BodyPart.h"
#include "common/Vec3.h"
#include "platform/EngineSystem.h"

namespace crux {

class Component;

enum class ClimbEventKind : std::uint8_t {
  Grab,
  Drop,
  GripTorn,
  Jump,
  FallStart,
  FallEnd,
  Hit,
  Crack,
  WaterIn,
  WaterOut,
  Outcome,
};

enum class Side : std::uint8_t { Left, Right };

struct ClimbEvent {
  ClimbEventKind kind = ClimbEventKind::Grab;
  std::int64_t frame = 0;  // stamped by the log
  float time = 0;          // stamped by the log
  Side side = Side::Left;  // grab, drop, grip_torn
  BodyPart part = BodyPart::Pelvis;
  float speed = 0;
  float health = 0;
  float force = 0;
  float height = 0;  // grab: stamped by the log
  Vec3 impulse;
  int feet = 0;
  std::string bone;
  std::string status;
};

// "grab", "fall_start", ...
const char* ClimbEventName(ClimbEventKind kind);
// One line of JSON with the event's own fields, in the order listed above; no newline.
std::string ClimbEventJson(const ClimbEvent& event);

class ClimbObserver {
 public:
  virtual ~ClimbObserver() = default;
  virtual void OnClimbEvent(const ClimbEvent& event) = 0;
};

// Keeps every event it hears, for tests and tools.
class ClimbEventRecorder final : public ClimbObserver {
 public:
  std::vector<ClimbEvent> events;
  void OnClimbEvent(const ClimbEvent& event) override { events.push_back(event); }
  std::vector<ClimbEvent> Of(ClimbEventKind kind) const;
  int Count(ClimbEventKind kind) const { return static_cast<int>(Of(kind).size()); }
};

class ClimbLog final : public EngineSystem {
 public:
  // The observer must outlive its attachment (detach it before it goes).
  void Attach(ClimbObserver& observer);
  void Detach(ClimbObserver& observer);
  bool HasObservers() const { return !observers_.empty(); }
  // Stamps frame and time from the engine's clock (and a grab with the climber's height) and
  // hands the event to each observer.
  void Publish(ClimbEvent event);

 private:
  std::vector<ClimbObserver*> observers_;
};

// Reports from a component of a running scene; does nothing when nobody listens.
void ReportClimbEvent(const Component& from, ClimbEvent event);
// Whether anybody listens, for callers that would otherwise build an event for nothing.
bool ClimbEventsWanted(const Component& from);

}  // namespace crux
