/*
 * Plays one state's clip at a time on interface elements and changes state by named triggers.
 * Update chooses the clock, and Advance then works in a fixed order: at most one transition, the
 * clock, the events that fell due, and last the tweens. The current state is kept as an index into
 * a list that only grows at its end, so the index stays good when states are added.
 */
#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/UIAnimator.h"
#include "platform/UIGraphic.h"

namespace crux::ui {

float AnimationClip::Length() const {
  // A length set on the clip wins; otherwise the last tween or event ends it. A tween from 0.5
  // lasting 1 and an event at 2 give 2, and an empty clip gives 0.
  if (length > 0) return length;
  float end = 0;
  for (const Tween& t : tweens) end = std::max(end, t.start + t.duration);
  for (const AnimationEvent& e : events) end = std::max(end, e.time);
  return end;
}

void Animator::AddState(std::string name, AnimationClip clip) {
  // Advance walks the events with one forward index, so they must be in time order. The stable
  // sort keeps events of equal time in the order given.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  states_.push_back({std::move(name), std::move(clip)});
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

void Animator::SetTrigger(const std::string& name) {
  // A trigger is held once however often it is set, so setting it twice before it is used causes
  // one transition.
  if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const std::string& Animator::currentState() const {
  // Static, so the reference returned for an animator without states stays valid.
  static const std::string none;
  return states_.empty() ? none : states_[current_].name;
}

void Animator::Update() {
  Advance(updateMode == UpdateMode::UnscaledTime ? time().unscaledDeltaTime() : time().deltaTime());
}

void Animator::VisitRefs(RefVisitor& v) {
  for (State& state : states_) {
    for (Tween& tween : state.clip.tweens) v(tween.target);
    for (AnimationEvent& event : state.clip.events) event.handler.VisitRefs(v);
  }
}

// Resetting the clock and event index means a transition into the state already playing starts it
// over.
void Animator::Enter(std::size_t state) {
  current_ = state;
  stateTime_ = 0;
  nextEvent_ = 0;
  entered_ = true;
}

void Animator::Advance(float seconds) {
  if (states_.empty()) return;
  // The first state added is the starting one. It is entered here because states are added after
  // construction.
  if (!entered_) Enter(0);
  // The first transition, in the order added, whose trigger is set and whose source fits.
  for (const AnimatorTransition& t : transitions_) {
    // An empty source fits any state.
    if (!t.from.empty() && t.from != states_[current_].name) continue;
    if (!IsTriggerSet(t.trigger)) continue;
    auto target = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == t.to; });
    // With an unknown target the trigger stays set, and later transitions still get their turn.
    if (target == states_.end()) continue;
    // The trigger is used up by the transition; other triggers wait for a later Advance.
    ResetTrigger(t.trigger);
    Enter(static_cast<std::size_t>(target - states_.begin()));
    break;
  }
  // Holds the state alive across handlers that add states (they may reallocate the list).
  const std::size_t state = current_;
  const float length = states_[state].clip.Length();
  // A looping clip of zero length would never use up its time, so it plays as one that does not
  // loop.
  const bool loop = states_[state].clip.loop && length > 0;
  stateTime_ += std::max(0.0f, seconds);
  // Events of every pass the frame covered, each once per pass, in time order.
  for (int guard = 0; guard < 1000; ++guard) {
    const auto& events = states_[state].clip.events;
    const float passEnd = loop ? std::min(stateTime_, length) : stateTime_;
    while (nextEvent_ < events.size() && events[nextEvent_].time <= passEnd) {
      const UIEvent<> handler = events[nextEvent_++].handler;
      handler.Invoke();
      // Once a handler has led to another state or destroyed the animator, the old clip must fire
      // no more events and write no tweens.
      if (current_ != state || destroyed()) return;
    }
    // With length 1 and the clock at 2.5, the passes end at 1, 1 and 0.5, so an event at 0.25
    // fires three times and the tweens are applied at 0.5.
    if (!loop || stateTime_ < length) break;
    stateTime_ -= length;
    nextEvent_ = 0;
  }
  Apply(states_[state].clip, stateTime_);
}

namespace {

float Eased(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InOut:
      // Starts and ends with no speed: 0.25 maps to 0.156, 0.5 to 0.5, and both ends stay put.
      return t * t * (3 - 2 * t);
  }
  return t;
}

}  // namespace

void Animator::Apply(const AnimationClip& clip, float time) const {
  for (const Tween& tween : clip.tweens) {
    RectTransform* target = tween.target.Get();
    // Before its start a tween leaves the target alone. Tweens run in list order, so of two
    // started ones on the same property the later wins.
    if (!target || time < tween.start) continue;
    // A tween without duration jumps to its end value, which also avoids dividing by zero. A
    // finished tween keeps writing its end value.
    const float t = tween.duration > 0 ? std::clamp((time - tween.start) / tween.duration, 0.0f, 1.0f) : 1.0f;
    // All properties share the colour type: position and scale use r and g as x and y, and alpha
    // uses r.
    const Color v = Lerp(tween.from, tween.to, Eased(tween.ease, t));
    switch (tween.property) {
      case Tween::Property::Position:
        target->SetAnchoredPosition({v.r, v.g});
        break;
      case Tween::Property::Scale:
        target->SetLocalScale({v.r, v.g});
        break;
      case Tween::Property::Alpha:
        target->alpha = v.r;
        break;
      case Tween::Property::Color:
        if (Graphic* g = target->GetComponent<Graphic>()) g->color = v;
        break;
    }
  }
}

}  // namespace crux::ui
