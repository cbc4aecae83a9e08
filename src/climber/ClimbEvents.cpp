/*
 * Carries what the climber's components report to the attached observers, and renders an event as
 * a JSON line. A report enters through ReportClimbEvent, which drops it when the engine has no log
 * or the log has no observers. Otherwise Publish stamps its own copy of the event and calls the
 * observers in the order they were attached.
 */
#include "climber/ClimbEvents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "climber/PlayerController.h"
#include "common/NumberText.h"
#include "platform/Component.h"
#include "platform/Engine.h"

namespace crux {

// These strings become the "event" value of the JSON lines, so changing one changes what readers
// of the log must match. The "?" is reached only by a value outside the enum.
const char* ClimbEventName(ClimbEventKind kind) {
  switch (kind) {
    case ClimbEventKind::Grab:
      return "grab";
    case ClimbEventKind::Drop:
      return "drop";
    case ClimbEventKind::GripTorn:
      return "grip_torn";
    case ClimbEventKind::Jump:
      return "jump";
    case ClimbEventKind::FallStart:
      return "fall_start";
    case ClimbEventKind::FallEnd:
      return "fall_end";
    case ClimbEventKind::Hit:
      return "hit";
    case ClimbEventKind::Crack:
      return "crack";
    case ClimbEventKind::WaterIn:
      return "water_in";
    case ClimbEventKind::WaterOut:
      return "water_out";
    case ClimbEventKind::Outcome:
      return "outcome";
  }
  return "?";
}

// Floats as the shortest decimal that reads back as them, so 1.8f prints 1.8 and not the double
// 1.7999999523162842.
std::string ClimbEventJson(const ClimbEvent& e) {
  // An ordered_json keeps keys in the order they are assigned, so the statements below fix the key
  // order of the line; the plain json type would sort them by name.
  nlohmann::ordered_json j;
  j["event"] = ClimbEventName(e.kind);
  j["frame"] = e.frame;
  j["time"] = ShortestFloatDouble(e.time);
  const char* hand = e.side == Side::Left ? "left" : "right";
  switch (e.kind) {
    case ClimbEventKind::Grab:
      j["hand"] = hand;
      j["height"] = ShortestFloatDouble(e.height);
      break;
    case ClimbEventKind::Drop:
      j["hand"] = hand;
      break;
    case ClimbEventKind::GripTorn:
      j["hand"] = hand;
      j["force"] = ShortestFloatDouble(e.force);
      break;
    case ClimbEventKind::Jump:
      j["impulse"] = {ShortestFloatDouble(e.impulse.x), ShortestFloatDouble(e.impulse.y),
                      ShortestFloatDouble(e.impulse.z)};
      j["feet"] = e.feet;
      break;
    case ClimbEventKind::FallStart:
      j["speed"] = ShortestFloatDouble(e.speed);
      break;
    case ClimbEventKind::FallEnd:
      j["speed"] = ShortestFloatDouble(e.speed);
      j["health"] = ShortestFloatDouble(e.health);
      break;
    case ClimbEventKind::Hit:
      j["part"] = BodyPartName(e.part);
      j["speed"] = ShortestFloatDouble(e.speed);
      j["health"] = ShortestFloatDouble(e.health);
      break;
    case ClimbEventKind::Crack:
      j["bone"] = e.bone;
      break;
    case ClimbEventKind::WaterIn:
    case ClimbEventKind::WaterOut:
      break;
    case ClimbEventKind::Outcome:
      // Text from the caller; if it holds invalid UTF-8, the replace handler in the dump below
      // substitutes a replacement character instead of throwing.
      j["status"] = e.status;
      break;
  }
  // A NaN speed (a wrecked simulation) must not make the line unreadable: nlohmann writes null.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<ClimbEvent> ClimbEventRecorder::Of(ClimbEventKind kind) const {
  std::vector<ClimbEvent> out;
  for (const ClimbEvent& e : events)
    if (e.kind == kind) out.push_back(e);
  return out;
}

void ClimbLog::Attach(ClimbObserver& observer) {
  // Attaching the same observer twice has no further effect, so it hears each event once.
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void ClimbLog::Detach(ClimbObserver& observer) { std::erase(observers_, &observer); }

void ClimbLog::Publish(ClimbEvent event) {
  event.frame = engine().time().frameCount();
  event.time = engine().time().time();
  // The height the meter showed as the hand caught: how a player watching tells one hold from
  // the next.
  if (event.kind == ClimbEventKind::Grab) {
    const auto players = engine().FindObjectsOfType<PlayerController>(false);
    // With no controller in the scene the height stays as the caller left it, 0 by default.
    if (!players.empty()) event.height = players.front()->GetCurrentHeight();
  }
  // An observer may detach itself while it hears the event.
  const std::vector<ClimbObserver*> now = observers_;
  // Because the loop runs over the copy, an observer detached meanwhile still hears this event and
  // must stay alive until the loop ends; one attached meanwhile starts with the next event.
  for (ClimbObserver* o : now) o->OnClimbEvent(event);
}

bool ClimbEventsWanted(const Component& from) {
  const ClimbLog* log = from.engine().GetSystem<ClimbLog>();
  return log && log->HasObservers();
}

void ReportClimbEvent(const Component& from, ClimbEvent event) {
  ClimbLog* log = from.engine().GetSystem<ClimbLog>();
  // Checking for observers here also spares the search for the controller that Publish makes on a
  // grab.
  if (log && log->HasObservers()) log->Publish(std::move(event));
}

}  // namespace crux
