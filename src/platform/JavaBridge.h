#pragma once
// The game's way into Java code (the advert SDK on Android): Java objects by class name, static
// and instance methods by name and JNI signature, and Java interfaces implemented by C++
// handlers behind proxies that Java calls by method name.
//
// A bridge is an engine system: the host installs the one the platform has (JNI on Android and
// in the bridge's tests, a stand-in on the desktop) and code with no bridge installed simply has
// no Java. Every call may come from any thread. A call that fails (no such class or method, or a
// Java exception) writes one log line and gives no value; it never throws into the game.
//
//   JavaRef sdk = bridge.CallStatic("com.x.Sdk", "getInstance", "()Lcom/x/Sdk;").Object();
//   bool on = bridge.Call(sdk, "isOn", JavaSignature("boolean", {})).Bool();

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/EngineSystem.h"

namespace crux {

// A Java object the game holds; the Java side is released when the last handle goes.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
};
using JavaRef = std::shared_ptr<JavaObject>;

// A value crossing the bridge: nothing (void, null), a boolean, an int, a string or an object.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, JavaRef>;

// What a call gave back; empty when the call failed.
class JavaResult {
 public:
  JavaResult() = default;
  JavaResult(JavaValue value) : value_(std::move(value)) {}

  bool ok() const { return value_.has_value(); }
  // The value when it has that type, else the type's empty value.
  bool Bool() const { return Get<bool>(); }
  std::int32_t Int() const { return Get<std::int32_t>(); }
  std::string String() const { return Get<std::string>(); }
  JavaRef Object() const { return Get<JavaRef>(); }
  const std::optional<JavaValue>& value() const { return value_; }

 private:
  template <class T>
  T Get() const {
    if (value_)
      if (const T* v = std::get_if<T>(&*value_)) return *v;
    return T{};
  }
  std::optional<JavaValue> value_;
};

// JNI type text of a Java type written as in Java source: "void", "boolean", "int", "long",
// "double", a class "java.lang.String", an array "java.lang.Object[]".
inline std::string JavaTypeDescriptor(std::string_view type) {
  if (type.size() > 2 && type.substr(type.size() - 2) == "[]")
    return "[" + JavaTypeDescriptor(type.substr(0, type.size() - 2));
  static constexpr std::pair<std::string_view, std::string_view> kPrimitives[] = {
      {"void", "V"}, {"boolean", "Z"}, {"byte", "B"}, {"char", "C"}, {"short", "S"},
      {"int", "I"},  {"long", "J"},    {"float", "F"}, {"double", "D"}};
  for (const auto& [name, code] : kPrimitives)
    if (type == name) return std::string(code);
  std::string out = "L";
  for (char c : type) out += c == '.' ? '/' : c;
  return out + ";";
}
// The JNI signature of a method: JavaSignature("boolean", {"java.lang.String"}) is
// "(Ljava/lang/String;)Z".
inline std::string JavaSignature(std::string_view result, std::initializer_list<std::string_view> arguments) {
  std::string out = "(";
  for (std::string_view a : arguments) out += JavaTypeDescriptor(a);
  return out + ")" + JavaTypeDescriptor(result);
}

// Runs a proxy's method calls, by method name, on whatever thread Java calls from. The value it
// gives is what the Java method returns (nothing for void methods).
using JavaHandler = std::function<JavaValue(std::string_view method, const std::vector<JavaValue>& arguments)>;

// The C++ end of a proxy. Its maker may cut it off: Disconnect waits for a call that is running
// and makes every later call do nothing, so whatever the handler reaches may then go away while
// Java still holds the proxy.
class JavaProxyLink {
 public:
  explicit JavaProxyLink(JavaHandler handler) : handler_(std::move(handler)) {
    // Publishes everything the maker wrote before the proxy was made to the thread Java calls from.
    live_.store(true, std::memory_order_release);
  }
  JavaValue Invoke(std::string_view method, const std::vector<JavaValue>& arguments) {
    if (!live_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    if (!handler_) return {};
    return handler_(method, arguments);
  }
  void Disconnect() {
    live_.store(false, std::memory_order_release);
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
  }
  bool connected() const { return live_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> live_{false};
  // Recursive: a handler may call Java, which may call the same proxy back on this thread.
  std::recursive_mutex mutex_;
  JavaHandler handler_;
};

struct JavaProxy {
  JavaRef object;  // empty when the interface could not be implemented
  std::shared_ptr<JavaProxyLink> link;
};

class JavaBridge : public EngineSystem {
 public:
  // A new object through the constructor with that signature ("()V" for the default one).
  virtual JavaRef NewObject(std::string_view className, std::string_view signature,
                            const std::vector<JavaValue>& arguments = {}) = 0;
  virtual JavaResult CallStatic(std::string_view className, std::string_view method, std::string_view signature,
                                const std::vector<JavaValue>& arguments = {}) = 0;
  // On an empty object: a failed call.
  virtual JavaResult Call(const JavaRef& object, std::string_view method, std::string_view signature,
                          const std::vector<JavaValue>& arguments = {}) = 0;
  // An object implementing the Java interface `interfaceName` whose methods run `handler`.
  virtual JavaProxy Implement(std::string_view interfaceName, JavaHandler handler) = 0;
  // The platform's current activity (Android), or whatever the host set in its place; may be empty.
  virtual JavaRef CurrentActivity() = 0;
};

}  // namespace crux
