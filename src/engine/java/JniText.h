#pragma once
// Strings between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" functions speak a modified
// UTF-8 that writes characters beyond the first plane differently, so the bridge converts itself.

#include <jni.h>

#include <string>
#include <string_view>

namespace crux::engine {

// A new local reference; nullptr when Java is out of memory (the exception is left pending).
jstring ToJavaString(JNIEnv* env, std::string_view utf8);
std::string FromJavaString(JNIEnv* env, jstring text);

// The conversions themselves; broken input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace crux::engine
