// The phone's share sheet over the JNI bridge, against doubles of the few Android classes it
// uses in a desktop JVM: the Java calls made and their order, and where a refusal stops them.

#include <gtest/gtest.h>

#include <string>

#include "AdsTestKit.h"
#include "JvmKit.h"

#if CRUX_HAVE_JNI
#include "engine/java/SendIntent.h"
#endif

namespace crux::testing {
namespace {

#if CRUX_HAVE_JNI

// Sends share requests through ShareBySendIntent in a desktop JVM and compares the complete list
// of Java calls with the expected text. One bridge serves the whole table, so each case first
// resets the recorder, then names the call that is to throw and sets or clears the activity before
// it shares. The list holds a refused call too, as its last line, which shows both how far the
// share got and that nothing followed.
constexpr const char* kCalls = "crux.doubles.AndroidCalls";

TEST(ShareIntent, TheShareSheetGetsThePictureThroughTheProviderAndTheText) {
  CRUX_REQUIRE_JVM();
  auto bridge = MakeJniBridge();
  ASSERT_TRUE(bridge);
  const JavaRef activity = bridge->NewObject("android.app.Activity", "()V");
  ASSERT_TRUE(activity);

  // These pieces are the common beginning of the expected lists. Each ends with a line break, so
  // they join in call order; a case that stops early uses only the first ones.
  const std::string package = "getPackageName\n";
  const std::string provider = "getUriForFile activity org.crux.game.fileprovider /data/crux/share.png\n";
  const std::string intent =
      "new Intent android.intent.action.SEND\n"
      "setType image/png\n"
      "putExtra android.intent.extra.STREAM content://org.crux.game.fileprovider/shared/share.png\n";
  const std::string stream = "android.intent.extra.STREAM=content://org.crux.game.fileprovider/shared/share.png";
  struct Case {
    const char* what;
    // Optional fields decide which extras are expected: a text adds a TEXT line and a title a
    // SUBJECT line, and a request without them must produce neither.
    share::ShareRequest request;
    bool withActivity;
    const char* refused;  // the Java call that throws, or ""
    bool ok;
    std::string calls;
  } cases[] = {
      {"picture and text",
       {.path = "/data/crux/share.png", .text = "I climbed 42 m"},
       true,
       "",
       true,
       package + provider + intent +
           "putExtra android.intent.extra.TEXT I climbed 42 m\n"
           "addFlags 1\n"
           "startActivity {android.intent.action.SEND image/png flags=1 {" +
           stream + ", android.intent.extra.TEXT=I climbed 42 m}}"},
      {"through the app chooser, with its title",
       {.path = "/data/crux/share.png", .text = "", .title = "Crux", .chooser = true},
       true,
       "",
       true,
       package + provider + intent +
           "putExtra android.intent.extra.SUBJECT Crux\n"
           "addFlags 1\n"
           "createChooser Crux\n"
           "startActivity {android.intent.action.CHOOSER {android.intent.extra.INTENT={android.intent.action.SEND "
           "image/png flags=1 {" +
           stream + ", android.intent.extra.SUBJECT=Crux}}, android.intent.extra.TITLE=Crux}}"},
      // The provider refuses a file outside the folders the app declared: nothing is started.
      {"the provider refuses the file",
       {.path = "/elsewhere/share.png", .text = "x"},
       true,
       "getUriForFile",
       false,
       package + "getUriForFile activity org.crux.game.fileprovider /elsewhere/share.png"},
      {"no share sheet app", {.path = "/data/crux/share.png"}, true, "startActivity", false,
       package + provider + intent + "addFlags 1\nstartActivity {android.intent.action.SEND image/png flags=1 {" +
           stream + "}}"},
      {"no activity", {.path = "/data/crux/share.png"}, false, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the failure check at the end sees only lines written by this
    // share.
    SharedLog log;
    ASSERT_TRUE(bridge->CallStatic(kCalls, "reset", JavaSignature("void", {})).ok());
    ASSERT_TRUE(bridge->CallStatic(kCalls, "setThrowOn", JavaSignature("void", {"java.lang.String"}),
                                   {std::string(c.refused)})
                    .ok());
    // The bridge keeps its activity between cases, so the case without one has to replace it with
    // an empty reference. Its expected list is empty: the share must give up before even asking
    // for the package name.
    bridge->SetActivity(c.withActivity ? activity : JavaRef());
    const share::ShareResult result = engine::ShareBySendIntent(*bridge, c.request);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_TRUE(result.savedTo.empty()) << "the share sheet takes the file itself";
    // Compared whole rather than searched, so order counts. With getUriForFile refused the list is
    // two lines long, the package name and the refused call, and no intent is ever built.
    EXPECT_EQ(bridge->CallStatic(kCalls, "calls", JavaSignature("java.lang.String", {})).String(), c.calls);
    if (!c.ok) {
      EXPECT_FALSE(log.lines().empty()) << "a failure says why";
    }
  }
}

#endif

}  // namespace
}  // namespace crux::testing
