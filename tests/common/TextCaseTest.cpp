/*
 * Compares ToUpper with a table of phrases and their capitals, then feeds it malformed UTF-8. Bad
 * bytes must come out as they went in, while valid letters around them are still raised.
 */
#include <gtest/gtest.h>

#include "common/TextCase.h"

namespace crux {
namespace {

TEST(TextCase, UpperCasesTheLettersOfEveryGameLanguage) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"rock 7: the wall", "ROCK 7: THE WALL"},
      {"скала ёжик щука", "СКАЛА ЁЖИК ЩУКА"},
      {"straße größe über", "STRASSE GRÖSSE ÜBER"},
      {"élève à l'œuvre, ça ÿ est: ê ë î ï ô û ù", "ÉLÈVE À L'ŒUVRE, ÇA Ÿ EST: Ê Ë Î Ï Ô Û Ù"},
      {"perché così già", "PERCHÉ COSÌ GIÀ"},
      {"¿año pequeño? ¡sí!", "¿AÑO PEQUEÑO? ¡SÍ!"},
      {"coração não pão", "CORAÇÃO NÃO PÃO"},
      {"攀岩者 ａｂｃ", "攀岩者 ＡＢＣ"},
      // Latin Extended-A pairs run even-odd, except the two odd-even stretches.
      {"ą ć ę ł ń ś ź ż ž ő ű ı ſ", "Ą Ć Ę Ł Ń Ś Ź Ż Ž Ő Ű I S"},
      {"ÀÉÎ ÷ × µ ĸ", "ÀÉÎ ÷ × µ ĸ"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUpper(c.in), c.out) << c.in;
}

TEST(TextCase, BrokenUtf8PassesThroughUnchanged) {
  const std::string cases[] = {
      std::string("a\xC3"),             // truncated sequence at the end
      std::string("a\x80z"),            // stray continuation byte
      std::string("\xC0\xAF"),          // overlong '/'
      std::string("\xED\xA0\x80"),      // surrogate
      std::string("\xF4\x90\x80\x80"),  // beyond U+10FFFF
      std::string("\xFF\xFEx"),
  };
  for (const std::string& in : cases) {
    std::string expected;
    // Only ASCII a to z move, down by 32, so "a\x80z" must give "A\x80Z".
    for (char ch : in) expected += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    EXPECT_EQ(ToUpper(in), expected);
  }
  // The lone lead byte is followed by a space, so it is copied alone; the next pair, é, must still
  // become É. One bad byte must not swallow its neighbours.
  EXPECT_EQ(ToUpper(std::string("\xC3 \xC3\xA9")), std::string("\xC3 \xC3\x89"));
}

}  // namespace
}  // namespace crux
