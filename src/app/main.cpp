#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Commands.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // glibc raises its threshold for giving large blocks their own pages each time one is freed,
  // so the pictures and buffers a scene's building fills and drops end up inside the heap, whose
  // pages stay resident after they are freed: a fixed threshold hands them back at once.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  return crux::app::RunCommandLine(std::vector<std::string>(argv, argv + argc));
}
