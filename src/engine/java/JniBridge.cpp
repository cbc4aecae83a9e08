/*
 * Lets C++ create Java objects, call methods and implement Java interfaces through JNI. Create
 * must succeed first: it finds the running JVM and fills one process-wide table of classes and
 * method ids; until then constructions, calls and proxies come back empty. A call gets the
 * thread's JNIEnv, opens a local frame, parses the signature text, converts the arguments to match
 * it and turns a Java exception into a log line. Objects that outlive the call are held by global
 * references inside a JavaRef. In the other direction, a Java proxy's handler carries a number
 * that leads back to its C++ link.
 */
#include "engine/java/JniBridge.h"

#include <jni.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/java/DesktopJvm.h"
#include "engine/java/JniText.h"
#include "platform/Log.h"

#ifdef __ANDROID__
#include <SDL.h>
#else
#include <dlfcn.h>
#endif

namespace crux::engine {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_8;
constexpr const char* kHandlerClass = "crux/bridge/NativeInvocationHandler";

// What every call needs, looked up once on the thread that made the first bridge: on Android,
// FindClass from a thread attached later sees only the system classes.
struct Vm {
  JavaVM* vm = nullptr;
  jclass handlerClass = nullptr;
  jmethodID handlerNew = nullptr;
  jfieldID handlerId = nullptr;
  jclass proxyClass = nullptr;
  jmethodID newProxyInstance = nullptr;
  jclass classClass = nullptr;
  jmethodID getClassLoader = nullptr;
  jclass objectClass = nullptr;
  jclass stringClass = nullptr;
  jclass booleanClass = nullptr;
  jmethodID booleanValueOf = nullptr;
  jmethodID booleanValue = nullptr;
  jclass integerClass = nullptr;
  jmethodID integerValueOf = nullptr;
  jmethodID intValue = nullptr;
  jmethodID methodGetName = nullptr;
  jmethodID methodGetDeclaringClass = nullptr;
  jmethodID objectToString = nullptr;
  jclass systemClass = nullptr;
  jmethodID identityHashCode = nullptr;
};

std::mutex g_vmMutex;
Vm* g_vm = nullptr;  // set once under the mutex, never freed: the JVM lives as long as the process

// Null until Prepare has succeeded. The lock covers only the pointer: the table is complete before
// it is published and does not change afterwards, so callers read it without the mutex.
Vm* CurrentVm() {
  std::lock_guard lock(g_vmMutex);
  return g_vm;
}

// Detaches a thread we attached when the thread ends.
struct Attachment {
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};

// A JNIEnv belongs to one thread, so it is asked for on every call and must not be stored or
// passed to another thread. Null means that the thread could not be attached.
JNIEnv* Env(JavaVM* vm) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK) return env;
  // Reached only by a thread the JVM does not know yet. Threads that were attached elsewhere,
  // Java's own among them, leave above and are therefore not detached by us.
  thread_local Attachment attachment;
  JavaVMAttachArgs args{kJniVersion, const_cast<char*>("crux"), nullptr};
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
  // Set only after the attach succeeded; with a null vm the destructor does nothing.
  attachment.vm = vm;
  return env;
}

// A local frame for one call: every local reference made inside goes with it.
class LocalFrame {
 public:
  // PushLocalFrame gives 0 on success. Only a frame that was really pushed may be popped,
  // otherwise the pop would end the caller's frame.
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
  ~LocalFrame() {
    if (ok_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool ok() const { return ok_; }
  // Ends the frame early, keeping `result` as a local reference of the frame outside.
  jobject Return(jobject result) {
    if (!ok_) return result;
    // The destructor still runs after this, and a second pop would take away the frame outside.
    ok_ = false;
    return env_->PopLocalFrame(result);
  }

 private:
  JNIEnv* env_;
  bool ok_;
};

// Takes a pending Java exception off the thread and gives its text; empty when there is none.
std::string TakeException(JNIEnv* env, const Vm& v) {
  if (!env->ExceptionCheck()) return {};
  jthrowable thrown = env->ExceptionOccurred();
  // The exception must be cleared before toString is called, because JNI allows hardly any calls
  // while one is pending. The local reference taken above keeps the object reachable.
  env->ExceptionClear();
  std::string text = "(exception)";
  if (thrown) {
    auto described = static_cast<jstring>(env->CallObjectMethod(thrown, v.objectToString));
    // toString may throw as well. That second exception is dropped and the placeholder text stays.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (described) {
      text = FromJavaString(env, described);
      env->DeleteLocalRef(described);
    }
    env->DeleteLocalRef(thrown);
  }
  return text;
}

// Owns one global reference, which stays valid across threads and after the local frame has ended.
// The last JavaRef may be dropped on any thread, so the destructor asks for that thread's own
// environment, attaching it if need be.
class JniObject final : public JavaObject {
 public:
  JniObject(JavaVM* vm, jobject global) : vm_(vm), global_(global) {}
  ~JniObject() override {
    if (JNIEnv* env = Env(vm_)) env->DeleteGlobalRef(global_);
  }
  jobject get() const { return global_; }

 private:
  JavaVM* vm_;
  jobject global_;
};

// Makes a new global reference and leaves the local one to the caller or its frame. Null in gives
// an empty JavaRef out, so a Java null needs no special case at the callers.
JavaRef Wrap(JNIEnv* env, const Vm& v, jobject local) {
  if (!local) return {};
  jobject global = env->NewGlobalRef(local);
  if (!global) return {};
  return std::make_shared<JniObject>(v.vm, global);
}

// Gives the reference without passing on ownership: it lasts only as long as some JavaRef holds
// the object. An empty ref and a JavaObject of another kind both give null.
jobject Unwrap(const JavaRef& ref) {
  auto* object = dynamic_cast<JniObject*>(ref.get());
  return object ? object->get() : nullptr;
}

// Turns "java.lang.String" into "java/lang/String", the form JNI looks up. A name that already has
// slashes passes unchanged, so both spellings share one cache entry.
std::string SlashName(std::string_view dotted) {
  std::string out(dotted);
  for (char& c : out)
    if (c == '.') c = '/';
  return out;
}

// Global references to classes by name, kept for the process.
jclass FindClass(JNIEnv* env, const Vm& v, std::string_view name, std::string* problem) {
  static std::mutex mutex;
  static std::map<std::string, jclass, std::less<>> classes;
  const std::string slashed = SlashName(name);
  {
    std::lock_guard lock(mutex);
    if (auto it = classes.find(slashed); it != classes.end()) return it->second;
  }
  // The lookup runs outside the lock because it can load classes and take long. A failure is not
  // remembered, so the next call with that name tries again.
  jclass local = env->FindClass(slashed.c_str());
  if (std::string thrown = TakeException(env, v); !thrown.empty() || !local) {
    *problem = "no class " + std::string(name) + (thrown.empty() ? "" : ": " + thrown);
    return nullptr;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  std::lock_guard lock(mutex);
  auto [it, added] = classes.emplace(slashed, global);
  // Another thread may have stored the same class since the first look. Its reference is kept and
  // ours is released, so that everyone uses the one in the map.
  if (!added) env->DeleteGlobalRef(global);
  return it->second;
}

// The parts of a JNI method signature: each argument's type text and the result's.
struct ParsedSignature {
  std::vector<std::string> arguments;
  std::string result;
};

// Splits "(I[Ljava/lang/String;)Z" into the arguments "I" and "[Ljava/lang/String;" and the result
// "Z". It checks only the form; whether a class or method exists shows at the lookup. On false,
// `out` may already hold some of the arguments.
bool ParseSignature(std::string_view signature, ParsedSignature& out) {
  if (signature.empty() || signature.front() != '(') return false;
  std::size_t i = 1;
  // Reads one type at i and moves i past it. In the example above it starts at 2 on the bracket,
  // finds the semicolon at 20 and leaves i at 21, on the closing parenthesis.
  auto one = [&](std::string& type) {
    const std::size_t start = i;
    while (i < signature.size() && signature[i] == '[') ++i;
    if (i >= signature.size()) return false;
    if (signature[i] == 'L') {
      const std::size_t end = signature.find(';', i);
      if (end == std::string_view::npos) return false;
      i = end + 1;
    } else if (std::string_view("ZBCSIJFDV").find(signature[i]) != std::string_view::npos) {
      ++i;
    } else {
      return false;
    }
    type = std::string(signature.substr(start, i - start));
    return true;
  };
  while (i < signature.size() && signature[i] != ')') {
    std::string type;
    // V is accepted by the reader for the result's sake, but no argument can be void.
    if (!one(type) || type == "V") return false;
    out.arguments.push_back(std::move(type));
  }
  if (i >= signature.size()) return false;
  ++i;
  // The result must end the text: "(I)ZZ" stops at 4 of 5 characters and is refused.
  return one(out.result) && i == signature.size();
}

constexpr std::string_view kStringType = "Ljava/lang/String;";

bool IsObjectType(std::string_view type) { return type.front() == 'L' || type.front() == '['; }

// Arguments as JNI values; strings become local references of the caller's frame. An object
// that is not of its parameter's type is refused here: the JVM does not check it.
bool ToJni(JNIEnv* env, const Vm& v, const ParsedSignature& parsed, const std::vector<JavaValue>& arguments,
           std::vector<jvalue>& out, std::string* problem) {
  // The count must match before the call, since JNI reads as many values from the array as the
  // method has parameters.
  if (parsed.arguments.size() != arguments.size()) {
    *problem = "takes " + std::to_string(parsed.arguments.size()) + " arguments, given " +
               std::to_string(arguments.size());
    return false;
  }
  out.resize(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& type = parsed.arguments[i];
    const JavaValue& a = arguments[i];
    jvalue& j = out[i];
    j.l = nullptr;
    bool fits = false;
    if (type == "Z") {
      // The value must hold exactly the type asked for: a bool does not pass for I, nor a number
      // for Z. Parameter types without a branch here, such as J or D, are refused whatever the
      // value.
      if (const bool* b = std::get_if<bool>(&a)) j.z = *b ? JNI_TRUE : JNI_FALSE, fits = true;
    } else if (type == "I") {
      if (const std::int32_t* n = std::get_if<std::int32_t>(&a)) j.i = *n, fits = true;
    } else if (IsObjectType(type)) {
      // The empty value is passed as a Java null, which fits every object or array parameter.
      if (std::holds_alternative<std::monostate>(a)) {
        fits = true;
      } else if (const std::string* s = std::get_if<std::string>(&a)) {
        j.l = ToJavaString(env, *s);
        fits = j.l != nullptr;
      } else if (const JavaRef* r = std::get_if<JavaRef>(&a)) {
        j.l = Unwrap(*r);
        // An empty JavaRef also means null and fits. A ref that holds something but unwraps to
        // null is not one of our objects, and it is refused rather than passed on as null.
        fits = j.l != nullptr || !*r;
      }
      if (fits && j.l) {
        // "Lcom/x/Y;" names the class as FindClass wants it without its L and ;, arrays as they are.
        const std::string name = type.front() == 'L' ? type.substr(1, type.size() - 2) : type;
        std::string missing;
        jclass wanted = FindClass(env, v, name, &missing);
        fits = wanted && env->IsInstanceOf(j.l, wanted);
      }
    }
    if (!fits) {
      *problem = "argument " + std::to_string(i + 1) + " does not fit " + type;
      return false;
    }
  }
  return true;
}

// A Java object handed to C++ (a proxy's argument, a call's result) as a value.
JavaValue FromJniObject(JNIEnv* env, const Vm& v, jobject object) {
  if (!object) return {};
  // Strings, Booleans and Integers are unpacked into plain values, so a handler does not see them
  // as objects. Other boxed types, such as Long, fall through and arrive as a JavaRef.
  if (env->IsInstanceOf(object, v.stringClass)) return FromJavaString(env, static_cast<jstring>(object));
  if (env->IsInstanceOf(object, v.booleanClass)) return env->CallBooleanMethod(object, v.booleanValue) == JNI_TRUE;
  if (env->IsInstanceOf(object, v.integerClass)) return static_cast<std::int32_t>(env->CallIntMethod(object, v.intValue));
  return Wrap(env, v, object);
}

// The way back from FromJniObject: bool and int are boxed and text becomes a Java string. The
// result is a local reference even for a JavaRef, so it does not depend on how long that ref's
// global one lives. An empty value or ref gives null.
jobject ToJniObject(JNIEnv* env, const Vm& v, const JavaValue& value) {
  if (const bool* b = std::get_if<bool>(&value))
    return env->CallStaticObjectMethod(v.booleanClass, v.booleanValueOf, *b ? JNI_TRUE : JNI_FALSE);
  if (const std::int32_t* n = std::get_if<std::int32_t>(&value))
    return env->CallStaticObjectMethod(v.integerClass, v.integerValueOf, static_cast<jint>(*n));
  if (const std::string* s = std::get_if<std::string>(&value)) return ToJavaString(env, *s);
  if (const JavaRef* r = std::get_if<JavaRef>(&value))
    if (jobject o = Unwrap(*r)) return env->NewLocalRef(o);
  return nullptr;
}

// The C++ ends of the proxies, by the id their Java handler carries. Java and C++ meet here under
// one lock, which also orders what the maker wrote before the proxy against the calling thread.
class ProxyRegistry {
 public:
  jlong Add(std::shared_ptr<JavaProxyLink> link) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and are not handed out again after a removal, so a late release cannot hit a
    // newer proxy.
    const jlong id = ++last_;
    links_.emplace(id, std::move(link));
    return id;
  }
  // Hands out a share of the link, so the caller can go on using it after the lock is gone even if
  // Remove runs meanwhile.
  std::shared_ptr<JavaProxyLink> Find(jlong id) {
    std::lock_guard lock(mutex_);
    auto it = links_.find(id);
    return it == links_.end() ? nullptr : it->second;
  }
  void Remove(jlong id) {
    // Declared before the lock so that it is destroyed after it. If this was the last share, the
    // handler and all it captured are freed with the mutex open, and their destructors may use the
    // registry again.
    std::shared_ptr<JavaProxyLink> gone;
    std::lock_guard lock(mutex_);
    if (auto it = links_.find(id); it != links_.end()) {
      gone = std::move(it->second);
      links_.erase(it);
    }
  }

 private:
  std::mutex mutex_;
  jlong last_ = 0;
  std::unordered_map<jlong, std::shared_ptr<JavaProxyLink>> links_;
};

ProxyRegistry& Proxies() {
  static ProxyRegistry* registry = new ProxyRegistry;  // the cleaner thread may call in at exit
  return *registry;
}

// java.lang.Object's own methods reach a proxy's handler too; they are answered here, as Java
// would, so that a proxy can sit in a Java collection.
jobject AnswerObjectMethod(JNIEnv* env, const Vm& v, const std::string& name, jobject proxy, jobjectArray args) {
  if (name == "hashCode")
    return ToJniObject(env, v, static_cast<std::int32_t>(env->CallStaticIntMethod(v.systemClass, v.identityHashCode, proxy)));
  if (name == "equals") {
    // Equality is identity: a proxy equals only itself, which agrees with the identity hash code
    // above.
    jobject other = args && env->GetArrayLength(args) > 0 ? env->GetObjectArrayElement(args, 0) : nullptr;
    return ToJniObject(env, v, static_cast<bool>(env->IsSameObject(proxy, other)));
  }
  // Of Object's methods a proxy forwards only hashCode, equals and toString, so toString is what
  // remains here.
  return ToJavaString(env, "crux proxy");
}

// Java enters here for each method called on a proxy, on whichever thread made the call. `self` is
// the handler object with the id, `proxy` the object Java code sees. Failures give Java a null;
// for a method with a primitive result, Java's proxy turns that null into a NullPointerException.
jobject JNICALL NativeInvoke(JNIEnv* env, jobject self, jobject proxy, jobject method, jobjectArray args) {
  Vm* vm = CurrentVm();
  if (!vm) return nullptr;
  const Vm& v = *vm;
  LocalFrame frame(env, 32);
  if (!frame.ok()) return nullptr;
  auto nameText = static_cast<jstring>(env->CallObjectMethod(method, v.methodGetName));
  if (!TakeException(env, v).empty() || !nameText) return nullptr;
  const std::string name = FromJavaString(env, nameText);
  jobject declaring = env->CallObjectMethod(method, v.methodGetDeclaringClass);
  if (!TakeException(env, v).empty()) return nullptr;
  // The declaring class decides, not the name, so an interface's own method called "equals" with
  // other parameters still reaches the C++ handler.
  if (env->IsSameObject(declaring, v.objectClass)) {
    return frame.Return(AnswerObjectMethod(env, v, name, proxy, args));
  }
  std::vector<JavaValue> arguments;
  // Java passes null instead of an empty array when the method takes no arguments.
  const jsize count = args ? env->GetArrayLength(args) : 0;
  for (jsize i = 0; i < count; ++i) arguments.push_back(FromJniObject(env, v, env->GetObjectArrayElement(args, i)));
  // The link is kept for the whole call, and the registry's lock is already free when the handler
  // runs, so the handler may create or release proxies itself.
  std::shared_ptr<JavaProxyLink> link = Proxies().Find(env->GetLongField(self, v.handlerId));
  if (!link) return nullptr;
  JavaValue result;
  try {
    result = link->Invoke(name, arguments);
  } catch (const std::exception& e) {
    // A C++ exception must never unwind through the JVM's frames.
    log::Error("Java proxy " + name + ": " + e.what());
  } catch (...) {
    log::Error("Java proxy " + name + ": unknown exception");
  }
  // The answer is a local reference inside the frame; returned without frame.Return, it would be
  // gone before Java got it.
  return frame.Return(ToJniObject(env, v, result));
}

// Drops the registry's share of the link. An id that is unknown or already removed is ignored, so
// a second release does no harm.
void JNICALL NativeRelease(JNIEnv* /*env*/, jclass /*cls*/, jlong id) { Proxies().Remove(id); }

// Looks up what every call needs and binds the handler's natives; the reason when it cannot.
Vm* Prepare(JavaVM* javaVm, std::string* problem) {
  // Held for the whole setup, so two threads creating bridges at once do not both bind the
  // natives; the later one finds the finished table.
  std::lock_guard lock(g_vmMutex);
  if (g_vm) return g_vm;
  JNIEnv* env = Env(javaVm);
  if (!env) {
    *problem = "cannot attach to the JVM";
    return nullptr;
  }
  auto v = std::make_unique<Vm>();
  v->vm = javaVm;
  bool ok = true;
  // Turns a class into a global reference, since a local one would not last beyond this setup.
  // After a failure the lookups go on with null, and the reason is written only if nothing had
  // failed before, so a follow-up does not hide the cause.
  auto global = [&](const char* name) -> jclass {
    jclass local = env->FindClass(name);
    if (!local || env->ExceptionCheck()) {
      env->ExceptionClear();
      if (ok) *problem = std::string("no class ") + name + " on the JVM's class path";
      ok = false;
      return nullptr;
    }
    auto g = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return g;
  };
  auto method = [&](jclass c, const char* name, const char* sig, bool isStatic = false) -> jmethodID {
    // The class was not found and its reason is already written; JNI must not be asked about a
    // null class.
    if (!c) return nullptr;
    jmethodID m = isStatic ? env->GetStaticMethodID(c, name, sig) : env->GetMethodID(c, name, sig);
    if (!m || env->ExceptionCheck()) {
      env->ExceptionClear();
      if (ok) *problem = std::string("no method ") + name + sig;
      ok = false;
    }
    return m;
  };
  v->handlerClass = global(kHandlerClass);
  v->handlerNew = method(v->handlerClass, "<init>", "(J)V");
  if (v->handlerClass) {
    v->handlerId = env->GetFieldID(v->handlerClass, "id", "J");
    if (!v->handlerId) env->ExceptionClear(), ok = false, *problem = "the handler class has no id field";
  }
  v->proxyClass = global("java/lang/reflect/Proxy");
  v->newProxyInstance = method(v->proxyClass, "newProxyInstance",
                               "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)"
                               "Ljava/lang/Object;",
                               true);
  v->classClass = global("java/lang/Class");
  v->getClassLoader = method(v->classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  v->objectClass = global("java/lang/Object");
  v->objectToString = method(v->objectClass, "toString", "()Ljava/lang/String;");
  v->stringClass = global("java/lang/String");
  v->booleanClass = global("java/lang/Boolean");
  v->booleanValueOf = method(v->booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;", true);
  v->booleanValue = method(v->booleanClass, "booleanValue", "()Z");
  v->integerClass = global("java/lang/Integer");
  v->integerValueOf = method(v->integerClass, "valueOf", "(I)Ljava/lang/Integer;", true);
  v->intValue = method(v->integerClass, "intValue", "()I");
  // The class itself is not needed later, only its method ids. Its global reference is kept all
  // the same, because ids are valid only while their class stays loaded.
  jclass methodClass = global("java/lang/reflect/Method");
  v->methodGetName = method(methodClass, "getName", "()Ljava/lang/String;");
  v->methodGetDeclaringClass = method(methodClass, "getDeclaringClass", "()Ljava/lang/Class;");
  v->systemClass = global("java/lang/System");
  v->identityHashCode = method(v->systemClass, "identityHashCode", "(Ljava/lang/Object;)I", true);
  if (ok) {
    const JNINativeMethod natives[] = {
        {const_cast<char*>("invoke"),
         const_cast<char*>("(Ljava/lang/Object;Ljava/lang/reflect/Method;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&NativeInvoke)},
        {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&NativeRelease)},
    };
    // The names and signatures must match the native methods declared in the Java handler class.
    // They are bound before the table is published, so no proxy can exist whose calls have nowhere
    // to go.
    if (env->RegisterNatives(v->handlerClass, natives, 2) != 0) {
      env->ExceptionClear();
      *problem = "cannot bind the handler's native methods";
      ok = false;
    }
  }
  if (!ok) return nullptr;  // the few global references stay: this is a dead end for the process
  g_vm = v.release();
  return g_vm;
}

// On Android the app already runs in a JVM and SDL knows it; on the desktop StartDesktopJvm must
// have succeeded before.
JavaVM* RunningVm(std::string* problem) {
#ifdef __ANDROID__
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  JavaVM* vm = nullptr;
  if (!env || env->GetJavaVM(&vm) != JNI_OK) {
    *problem = "SDL gives no JNI environment";
    return nullptr;
  }
  return vm;
#else
  return DesktopVm(problem);
#endif
}

}  // namespace

std::unique_ptr<JniBridge> JniBridge::Create(std::string* problem) {
  // The helpers write their reason without checking the pointer, so they get a local string; the
  // caller may pass null.
  std::string reason;
  JavaVM* vm = RunningVm(&reason);
  if (vm && Prepare(vm, &reason)) return std::unique_ptr<JniBridge>(new JniBridge());
  if (problem) *problem = reason;
  return nullptr;
}

JavaRef JniBridge::NewObject(std::string_view className, std::string_view signature,
                             const std::vector<JavaValue>& arguments) {
  Vm* vm = CurrentVm();
  JNIEnv* env = vm ? Env(vm->vm) : nullptr;
  if (!env) return {};
  // The class's instance and the converted strings are local references of this frame. Wrap takes
  // its global reference before the frame ends, so the new object survives.
  LocalFrame frame(env, 16);
  std::string problem;
  ParsedSignature parsed;
  std::vector<jvalue> values;
  jclass cls = nullptr;
  jmethodID ctor = nullptr;
  // Constructors return void in JNI: "(I)V" is accepted, "(I)I" is not.
  if (!ParseSignature(signature, parsed) || parsed.result != "V") {
    problem = "bad constructor signature " + std::string(signature);
  } else if ((cls = FindClass(env, *vm, className, &problem))) {
    ctor = env->GetMethodID(cls, "<init>", std::string(signature).c_str());
    // The failed lookup leaves a NoSuchMethodError pending, which must go before the next JNI
    // call. Its text is dropped for the message below.
    TakeException(env, *vm);
    if (!ctor) problem = "no constructor " + std::string(signature);
  }
  if (ctor && ToJni(env, *vm, parsed, arguments, values, &problem)) {
    jobject made = env->NewObjectA(cls, ctor, values.data());
    // Empty when the constructor did not throw, which also clears the reason for the check that
    // follows.
    problem = TakeException(env, *vm);
    if (problem.empty() && made) return Wrap(env, *vm, made);
  }
  log::Warning("Java: new " + std::string(className) + " failed: " + problem);
  return {};
}

namespace {

// One call: method lookup, arguments, the call by its result type, the result, and the log line
// when anything on the way fails.
JavaResult Invoke(JNIEnv* env, const Vm& v, jclass cls, jobject object, std::string_view what,
                  std::string_view method, std::string_view signature, const std::vector<JavaValue>& arguments) {
  std::string problem;
  ParsedSignature parsed;
  if (!ParseSignature(signature, parsed)) {
    log::Warning("Java call " + std::string(what) + " failed: bad signature " + std::string(signature));
    return {};
  }
  const std::string name(method), sig(signature);
  // A null object means a static call. The two kinds have separate lookups, so an instance method
  // is not found through CallStatic, nor a static one through Call.
  jmethodID id = object ? env->GetMethodID(cls, name.c_str(), sig.c_str())
                        : env->GetStaticMethodID(cls, name.c_str(), sig.c_str());
  TakeException(env, v);  // NoSuchMethodError: the line below says it plainly
  if (!id) {
    log::Warning("Java call " + std::string(what) + " failed: no method " + sig);
    return {};
  }
  std::vector<jvalue> values;
  if (!ToJni(env, v, parsed, arguments, values, &problem)) {
    log::Warning("Java call " + std::string(what) + " failed: " + problem);
    return {};
  }
  const jvalue* a = values.data();
  JavaValue result;
  // JNI has a separate call for each kind of result, and the wrong one would misread the value.
  // The parser has made sure that the result text is not empty.
  switch (parsed.result.front()) {
    case 'V':
      object ? env->CallVoidMethodA(object, id, a) : env->CallStaticVoidMethodA(cls, id, a);
      break;
    case 'Z':
      result = (object ? env->CallBooleanMethodA(object, id, a) : env->CallStaticBooleanMethodA(cls, id, a)) == JNI_TRUE;
      break;
    case 'I':
      result = static_cast<std::int32_t>(object ? env->CallIntMethodA(object, id, a)
                                                : env->CallStaticIntMethodA(cls, id, a));
      break;
    case 'L':
    case '[': {
      jobject r = object ? env->CallObjectMethodA(object, id, a) : env->CallStaticObjectMethodA(cls, id, a);
      // After an exception the returned reference must not be used. A plain null leaves the result
      // empty, which still counts as a successful call.
      if (!env->ExceptionCheck() && r)
        result = parsed.result == kStringType ? JavaValue(FromJavaString(env, static_cast<jstring>(r)))
                                              : JavaValue(Wrap(env, v, r));
      break;
    }
    default:
      // Types such as J, F and D end here before anything is called, so the Java method has not
      // run and has had no effect.
      log::Warning("Java call " + std::string(what) + " failed: results of type " + parsed.result + " are not bridged");
      return {};
  }
  // One check serves all the result types: a number or bool read from a call that threw means
  // nothing and is thrown away here.
  if (std::string thrown = TakeException(env, v); !thrown.empty()) {
    log::Warning("Java call " + std::string(what) + " failed: " + thrown);
    return {};
  }
  return result;
}

}  // namespace

JavaResult JniBridge::CallStatic(std::string_view className, std::string_view method, std::string_view signature,
                                 const std::vector<JavaValue>& arguments) {
  Vm* vm = CurrentVm();
  JNIEnv* env = vm ? Env(vm->vm) : nullptr;
  if (!env) return {};
  LocalFrame frame(env, 16);
  const std::string what = std::string(className) + "." + std::string(method);
  std::string problem;
  jclass cls = FindClass(env, *vm, className, &problem);
  if (!cls) {
    log::Warning("Java call " + what + " failed: " + problem);
    return {};
  }
  return Invoke(env, *vm, cls, nullptr, what, method, signature, arguments);
}

JavaResult JniBridge::Call(const JavaRef& object, std::string_view method, std::string_view signature,
                           const std::vector<JavaValue>& arguments) {
  Vm* vm = CurrentVm();
  JNIEnv* env = vm ? Env(vm->vm) : nullptr;
  if (!env) return {};
  // Checked before the frame is opened, since a missing object needs no JNI call. The caller's
  // JavaRef keeps the target alive throughout.
  jobject target = Unwrap(object);
  if (!target) {
    log::Warning("Java call " + std::string(method) + " failed: no object");
    return {};
  }
  LocalFrame frame(env, 16);
  // The lookup starts from the object's actual class, so methods of subclasses are found without
  // naming the class. This local reference goes with the frame.
  jclass cls = env->GetObjectClass(target);
  return Invoke(env, *vm, cls, target, method, method, signature, arguments);
}

// Ties a Java proxy to a C++ handler in three steps: the link is registered under an id, a Java
// handler object is made with that id, and Proxy builds an object of the interface around it. The
// caller gets the proxy together with a share of the link.
JavaProxy JniBridge::Implement(std::string_view interfaceName, JavaHandler handler) {
  Vm* vm = CurrentVm();
  JNIEnv* env = vm ? Env(vm->vm) : nullptr;
  if (!env) return {};
  const Vm& v = *vm;
  LocalFrame frame(env, 16);
  std::string problem;
  jclass iface = FindClass(env, v, interfaceName, &problem);
  if (!iface) {
    log::Warning("Java: cannot implement " + std::string(interfaceName) + ": " + problem);
    return {};
  }
  auto link = std::make_shared<JavaProxyLink>(std::move(handler));
  // Comes first because the Java handler's constructor takes the id, and the link must be found as
  // soon as Java can call the proxy.
  const jlong id = Proxies().Add(link);
  jobject javaHandler = env->NewObject(v.handlerClass, v.handlerNew, id);
  // The proxy is defined in the interface's own loader, where the interface is visible. For a
  // class of the core library this is null, which newProxyInstance accepts.
  jobject loader = javaHandler ? env->CallObjectMethod(iface, v.getClassLoader) : nullptr;
  // Catches an exception from either step above, as no further object may be made while one is
  // pending.
  jobjectArray interfaces = env->ExceptionCheck() ? nullptr : env->NewObjectArray(1, v.classClass, iface);
  jobject proxy = interfaces ? env->CallStaticObjectMethod(v.proxyClass, v.newProxyInstance, loader, interfaces,
                                                           javaHandler)
                             : nullptr;
  if (std::string thrown = TakeException(env, v); !thrown.empty() || !proxy) {
    // The handler made before the failure still reaches its cleaner, which forgets the id.
    if (!javaHandler) Proxies().Remove(id);
    log::Warning("Java: cannot implement " + std::string(interfaceName) + ": " + thrown);
    return {};
  }
  // The JavaRef holds the proxy by a global reference, so Java cannot collect it while C++ keeps
  // the result. The registry keeps its own share of the link until the release.
  return {Wrap(env, v, proxy), std::move(link)};
}

JavaRef JniBridge::CurrentActivity() {
#ifdef __ANDROID__
  Vm* vm = CurrentVm();
  JNIEnv* env = vm ? Env(vm->vm) : nullptr;
  if (!env) return {};
  auto local = static_cast<jobject>(SDL_AndroidGetActivity());
  JavaRef activity = Wrap(env, *vm, local);
  // SDL hands over a new local reference on each call. No frame is open here, so without this line
  // they would pile up on a native thread that does not return to Java.
  if (local) env->DeleteLocalRef(local);
  return activity;
#else
  return activity_;
#endif
}

}  // namespace crux::engine
