#pragma once
// The process's one JVM for the advert tests, started on first use with the bridge's jar and the
// SDK's double on its class path, and the double's script, reached through the bridge itself.
// Without a JVM the tests that need one skip and say why.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/JavaBridge.h"

#if CRUX_HAVE_JNI
#include "engine/java/JniBridge.h"
#endif

namespace crux::testing {

// Empty when the JVM runs; else why it does not.
inline const std::string& JvmProblem() {
  static const std::string problem = [] {
#if CRUX_HAVE_JNI && defined(CRUX_KELVORA_DOUBLE_JAR)
    std::string why;
    engine::DesktopJvmDef def{.classPath = {engine::BridgeJarPath(), CRUX_KELVORA_DOUBLE_JAR}};
    return engine::StartDesktopJvm(def, &why) ? std::string() : why;
#else
    return std::string("built without a JDK (no JNI bridge)");
#endif
  }();
  return problem;
}

#define CRUX_REQUIRE_JVM()                                                  \
  do {                                                                      \
    if (!::crux::testing::JvmProblem().empty())                             \
      GTEST_SKIP() << "no JVM: " << ::crux::testing::JvmProblem();          \
  } while (0)

#if CRUX_HAVE_JNI
inline std::unique_ptr<engine::JniBridge> MakeJniBridge() {
  std::string why;
  auto bridge = engine::JniBridge::Create(&why);
  EXPECT_TRUE(bridge) << why;
  return bridge;
}
#endif

// The SDK double's script (com.kelvora.sdk.Script).
class SdkScript {
 public:
  static constexpr const char* kClass = "com.kelvora.sdk.Script";
  explicit SdkScript(JavaBridge& bridge) : bridge_(bridge) {}

  void Reset() { Void("reset", JavaSignature("void", {}), {}); }
  void Init(bool succeeds, const std::string& failure = "no network") {
    Void("setInit", JavaSignature("void", {"boolean", "java.lang.String"}), {succeeds, failure});
  }
  void AdsEnabled(bool enabled) { Void("setAdsEnabled", JavaSignature("void", {"boolean"}), {enabled}); }
  void SupportsExit(bool supports) { Void("setSupportsExit", JavaSignature("void", {"boolean"}), {supports}); }
  void Video(const std::string& mode) { Void("setVideo", JavaSignature("void", {"java.lang.String"}), {mode}); }
  void Delay(int ms) { Void("setDelay", JavaSignature("void", {"int"}), {ms}); }
  void ThrowOn(const std::string& method) { Void("setThrowOn", JavaSignature("void", {"java.lang.String"}), {method}); }
  std::string Calls() { return Text("calls"); }
  std::string CallbackThreads() { return Text("callbackThreads"); }
  // Every callback so far has run.
  bool AwaitIdle() {
    return bridge_.CallStatic(kClass, "awaitIdle", JavaSignature("boolean", {"int"}), {5000}).Bool();
  }

 private:
  void Void(const char* method, const std::string& signature, const std::vector<JavaValue>& args) {
    EXPECT_TRUE(bridge_.CallStatic(kClass, method, signature, args).ok()) << method;
  }
  std::string Text(const char* method) {
    return bridge_.CallStatic(kClass, method, JavaSignature("java.lang.String", {})).String();
  }
  JavaBridge& bridge_;
};

}  // namespace crux::testing
