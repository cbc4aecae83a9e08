// The JNI bridge on its own, in a real JVM: values both ways, calls that cannot work, proxies
// (Java's own Object methods, cutting a proxy off, letting Java collect it) and threads of ours.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "AdsTestKit.h"
#include "JvmKit.h"

namespace crux::testing {
namespace {

#if CRUX_HAVE_JNI

// Gives each test its own bridge and log capture, plus two helpers that reach Java through that
// bridge.
class JniBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRUX_REQUIRE_JVM();
    bridge = MakeJniBridge();
    ASSERT_TRUE(bridge);
  }
  // Sends text to Java and back: `String.valueOf(Object)` returns an equal string for a string
  // argument. The signature picks this overload among several of the same name.
  std::string Echo(const std::string& text) {
    return bridge->CallStatic("java.lang.String", "valueOf", JavaSignature("java.lang.String", {"java.lang.Object"}),
                              {text})
        .String();
  }
  // The thread is never started. Calling its `run` directly runs the target on the calling thread,
  // so a test can check the effect as soon as the call returns.
  JavaRef Runner(const JavaRef& runnable) {
    return bridge->NewObject("java.lang.Thread", JavaSignature("void", {"java.lang.Runnable"}), {runnable});
  }

  // Declared before the bridge and so destroyed after it: lines logged while the bridge goes away
  // are still captured.
  SharedLog log;
  std::unique_ptr<engine::JniBridge> bridge;
};

TEST_F(JniBridgeTest, ValuesCrossBothWays) {
  // Characters past the first plane are where JNI's own UTF-8 differs from the real one.
  for (const std::string text : {"", "climb", "Zoë 攀岩 🧗‍♀️"}) EXPECT_EQ(Echo(text), text);
  EXPECT_EQ(bridge->CallStatic("java.lang.Math", "abs", JavaSignature("int", {"int"}), {-7}).Int(), 7);
  EXPECT_TRUE(bridge->CallStatic("java.lang.Boolean", "logicalXor", JavaSignature("boolean", {"boolean", "boolean"}),
                                 {true, false})
                  .Bool());
  // Constructors are named by their signature alone, and "()V" is the one without arguments.
  JavaRef list = bridge->NewObject("java.util.ArrayList", "()V");
  ASSERT_TRUE(list);
  EXPECT_TRUE(bridge->Call(list, "add", JavaSignature("boolean", {"java.lang.Object"}), {std::string("a")}).Bool());
  EXPECT_EQ(bridge->Call(list, "size", JavaSignature("int", {})).Int(), 1);
  // A null result is a successful call with nothing in it.
  JavaRef map = bridge->NewObject("java.util.HashMap", "()V");
  // The map is empty, so `get` returns null.
  JavaResult none = bridge->Call(map, "get", JavaSignature("java.lang.Object", {"java.lang.Object"}), {std::string("k")});
  EXPECT_TRUE(none.ok());
  EXPECT_FALSE(none.Object());
}

// Each row is a call that must give a failed result and add exactly one log line containing its
// text.
TEST_F(JniBridgeTest, CallsThatCannotWorkFailWithALogLine) {
  const std::string intToInt = JavaSignature("int", {"int"});
  struct Case {
    const char* what;
    std::function<JavaResult()> call;
    const char* logged;
  } cases[] = {
      {"unknown class", [&] { return bridge->CallStatic("com.nowhere.Nothing", "x", "()V"); }, "no class com.nowhere.Nothing"},
      {"unknown method", [&] { return bridge->CallStatic("java.lang.Math", "nope", intToInt, {1}); }, "no method"},
      {"bad signature", [&] { return bridge->CallStatic("java.lang.Math", "abs", "(I", {1}); }, "bad signature"},
      {"too few arguments", [&] { return bridge->CallStatic("java.lang.Math", "abs", intToInt); }, "takes 1 arguments"},
      {"argument of the wrong type",
       [&] { return bridge->CallStatic("java.lang.Math", "abs", intToInt, {std::string("1")}); }, "argument 1"},
      {"no object", [&] { return bridge->Call({}, "hashCode", JavaSignature("int", {})); }, "no object"},
      {"object of the wrong class",
       [&] {
         // A list is not a `Runnable`, so the constructor call must give no object. The outcome is
         // wrapped in a `JavaResult` so that the loop can check this row like the others.
         JavaRef list = bridge->NewObject("java.util.ArrayList", "()V");
         JavaRef made = bridge->NewObject("java.lang.Thread", JavaSignature("void", {"java.lang.Runnable"}), {list});
         return made ? JavaResult(JavaValue(made)) : JavaResult();
       },
       "does not fit Ljava/lang/Runnable;"},
      {"exception", [&] { return bridge->CallStatic("java.lang.Integer", "parseInt",
                                                    JavaSignature("int", {"java.lang.String"}), {std::string("x")}); },
       "java.lang.NumberFormatException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log keeps growing over the rows, so the check compares the count before and after the
    // call instead of expecting 1.
    const int before = log.Count(c.logged);
    EXPECT_FALSE(c.call().ok());
    EXPECT_EQ(log.Count(c.logged), before + 1);
  }
  // Nothing is left pending: the next call works.
  EXPECT_EQ(Echo("after"), "after");
}

TEST_F(JniBridgeTest, AProxyRunsItsHandlerAndAnswersJavasOwnMethods) {
  std::atomic<int> runs{0};
  JavaProxy proxy = bridge->Implement("java.lang.Runnable", [&](std::string_view method, const std::vector<JavaValue>&) {
    if (method == "run") ++runs;
    return JavaValue{};
  });
  ASSERT_TRUE(proxy.object);
  // `Thread.run` calls its target's `run`, which here is the proxy, on this thread; the count is
  // already 1 when the call returns.
  EXPECT_TRUE(bridge->Call(Runner(proxy.object), "run", "()V").ok());
  EXPECT_EQ(runs, 1);
  // Object's methods never reach the handler, so a proxy can sit in a Java set.
  JavaRef set = bridge->NewObject("java.util.HashSet", "()V");
  const std::string add = JavaSignature("boolean", {"java.lang.Object"});
  EXPECT_TRUE(bridge->Call(set, "add", add, {proxy.object}).Bool());
  // The second add returns false only if the proxy's `hashCode` stays the same and it equals
  // itself.
  EXPECT_FALSE(bridge->Call(set, "add", add, {proxy.object}).Bool());
  EXPECT_TRUE(bridge->Call(set, "contains", add, {proxy.object}).Bool());
  EXPECT_EQ(runs, 1);

  proxy.link->Disconnect();
  // The call itself must still succeed after the cut: Java code holding the proxy sees no
  // exception, and only the handler is left out.
  EXPECT_TRUE(bridge->Call(Runner(proxy.object), "run", "()V").ok());
  EXPECT_EQ(runs, 1) << "a proxy cut off does nothing";
}

TEST_F(JniBridgeTest, AProxyHandsItsArgumentsOverAsValues) {
  std::vector<JavaValue> seen;
  JavaProxy proxy = bridge->Implement("java.util.function.BiConsumer",
                                      [&](std::string_view, const std::vector<JavaValue>& args) {
                                        // Copied out because `args` is only a reference; the
                                        // checks run after the handler has returned.
                                        seen = args;
                                        return JavaValue{};
                                      });
  ASSERT_TRUE(proxy.object);
  JavaRef list = bridge->NewObject("java.util.ArrayList", "()V");
  bridge->Call(proxy.object, "accept", JavaSignature("void", {"java.lang.Object", "java.lang.Object"}),
               {std::string("ünï"), list});
  // An assertion and not an expectation, since the lines below index both elements.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::get<std::string>(seen[0]), "ünï");
  ASSERT_TRUE(std::holds_alternative<JavaRef>(seen[1]));
  // Using the received reference in a call shows that it still names a live list, the empty one
  // passed in, so its size is 0.
  EXPECT_EQ(bridge->Call(std::get<JavaRef>(seen[1]), "size", JavaSignature("int", {})).Int(), 0);
}

TEST_F(JniBridgeTest, JavaLettingGoOfAProxyReleasesItsHandler) {
  // A weak pointer watches the link without keeping it alive. The proxy's own references end with
  // the block below, and what remains is held on Java's side.
  std::weak_ptr<JavaProxyLink> link;
  {
    JavaProxy proxy = bridge->Implement("java.lang.Runnable", [](std::string_view, const std::vector<JavaValue>&) {
      return JavaValue{};
    });
    ASSERT_TRUE(proxy.object);
    link = proxy.link;
  }
  EXPECT_FALSE(link.expired()) << "held for Java until Java lets go";
  // Collection and the cleaner's thread take their time; nothing here measures it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // `System.gc` is only a request, so it is repeated with short pauses. The loop ends as soon as
  // the link expires, and the deadline keeps a failure from hanging the test.
  while (!link.expired() && std::chrono::steady_clock::now() < end) {
    bridge->CallStatic("java.lang.System", "gc", "()V");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(link.expired());
}

// JNI environments belong to one thread, and a thread started from C++ has none until it is
// attached. The test makes no attachment itself, so the bridge must see to it. `echoed` is read
// only after the join, so the two threads never touch it at once.
TEST_F(JniBridgeTest, AThreadOfOursIsAttachedForItsCalls) {
  std::string echoed;
  std::thread worker([&] { echoed = Echo("from a thread of ours"); });
  worker.join();
  EXPECT_EQ(echoed, "from a thread of ours");
}

#else

// Without JNI in the build, one skipped test stands in for the suite and gives the reason, so its
// absence shows in the results.
TEST(JniBridgeTest, NeedsAJdk) { GTEST_SKIP() << JvmProblem(); }

#endif

}  // namespace
}  // namespace crux::testing
