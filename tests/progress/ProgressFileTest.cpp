/*
 * Pins the stored form of the progress one layer at a time: the DES-CBC bytes, the JSON text
 * inside them, then reading and saving the whole file. DefaultRecord performs a real first load in
 * a temporary directory, so the JSON tests start from a record the game itself produced. RawDesCbc
 * and Pkcs7 build blocks that EncryptProgress would not, and the refusal tests match the wording
 * of the reported reason, so rewording a message or reordering fields breaks tests here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "ProgressTesting.h"
#include "progress/ProgressCipher.h"
#include "progress/ProgressFile.h"
#include "progress/ProgressJson.h"
#include "progress/XML.h"

namespace crux {
namespace {

using Json = nlohmann::ordered_json;
using testing::ProgressDir;

// The ProgressDir must exist before Load, which then finds no file, works in the temporary
// directory and sees the fixed clock. The record is returned by value, so it outlives that
// directory.
RocksXML DefaultRecord() {
  ProgressDir dir;
  XML xml;
  xml.Load();
  return xml.rocksxml;
}

// Returns the keys in document order. This relies on Json being ordered_json; the plain
// nlohmann::json sorts its keys and would hide a wrong order.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST(ProgressCipher, KeyIsJoinedFromTheBuildsTwoPieces) {
  EXPECT_EQ(ProgressKeyText(), std::string(CRUX_PROGRESS_KEY_HEAD) + CRUX_PROGRESS_KEY_TAIL);
  // DES takes an eight-byte key, and the same text serves as the IV, which is one eight-byte
  // block.
  EXPECT_EQ(ProgressKeyText().size(), 8u);
}

TEST(ProgressCipher, IsStandardDesCbcWithPkcs7) {
  // Known answers from `openssl enc -des-cbc` with key = IV = the ASCII of "kR0cKs7x".
  if (ProgressKeyText() != "kR0cKs7x") GTEST_SKIP() << "the build uses another key";
  // Four letters plus four padding bytes of value 4 fill exactly one block.
  EXPECT_EQ(EncryptProgress("crux"), (std::vector<std::uint8_t>{0x61, 0xcf, 0x81, 0xa3, 0x78, 0xcf, 0xe3, 0x3b}));
  // Eleven letters take five bytes of value 5 and make two blocks, so chaining through the first
  // cipher block is covered too.
  EXPECT_EQ(EncryptProgress("crux climbs"),
            (std::vector<std::uint8_t>{0x3f, 0xbf, 0xf9, 0x1e, 0x44, 0x7c, 0xcf, 0x2f, 0xcb, 0x3c, 0xf6, 0x13, 0x1d,
                                       0xc7, 0x5d, 0x26}));
}

TEST(ProgressCipher, CipherTextIsWholeBlocksAndAlignedTextGainsAFullBlock) {
  // Runs through three block lengths with both edges: 7 letters give (7 / 8 + 1) * 8 = 8 bytes,
  // while 8 letters give 16.
  for (std::size_t n = 0; n <= 24; ++n) {
    const std::string plain(n, 'x');
    const auto cipher = EncryptProgress(plain);
    EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
    DecryptedProgress back = DecryptProgress(cipher);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.text, plain);
  }
}

TEST(ProgressCipher, RefusesPartialBlocksBadPaddingAndTheWrongKey) {
  const std::string text = R"({"coins":1})";
  // The text has 11 bytes and encrypts to 16; cutting off 3 below leaves 13, which is not a
  // multiple of 8.
  auto cipher = EncryptProgress(text);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // The three handmade paddings break different rules. A final 0 is no valid length, 3 2 3 claims
  // three equal bytes but has a 2 among them, and sixteen nines agree with each other but exceed
  // the block size of 8.
  const std::vector<Case> cases = {
      {"empty", {}, "empty"},
      {"partial block", {cipher.begin(), cipher.end() - 3}, "whole number"},
      {"wrong key", testing::RawDesCbc(testing::Pkcs7(text), "wrongkey"), "padding"},
      {"zero padding byte", testing::RawDesCbc(std::vector<std::uint8_t>(16, 0), ProgressKeyText()), "padding"},
      {"uneven padding", testing::RawDesCbc({'a', 'b', 'c', 'd', 'e', 3, 2, 3}, ProgressKeyText()), "padding"},
      {"padding beyond a block", testing::RawDesCbc(std::vector<std::uint8_t>(16, 9), ProgressKeyText()), "padding"},
  };
  for (const Case& c : cases) {
    DecryptedProgress result = DecryptProgress(c.bytes);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
  }
}

// An independent tool must open the file: it is plain DES-CBC, nothing of our own around it.
TEST(ProgressCipher, OpensslDecryptsTheFile) {
  // A trial run that skips the test when the command fails, for instance because the tool is
  // absent or lacks the legacy provider, where OpenSSL 3 keeps single DES.
  if (std::system("openssl enc -des-cbc -provider legacy -provider default -K 0 -iv 0 -in /dev/null "
                  ">/dev/null 2>&1") != 0)
    GTEST_SKIP() << "openssl with the legacy provider is not available";
  ProgressDir dir;
  XML xml;
  xml.Load();
  std::string hex;
  // The unsigned type matters: a negative char would be sign-extended and print eight hex digits
  // instead of two, overrunning the three-byte buffer's room for two digits and the terminator.
  for (unsigned char c : ProgressKeyText()) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  const std::string out = dir.dir / "plain.json";
  const std::string command = "openssl enc -d -des-cbc -provider legacy -provider default -K " + hex + " -iv " + hex +
                              " -in '" + dir.File() + "' -out '" + out + "'";
  // An ASSERT, because the lines below dereference the output file's text.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(files::ReadText(out), dir.PlainText());
  EXPECT_TRUE(Json::parse(*files::ReadText(out)).is_object());
}

TEST(ProgressJson, IsCompactUtf8WithKeysInDeclarationOrder) {
  const std::string text = RecordToJson(DefaultRecord());
  EXPECT_TRUE(text.starts_with(R"({"coins":{"key":)")) << "no byte-order mark, coins first";
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const Json doc = Json::parse(text);
  EXPECT_EQ(Keys(doc), (std::vector<std::string>{"coins", "newCoinTime", "cracks", "people", "rocks"}));
  EXPECT_EQ(Keys(doc["coins"]), (std::vector<std::string>{"key", "masked", "check"}));
  EXPECT_EQ(
      Keys(doc["people"][0]),
      (std::vector<std::string>{"unlocked", "unlockCost", "health", "maxhealth", "hitTime", "LHandBone", "RHandBone",
                                "LFootBone", "RFootBone", "healthRating", "handsRating", "bonesRating"}));
  EXPECT_EQ(Keys(doc["rocks"][0]), (std::vector<std::string>{"unlocked", "unlockCost", "rockHeight", "newrecord",
                                                             "recordHeight", "recordTime"}));
}

TEST(ProgressJson, FloatsAreTheShortestTextOfTheSingleValue) {
  // Widening 0.1f to double before printing would give 0.10000000149..., so the pieces below show
  // that the digits are chosen for the float itself.
  RocksXML record = DefaultRecord();
  record.rocks[1].recordHeight = 12.345f;
  record.rocks[1].recordTime = 0.1f;
  record.people[2].health = 1e-7f;
  const std::string text = RecordToJson(record);
  for (const char* piece : {R"("rockHeight":26.2,)", R"("rockHeight":77.7,)", R"("recordHeight":12.345,)",
                            R"("recordTime":0.1})", R"("health":1e-07,)", R"("maxhealth":150.0,)"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  // Every float whose shortest text is long still reads back to itself.
  for (float value : {std::nextafter(26.2f, 30.0f), 16777217.0f, 3.4028235e38f, 1.17549435e-38f}) {
    // The neighbour of 26.2f needs more digits than 26.2 does, 16777217 is 2^24 + 1 and rounds to
    // 16777216 as a float, and the last two are the largest finite and smallest normal floats.
    record.rocks[0].recordTime = value;
    auto back = RecordFromJson(RecordToJson(record));
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(back.record->rocks[0].recordTime, value);
  }
}

TEST(ProgressJson, NamesTheFirstFieldOfTheWrongShape) {
  const std::string good = RecordToJson(DefaultRecord());
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  };
  // 4294967296 is 2^32, one more than 32 bits can hold. 1e300 still fits a double, so it parses,
  // but it is infinite as a float; 1e999 already fails in the parser.
  const Case cases[] = {
      {R"("cracks":0)", R"("cracks":0.5)", "cracks: expected a whole number"},
      {R"("cracks":0)", R"("cracks":4294967296)", "cracks: expected a whole number"},
      {R"("cracks":0,)", "", "cracks: missing"},
      {R"("unlocked":true)", R"("unlocked":1)", "people[0].unlocked: expected true or false"},
      {R"("health":150.0)", R"("health":"150")", "people[0].health: expected a finite number"},
      {R"("health":150.0)", R"("health":1e999)", "not valid JSON"},  // nlohmann refuses overflow
      {R"("health":150.0)", R"("health":1e300)", "people[0].health: expected a finite number"},
      {R"("hitTime":"")", R"("hitTime":null)", "people[0].hitTime: expected a string"},
      {R"("key":)", R"("key":-)", "coins.key: expected a whole number"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    // Replaces the first match, which is why the errors name people[0]. The searched text must
    // occur in the default record, or replace throws std::out_of_range.
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    ParsedRecord parsed = RecordFromJson(text);
    EXPECT_FALSE(parsed.record) << c.to;
    EXPECT_TRUE(parsed.error.starts_with(c.error)) << c.to << " -> " << parsed.error;
  }
}

TEST(ProgressFile, ReaderSkipsAByteOrderMark) {
  const RocksXML record = DefaultRecord();
  const std::string text = RecordToJson(record);
  ProgressRead read = ReadProgressFile(EncryptProgress("\xEF\xBB\xBF" + text));
  ASSERT_TRUE(read.record) << read.problem;
  // Comparing the serialized text covers all fields at once, the key, masked and check values of
  // the coins included.
  EXPECT_EQ(RecordToJson(*read.record), text);
}

TEST(ProgressFile, SaveRefusesARecordThatWouldNotLoadBack) {
  ProgressDir dir;
  XML xml;
  xml.Load();
  const std::string saved = dir.PlainText();
  // Capturing starts after Load, so the single line expected below can come only from the refused
  // Save.
  testing::LogCapture log;
  xml.rocksxml.people[4].health = -1;
  EXPECT_FALSE(xml.Save());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("people[4].health"), std::string::npos) << log.lines[0];
  EXPECT_EQ(dir.PlainText(), saved);

  XML unloaded;  // a save before any load must not write the empty record over the progress
  EXPECT_FALSE(unloaded.Save());
  EXPECT_EQ(dir.PlainText(), saved);
}

}  // namespace
}  // namespace crux
