#pragma once
// One frame of the engine, shared by every host (headless and windowed); a host only decides how
// long a frame lasts and what happens between frames (pacing, window events).
//
// Order of a frame:
//  1. Clock: frameCount + 1, deltaTime = frame duration x time scale, time += deltaTime; the fixed
//     steps this frame owes are counted from the scaled time (Time::BeginFrame).
//  2. Scene changes due at this boundary: queued loads built, released ones activated
//     (SceneManager.h gives the unload and activation order).
//  3. Engine systems' OnFrameBegin: queued input and interface events are delivered; then the
//     main-thread queue is drained (work posted from other threads).
//  4. Start, once, for every created component that is enabled, active and not yet started.
//  5. Update for every started component that is enabled and active.
//  6. Timed waits that are due resume: WaitForSeconds, WaitForNextFrame.
//  7. Fixed physics steps: each system's FixedStep(fixedDeltaTime), as many times as owed (none
//     at time scale 0), with their contact, trigger and joint notices.
//  8. End-of-frame waits resume (WaitForEndOfFrame).
//  9. Engine systems' Render (none in the headless host).
// 10. OnPostRender for the enabled components on the main camera's object (unless a renderer
//     sends it itself, EngineSystem::SendsPostRender).
// 11. Engine systems' OnFrameEnd.
// 12. The memory of objects, components and coroutines that ended this frame is released.
// Components, objects and coroutines added during a step wait for the next step of their kind:
// a component added in Update starts in the next frame.

namespace crux {
class Engine;
}

namespace crux::engine {

void RunFrame(Engine& engine, float frameSeconds);

}  // namespace crux::engine
