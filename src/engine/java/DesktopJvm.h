#pragma once
// The JVM a desktop process started for itself (StartDesktopJvm), for the bridge to work in.

#include <jni.h>

#include <string>

namespace crux::engine {

// nullptr, with the reason, until StartDesktopJvm has succeeded.
JavaVM* DesktopVm(std::string* problem);

}  // namespace crux::engine
