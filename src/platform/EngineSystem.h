#pragma once
// How physics, audio, rendering and input plug into the frame loop without changing it: each is
// an EngineSystem added to the Engine (Engine::AddSystem), called at the moments below, in the
// order the systems were added. Where these fall within a frame: engine/host/FrameLoop.h.

namespace crux {

class Engine;
class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  // Start of the frame, after scene changes: deliver queued input and interface events.
  virtual void OnFrameBegin() {}
  // One fixed physics step of dt game seconds; contact, trigger and joint notices go out from
  // here (GameObject::SendCollisionEnter and friends). Not called while the time scale is 0.
  virtual void FixedStep(float /*dt*/) {}
  // Draw the frame (nothing in the headless host).
  virtual void Render() {}
  // Last thing in the frame, after OnPostRender.
  virtual void OnFrameEnd() {}
  // A scene has just started running (its Awake and OnEnable have run).
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  // A scene is about to go: called before any of its components is disabled or destroyed.
  virtual void OnSceneUnload(Scene& /*scene*/) {}
  // A renderer that calls GameObject::SendPostRender for the cameras it drew says so here; when
  // none does, the frame loop sends it to the main camera's object after Render.
  virtual bool SendsPostRender() const { return false; }

 protected:
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  Engine* engine_ = nullptr;
};

}  // namespace crux
