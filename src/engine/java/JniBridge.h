#pragma once
// The Java bridge over JNI. On Android it works in the app's own virtual machine; on the desktop
// (the bridge's tests and benchmarks) StartDesktopJvm first starts one inside the process, from
// OpenJDK's libjvm loaded by path, so nothing links libjvm and a game that never asks for Java
// never loads it.
//
// Proxies are java.lang.reflect.Proxy objects whose InvocationHandler (crux.bridge.
// NativeInvocationHandler, from the crux-bridge jar) has a native invoke: Java's calls reach the
// C++ handler on the calling Java thread. Threads of our own that call Java are attached on their
// first call and detached when they end.

#include <memory>
#include <string>
#include <vector>

#include "platform/JavaBridge.h"

namespace crux::engine {

struct DesktopJvmDef {
  // Jars and class folders, joined with ':' into java.class.path. The bridge's own jar goes first.
  std::vector<std::string> classPath;
  // Where libjvm.so is; empty: the JDK the game was built against (or $CRUX_LIBJVM).
  std::string libjvm;
  // More JVM options ("-Xmx64m").
  std::vector<std::string> options;
};

// Starts the process's JVM, once: one process can only ever have one, so later calls (with any
// definition) join the running one. False, with the reason in `problem`, when there is none.
bool StartDesktopJvm(const DesktopJvmDef& def, std::string* problem);
// The crux-bridge jar of this build.
std::string BridgeJarPath();

class JniBridge final : public JavaBridge {
 public:
  // A bridge on the running JVM, or nullptr (and the reason) when none runs or the handler
  // class is missing from its class path.
  static std::unique_ptr<JniBridge> Create(std::string* problem);

  JavaRef NewObject(std::string_view className, std::string_view signature,
                    const std::vector<JavaValue>& arguments = {}) override;
  JavaResult CallStatic(std::string_view className, std::string_view method, std::string_view signature,
                        const std::vector<JavaValue>& arguments = {}) override;
  JavaResult Call(const JavaRef& object, std::string_view method, std::string_view signature,
                  const std::vector<JavaValue>& arguments = {}) override;
  JavaProxy Implement(std::string_view interfaceName, JavaHandler handler) override;
  JavaRef CurrentActivity() override;

  // What CurrentActivity answers where there is no Android activity (the desktop's tests).
  void SetActivity(JavaRef activity) { activity_ = std::move(activity); }

 private:
  JniBridge() = default;
  JavaRef activity_;
};

}  // namespace crux::engine
