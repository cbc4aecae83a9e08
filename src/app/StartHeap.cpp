#include "app/StartHeap.h"

#include <cstddef>  // names the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace crux::app {

namespace {
constexpr int kRunMmapThreshold = 128 * 1024;
// Larger than any block a start makes: a wall's picture is 2.6 MB, the screen's 2 MB.
constexpr int kStartMmapThreshold = 32 * 1024 * 1024;
bool inStart = false;
}  // namespace

void UseRunHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kRunMmapThreshold);
#endif
}

void BeginStartHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kStartMmapThreshold);
  inStart = true;
#endif
}

void EndStartHeap() {
#if defined(__GLIBC__)
  if (!inStart) return;
  inStart = false;
  UseRunHeap();
  // The free pages inside the heap go back to the system.
  malloc_trim(0);
#endif
}

}  // namespace crux::app
