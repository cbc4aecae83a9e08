// The stick script: what a hand-written file may say, the precise refusals, and the round trip
// of what a run records.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "session/StickScript.h"

namespace crux {
namespace {

// The input mixes leading spaces, a tab, a Windows line end, a comment after a value and an
// exponent (1e2 reads as 100). Events that share a frame keep the order of the file, so at frame
// 40 the release comes before the new press.
TEST(StickScript, ReadsCommentsBlankLinesAndEventsInAFingersOrder) {
  StickScriptParse p = ParseStickScript(
      "# a jump up\n"
      "\n"
      "screen 540 960   # a phone held upright\n"
      "  12\tpress 270 480\r\n"
      "12 drag 270.5 430\n"
      "40 release 270.5 430\n"
      "40 press 1e2 0\n");
  ASSERT_TRUE(p.script) << p.error.Text();
  EXPECT_EQ(p.script->screenWidth, 540);
  EXPECT_EQ(p.script->screenHeight, 960);
  const std::vector<StickEvent> expected = {
      {12, StickVerb::Press, 270, 480},
      {12, StickVerb::Drag, 270.5f, 430},
      {40, StickVerb::Release, 270.5f, 430},
      {40, StickVerb::Press, 100, 0},
  };
  EXPECT_EQ(p.script->events, expected) << "the script may end with the finger down";
}

TEST(StickScript, RefusesMalformedLinesWithTheirNumberAndWhatWasExpected) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"screen 540 960\n5 poke 1 1\n", 2, "unknown verb 'poke'; expected press, drag or release"},
      {"screen 540 960\n5 press 1 1\n6 release 1 1\n4 press 1 1\n", 4, "frame 4 comes after frame 6"},
      {"screen 540 960\n# no press yet\n5 drag 10 10\n", 3, "a drag without a press"},
      {"screen 540 960\n5 release 10 10\n", 2, "a release without a press"},
      {"screen 540 960\n5 press 1 1\n6 press 2 2\n", 3, "a press while the finger is already down"},
      {"screen 540 960\n5 press 10\n", 2, "expected the screen position X Y after 'press'"},
      {"screen 540 960\n5\n", 2, "expected press, drag or release after the frame"},
      {"screen 540 960\n5 press 10 10 20\n", 2, "unexpected '20' after the position"},
      {"screen 540 960\n5 press 10 10x\n", 2, "expected the position as two finite numbers, got '10' '10x'"},
      {"screen 540 960\n5 press nan 10\n", 2, "two finite numbers, got 'nan'"},
      {"screen 540 960\n5 press 10 inf\n", 2, "two finite numbers"},
      {"screen 540 960\n99999999999999999999999 press 1 1\n", 2, "out of range: frames run from 1 to 2592000"},
      {"screen 540 960\n2592001 press 1 1\n", 2, "out of range"},
      {"screen 540 960\n0 press 1 1\n", 2, "out of range"},
      {"screen 540 960\n-3 press 1 1\n", 2, "out of range"},
      {"screen 540 960\n1.5 press 1 1\n", 2, "expected a frame number or 'screen', got '1.5'"},
      {"screen 540 960\n5 press 541 10\n", 2, "position 541 10 is off the 540x960 screen"},
      {"screen 540 960\n5 press 10 -1\n", 2, "off the"},
      {"5 press 1 1\n", 1, "expected the 'screen WIDTH HEIGHT' line before the first event"},
      {"screen 540\n", 1, "expected 'screen WIDTH HEIGHT'"},
      {"screen 0 960\n", 1, "from 1 to 100000 pixels"},
      {"screen 540 nan\n", 1, "from 1 to 100000 pixels"},
      {"screen 540 960 1\n", 1, "unexpected '1' after the screen's height"},
      {"screen 540 960\nscreen 540 960\n", 2, "a second 'screen' line"},
      {"# only a comment\n\n", 0, "no 'screen WIDTH HEIGHT' line"},
      {"", 0, "no 'screen WIDTH HEIGHT' line"},
  };
  for (const Case& c : cases) {
    // Names the script in a failure, since all cases share the checks below.
    SCOPED_TRACE(c.text);
    StickScriptParse p = ParseStickScript(c.text);
    // One bad line refuses the whole script, even when the lines before it were good.
    EXPECT_FALSE(p.script);
    EXPECT_EQ(p.error.line, c.line);
    EXPECT_NE(p.error.message.find(c.says), std::string::npos) << p.error.message;
  }
  // Text() puts the line number in front of the message, while the message field holds only the
  // words.
  EXPECT_EQ(ParseStickScript("screen 540 960\n5 poke 1 1\n").error.Text().substr(0, 8), "line 2: ");
}

TEST(StickScript, WhatARunRecordsReadsBackExactly) {
  StickRecorder recorder(720, 1280);
  // The float right after 0.1: written with six digits it would become 0.1 and read back as a
  // different number.
  const float awkward = std::nextafter(0.1f, 1.0f);  // needs every digit to come back
  // These events sit on the limits that must still be accepted: the first and last frame, the
  // edges 0 and 1280 of the screen, several events in one frame, and a finger still down at the
  // end.
  for (StickEvent e : {StickEvent{1, StickVerb::Press, 360, 200}, StickEvent{1, StickVerb::Drag, awkward, 719.99994f},
                       StickEvent{7, StickVerb::Drag, 0, 1280}, StickEvent{2592000, StickVerb::Release, 0, 1280},
                       StickEvent{2592000, StickVerb::Press, 33.25f, 1e-7f}})
    recorder.Add(e);
  const std::string text = WriteStickScript(recorder.script());
  StickScriptParse back = ParseStickScript(text);
  ASSERT_TRUE(back.script) << back.error.Text() << "\n" << text;
  // Compares the values exactly, without a tolerance, because a replay has to feed the same
  // positions as the run.
  EXPECT_EQ(*back.script, recorder.script());
  // Writing the parsed script again gives the same text, so a file does not drift when it is read
  // and saved repeatedly.
  EXPECT_EQ(WriteStickScript(*back.script), text);
}

// The recorder keeps the parser's rules on order and throws at once, so a recording cannot hold
// events that the parser would refuse for their order.
TEST(StickScript, TheRecorderRefusesWhatNoFingerCouldDo) {
  StickRecorder recorder(540, 960);
  EXPECT_THROW(recorder.Add({3, StickVerb::Drag, 1, 1}), std::logic_error);
  recorder.Add({3, StickVerb::Press, 1, 1});
  // The finger is down, so a release is allowed here; only the step back from frame 3 to 2 is
  // refused.
  EXPECT_THROW(recorder.Add({2, StickVerb::Release, 1, 1}), std::logic_error);
  // The refused release did not lift the finger, so a second press is still one too many.
  EXPECT_THROW(recorder.Add({4, StickVerb::Press, 1, 1}), std::logic_error);
  // Refused events leave no trace: only the press at frame 3 is kept.
  EXPECT_EQ(recorder.script().events.size(), 1u);
}

}  // namespace
}  // namespace crux
