#include "engine/host/HeapTrim.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace crux::engine {

void HeapTrim::OnSceneLoaded(Scene& /*scene*/) { framesAfterLoad_ = kFramesAfterLoad; }

void HeapTrim::OnFrameEnd() {
  ++sinceTrim_;
  if (framesAfterLoad_ > 0) {
    --framesAfterLoad_;
  } else if (sinceTrim_ < kEvery) {
    return;
  }
  sinceTrim_ = 0;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace crux::engine
