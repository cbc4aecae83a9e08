// The advert bridge's costs over JNI: one call from the game into Java, and one callback from
// Java into a proxy that hands it to the main thread's queue and is drained there, as every
// advert callback is.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#if CRUX_HAVE_JNI

#include "engine/java/JniBridge.h"
#include "platform/MainThreadQueue.h"

namespace crux {
namespace {

engine::JniBridge* Bridge(benchmark::State& state) {
  static std::string problem;
  static std::unique_ptr<engine::JniBridge> bridge = [] {
    std::unique_ptr<engine::JniBridge> made;
    if (engine::StartDesktopJvm({.classPath = {engine::BridgeJarPath()}}, &problem))
      made = engine::JniBridge::Create(&problem);
    return made;
  }();
  if (!bridge) state.SkipWithError(("no JVM: " + problem).c_str());
  return bridge.get();
}

void BM_JniStaticCall(benchmark::State& state) {
  engine::JniBridge* bridge = Bridge(state);
  if (!bridge) return;
  const std::string signature = JavaSignature("int", {"int"});
  for (auto _ : state) benchmark::DoNotOptimize(bridge->CallStatic("java.lang.Math", "abs", signature, {-3}).Int());
}
BENCHMARK(BM_JniStaticCall);

void BM_JniInstanceCall(benchmark::State& state) {
  engine::JniBridge* bridge = Bridge(state);
  if (!bridge) return;
  JavaRef list = bridge->NewObject("java.util.ArrayList", "()V");
  const std::string signature = JavaSignature("int", {});
  for (auto _ : state) benchmark::DoNotOptimize(bridge->Call(list, "size", signature).Int());
}
BENCHMARK(BM_JniInstanceCall);

// Java's Thread.run calls its Runnable on the calling thread: the proxy's invoke, the hand-over,
// then the drain that runs it.
void BM_JniProxiedCallbackThroughTheQueue(benchmark::State& state) {
  engine::JniBridge* bridge = Bridge(state);
  if (!bridge) return;
  MainThreadQueue queue;
  int ran = 0;
  JavaProxy proxy = bridge->Implement("java.lang.Runnable", [&](std::string_view, const std::vector<JavaValue>&) {
    queue.Post([&ran] { ++ran; });
    return JavaValue{};
  });
  JavaRef runner = bridge->NewObject("java.lang.Thread", JavaSignature("void", {"java.lang.Runnable"}), {proxy.object});
  for (auto _ : state) {
    bridge->Call(runner, "run", "()V");
    queue.Drain();
  }
  if (ran != static_cast<int>(state.iterations())) state.SkipWithError("a callback went missing");
}
BENCHMARK(BM_JniProxiedCallbackThroughTheQueue);

}  // namespace
}  // namespace crux

#endif
