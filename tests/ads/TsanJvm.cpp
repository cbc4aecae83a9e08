// ThreadSanitizer's suppressions for the advert tests, built into the test program so that any
// way of running it (ctest, the binary by hand) is clean for the same reasons.
//
// The JVM is not instrumented: its threads (GC, JIT compilers, the attach listener) synchronise
// through lock-free code and memory fences TSan cannot see, so every report whose stack runs
// through libjvm is about the JVM's own inner working, not ours. Suppressed by module, and only
// that module: our side of the bridge (the proxy registry, the links, the hand-over queue, the
// flags) is instrumented and stays checked. The same holds for Mesa's software GL driver, whose
// worker threads draw the stand-in card's picture in the render test.

#if defined(__SANITIZE_THREAD__)

extern "C" const char* __tsan_default_suppressions() {
  return "race:libjvm.so\n"
         "called_from_lib:libjvm.so\n"
         // Not called_from_lib: the driver is unloaded with its context, which TSan refuses for
         // a library named there.
         "race:swrast_dri.so\n";
}

#endif
