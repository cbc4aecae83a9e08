#pragma once
// The phone's share sheet, reached through the Java bridge: an ACTION_SEND intent carrying the
// picture (as a content address the app's FileProvider grants the receiving app to read) and
// the text, started from the current activity. Kept apart from the JNI code so it runs against
// any bridge: on the phone the app's own VM, in the tests a desktop JVM with small doubles of
// the Android classes.

#include "platform/JavaBridge.h"
#include "platform/Share.h"

namespace crux::engine {

// The FileProvider's authority is the app's package name with this after it; the app's manifest
// declares the provider under the same name.
inline constexpr const char* kFileProviderSuffix = ".fileprovider";

// ok when the activity took the intent; a failed step leaves one log line (the bridge's) and
// stops there.
share::ShareResult ShareBySendIntent(JavaBridge& bridge, const share::ShareRequest& request);

}  // namespace crux::engine
