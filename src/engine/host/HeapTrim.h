#pragma once
// Hands the heap's free pages back to the system after each scene's first frames. Building a
// scene and drawing its first frames (pictures decoded and halved, shaders compiled, the clips
// decoded on the other thread) free far more than they keep, in holes between blocks that live
// on; those pages stay resident until the heap is trimmed, and would count in the game's peak
// for the whole climb.

#include "platform/EngineSystem.h"

namespace crux::engine {

class HeapTrim : public EngineSystem {
 public:
  // Frames after a scene's start that end with a trim.
  static constexpr int kFrames = 3;

  void OnSceneLoaded(Scene& scene) override;
  void OnFrameEnd() override;

 private:
  int framesLeft_ = 0;
};

}  // namespace crux::engine
