#include "engine/host/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace crux::engine {

void HeapTrim::OnSceneLoaded(Scene& /*scene*/) { framesLeft_ = kFrames; }

void HeapTrim::OnFrameEnd() {
  if (framesLeft_ <= 0) return;
  --framesLeft_;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace crux::engine
