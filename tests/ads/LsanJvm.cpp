// LeakSanitizer and the JVM, for the advert tests: a leak check cannot run in a process that
// holds a JVM. At exit its tracer suspends every thread and reads their stacks and registers;
// the JVM's threads sit on pages it protects on purpose (safepoint polls, stack guards), and the
// tracer dies on them with SIGSEGV, failing a test that passed. Only a process that loaded the
// JVM skips the check: the advert tests that never start one stay leak-checked.

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>

extern "C" int __lsan_is_turned_off() {
  void* jvm = dlopen("libjvm.so", RTLD_LAZY | RTLD_NOLOAD);
  if (!jvm) return 0;
  dlclose(jvm);
  return 1;
}

#endif
