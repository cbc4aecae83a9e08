/*
 * Starts a Java virtual machine inside a desktop process, or adopts one that already runs there,
 * and hands it to the bridge. The library is loaded at run time, so a machine without Java gets a
 * reason instead of a program that fails to start. The JVM pointer and the last failure text are
 * shared under one mutex.
 */
#ifndef __ANDROID__

#include "engine/java/DesktopJvm.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/JniBridge.h"

namespace crux::engine {
namespace {

std::mutex g_mutex;
JavaVM* g_vm = nullptr;
std::string g_problem = "no JVM was started";

using CreateVmFn = jint(JNICALL*)(JavaVM**, void**, void*);
using CreatedVmsFn = jint(JNICALL*)(JavaVM**, jsize, jsize*);

std::string DefaultLibjvm() {
  // The environment variable comes before the path built in; set but empty counts as unset.
  if (const char* env = std::getenv("CRUX_LIBJVM"); env && *env) return env;
#ifdef CRUX_LIBJVM_PATH
  return CRUX_LIBJVM_PATH;
#else
  return "libjvm.so";
#endif
}

}  // namespace

std::string BridgeJarPath() {
#ifdef CRUX_BRIDGE_JAR
  return CRUX_BRIDGE_JAR;
#else
  return {};
#endif
}

bool StartDesktopJvm(const DesktopJvmDef& def, std::string* problem) {
  std::lock_guard lock(g_mutex);
  // With a JVM already known, the definition passed in has no effect.
  if (g_vm) return true;
  const std::string libjvm = def.libjvm.empty() ? DefaultLibjvm() : def.libjvm;
  // Kept loaded for the process: a JVM cannot be unloaded.
  void* lib = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    const char* why = dlerror();
    g_problem = "cannot load " + libjvm + ": " + (why ? why : "unknown reason");
  } else if (auto created = reinterpret_cast<CreatedVmsFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
             created && created(&g_vm, 1, nullptr) == JNI_OK && g_vm) {
    // Someone in this process started one already; there can be no other.
  } else if (auto create = reinterpret_cast<CreateVmFn>(dlsym(lib, "JNI_CreateJavaVM")); !create) {
    g_problem = libjvm + " has no JNI_CreateJavaVM";
  } else {
    std::string classPath = "-Djava.class.path=";
    // Entries "a.jar" and "b.jar" give "-Djava.class.path=a.jar:b.jar".
    for (std::size_t i = 0; i < def.classPath.size(); ++i) classPath += (i ? ":" : "") + def.classPath[i];
    std::vector<std::string> texts{classPath,
                                   // Ctrl-C and the other console signals stay the game's own.
                                   "-Xrs"};
    texts.insert(texts.end(), def.options.begin(), def.options.end());
    std::vector<JavaVMOption> options;
    // The options point into the strings of texts, so that list must be complete before this loop
    // and outlive the create call.
    for (std::string& t : texts) options.push_back({t.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM does not know makes the start fail rather than pass unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint status = create(&g_vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
      // A failed start must leave null here, since a non-null pointer counts as running.
      g_vm = nullptr;
      g_problem = "JNI_CreateJavaVM failed (" + std::to_string(status) + ")";
    }
  }
  if (!g_vm && problem) *problem = g_problem;
  return g_vm != nullptr;
}

JavaVM* DesktopVm(std::string* problem) {
  std::lock_guard lock(g_mutex);
  if (!g_vm && problem) *problem = g_problem;
  return g_vm;
}

}  // namespace crux::engine

#endif
