/*
 * Advances the engine by one frame, as a fixed sequence of calls on the clock, the scenes, the
 * systems and the components. The clock goes first because it yields the number of physics steps
 * the later loop runs; memory is collected only after the systems have heard that the frame ended.
 */
#include "engine/host/FrameLoop.h"

#include "engine/scene/ObjectLife.h"
#include "platform/Engine.h"

namespace crux::engine {

void RunFrame(Engine& engine, float frameSeconds) {
  Time& time = engine.time();
  const int fixedSteps = time.BeginFrame(frameSeconds);

  engine.scenes().ProcessFrameBoundary();

  for (const auto& s : engine.systems()) s->OnFrameBegin();
  engine.mainThread().Drain();

  ObjectLife::RunStarts(engine);
  ObjectLife::RunUpdates(engine);
  ObjectLife::ResumeWaits(engine, ObjectLife::WaitStep::Timed);

  // The step size is read once per frame: a physics system may change it between frames only.
  const float dt = time.fixedDeltaTime();
  // With two steps owed, every system takes the first before any takes the second.
  for (int i = 0; i < fixedSteps; ++i)
    for (const auto& s : engine.systems()) s->FixedStep(dt);

  ObjectLife::ResumeWaits(engine, ObjectLife::WaitStep::EndOfFrame);

  bool postRenderSent = false;
  for (const auto& s : engine.systems()) {
    s->Render();
    postRenderSent = postRenderSent || s->SendsPostRender();
  }
  // One system that sends the notice itself is enough to suppress this one, so components do not
  // hear it twice.
  if (!postRenderSent)
    if (GameObject* camera = engine.mainCamera()) camera->SendPostRender();

  for (const auto& s : engine.systems()) s->OnFrameEnd();

  if (Scene* active = engine.scenes().activeScene()) ObjectLife::Collect(*active);
  ObjectLife::Collect(engine.scenes().persistentScene());
}

}  // namespace crux::engine
