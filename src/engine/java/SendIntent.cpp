/*
 * Builds an Android send intent one Java call at a time and starts it from the current activity.
 * Each step needs the object or success of the one before, so the first failure ends the share
 * with a default result. The content address comes first, then the intent's type, extras and read
 * flag, and last the optional chooser around it.
 */
#include "engine/java/SendIntent.h"

#include <cstdint>
#include <string>

#include "platform/Log.h"

namespace crux::engine {
namespace {

constexpr const char* kIntent = "android.content.Intent";
// Android's public constants, as their values: the bridge has no static fields to read.
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraStream = "android.intent.extra.STREAM";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::int32_t kGrantReadUriPermission = 0x00000001;

}  // namespace

share::ShareResult ShareBySendIntent(JavaBridge& bridge, const share::ShareRequest& request) {
  const JavaRef activity = bridge.CurrentActivity();
  if (!activity) {
    log::Warning("Share: no activity to start the share sheet from");
    return {};
  }
  const std::string package = bridge.Call(activity, "getPackageName", JavaSignature("java.lang.String", {})).String();
  // An empty name also covers a failed call; without it the provider's authority cannot be formed.
  if (package.empty()) return {};
  const JavaRef file = bridge.NewObject("java.io.File", JavaSignature("void", {"java.lang.String"}), {request.path});
  if (!file) return {};
  // A plain file address would be refused by other apps (and by Android itself since 7.0): the
  // provider hands out a content address that the intent's flag lets the receiver read.
  const JavaRef uri =
      bridge
          .CallStatic("androidx.core.content.FileProvider", "getUriForFile",
                      JavaSignature("android.net.Uri", {"android.content.Context", "java.lang.String", "java.io.File"}),
                      {activity, package + kFileProviderSuffix, file})
          .Object();
  if (!uri) return {};

  JavaRef intent = bridge.NewObject(kIntent, JavaSignature("void", {"java.lang.String"}), {std::string(kActionSend)});
  if (!intent) return {};
  // Signatures name the parameter types that the Java method declares, not the class of the
  // argument, which is why the Uri below is passed as a Parcelable.
  const std::string putText = JavaSignature(kIntent, {"java.lang.String", "java.lang.String"});
  bool ok = bridge.Call(intent, "setType", JavaSignature(kIntent, {"java.lang.String"}), {std::string("image/png")}).ok();
  // From here `ok &&` skips the remaining calls once one has failed. The intent that the setters
  // return is ignored, since they change the object in place.
  ok = ok && bridge.Call(intent, "putExtra", JavaSignature(kIntent, {"java.lang.String", "android.os.Parcelable"}),
                         {std::string(kExtraStream), uri})
                 .ok();
  if (ok && !request.text.empty())
    ok = bridge.Call(intent, "putExtra", putText, {std::string(kExtraText), request.text}).ok();
  if (ok && !request.title.empty())
    ok = bridge.Call(intent, "putExtra", putText, {std::string(kExtraSubject), request.title}).ok();
  ok = ok && bridge.Call(intent, "addFlags", JavaSignature(kIntent, {"int"}), {kGrantReadUriPermission}).ok();
  if (!ok) return {};
  // The chooser wraps the finished intent, so the extras and the flag must be set before this. The
  // title is passed even when it is empty.
  if (request.chooser) {
    intent = bridge
                 .CallStatic(kIntent, "createChooser", JavaSignature(kIntent, {kIntent, "java.lang.CharSequence"}),
                             {intent, request.title})
                 .Object();
    if (!intent) return {};
  }
  return {.ok = bridge.Call(activity, "startActivity", JavaSignature("void", {kIntent}), {intent}).ok()};
}

}  // namespace crux::engine
