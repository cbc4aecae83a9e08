#pragma once
// Hands the heap's free pages back to the system: after each of a scene's first frames, then
// every fifth frame. Building a scene and drawing its first frames (pictures decoded and
// halved, shaders compiled, the clips decoded on the other thread) free far more than they keep,
// and every frame the renderer's driver fills and frees a few megabytes of binned triangles; the
// freed pages lie in holes between blocks that live on, and stay resident (and count in the
// game's memory) until the heap is trimmed. A trim takes about a millisecond; every fifth frame
// rather than once a second keeps the window climb's peak 1-2 MB lower, for a fifth of a
// millisecond a frame.

#include "platform/EngineSystem.h"

namespace crux::engine {

class HeapTrim : public EngineSystem {
 public:
  // Frames after a scene's start that end with a trim.
  static constexpr int kFramesAfterLoad = 3;
  // Frames between trims after that.
  static constexpr int kEvery = 5;

  void OnSceneLoaded(Scene& scene) override;
  void OnFrameEnd() override;

 private:
  int framesAfterLoad_ = 0;
  int sinceTrim_ = 0;
};

}  // namespace crux::engine
