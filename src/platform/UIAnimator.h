#pragma once
// Animation controller: states that play clips of simple tweens, moved between by named
// triggers, with animation events calling handlers at given times of a clip.
//
// A trigger stays set until a transition from the current state uses it (or ResetTrigger clears
// it), so a trigger the current state does not answer waits for a state that does. Triggers are
// looked at in each frame step, before the clip advances. The controller runs on game time, or
// on the wall clock (`updateMode`) for screens that animate while the game is paused.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIEvent.h"
#include "platform/UIGeometry.h"
#include "platform/UIRectTransform.h"

namespace crux::ui {

enum class Ease { Linear, InOut };

// One property of one object, from a value to another over a span of the clip's time. Before its
// start a tween leaves the property alone; after its end it holds the end value.
struct Tween {
  enum class Property { Position, Scale, Alpha, Color };
  Ref<RectTransform> target;
  Property property = Property::Position;
  float start = 0.0f;     // seconds into the clip
  float duration = 0.0f;  // 0 jumps to `to` at `start`
  // Position: the anchored position (x, y); Scale: the scale (x, y); Alpha: the rectangle's
  // alpha in x; Color: the colour of the object's first graphic.
  Color from{};
  Color to{};
  Ease ease = Ease::Linear;
};

struct AnimationEvent {
  float time = 0.0f;
  UIEvent<> handler;
};

struct AnimationClip {
  std::vector<Tween> tweens;
  std::vector<AnimationEvent> events;
  bool loop = false;
  // Length of one pass; when 0, the end of its last tween or event.
  float length = 0.0f;
  float Length() const;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string trigger;
  std::string to;
};

class Animator : public Behaviour<Animator> {
 public:
  enum class UpdateMode { Normal, UnscaledTime };
  UpdateMode updateMode = UpdateMode::Normal;

  // The first state added is the one the controller starts in.
  void AddState(std::string name, AnimationClip clip = {});
  void AddTransition(AnimatorTransition transition);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  const std::string& currentState() const;
  float stateTime() const { return stateTime_; }
  // Advances by `seconds` now, as a frame step of that length would.
  void Advance(float seconds);

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Update() override;

 private:
  struct State {
    std::string name;
    AnimationClip clip;
  };
  void Enter(std::size_t state);
  void Apply(const AnimationClip& clip, float time) const;

  std::vector<State> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::string> triggers_;
  std::size_t current_ = 0;
  float stateTime_ = 0.0f;
  std::size_t nextEvent_ = 0;
  bool entered_ = false;
};

}  // namespace crux::ui
