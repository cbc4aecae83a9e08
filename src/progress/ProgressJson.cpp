/*
 * Converts the progress record to JSON text and back. One field list per entry type takes a
 * visitor: the writer passes a lambda that fills a JSON object through the ToJson overloads, the
 * reader passes a Reader whose Read overloads check each value and store it. The Readers of one
 * parse share a single error string, so the first failure stops the remaining fields and the
 * partly filled record is dropped.
 */
#include "progress/ProgressJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/NumberText.h"

namespace crux {
namespace {

using Json = nlohmann::ordered_json;

// The keys of each entry in file order, listed once for the writer and the reader alike.
template <typename Entry, typename Visit>  // Entry: People or const People
void PeopleFields(Entry& p, Visit&& field) {
  // These strings are the file's keys and the reader requires each of them, so renaming or adding
  // one makes existing files fail with "missing".
  field("unlocked", p.unlocked);
  field("unlockCost", p.unlockCost);
  field("health", p.health);
  field("maxhealth", p.maxhealth);
  field("hitTime", p.hitTime);
  field("LHandBone", p.LHandBone);
  field("RHandBone", p.RHandBone);
  field("LFootBone", p.LFootBone);
  field("RFootBone", p.RFootBone);
  field("healthRating", p.healthRating);
  field("handsRating", p.handsRating);
  field("bonesRating", p.bonesRating);
}

template <typename Entry, typename Visit>
void RocksFields(Entry& r, Visit&& field) {
  field("unlocked", r.unlocked);
  field("unlockCost", r.unlockCost);
  field("rockHeight", r.rockHeight);
  field("newrecord", r.newrecord);
  field("recordHeight", r.recordHeight);
  field("recordTime", r.recordTime);
}

Json ToJson(bool value) { return value; }
Json ToJson(int value) { return value; }
// A non-finite float is written as null and refused on reading.
Json ToJson(float value) { return ShortestFloatDouble(value); }
Json ToJson(const std::string& value) { return value; }
// The guarded words are written as they are, so the reader can verify the check word before it
// accepts the balance.
Json ToJson(const GuardedInt& value) {
  const GuardedForm form = value.Form();
  return Json{{"key", form.key}, {"masked", form.masked}, {"check", form.check}};
}

template <typename Entry, typename Fields>
Json EntriesToJson(const std::vector<Entry>& entries, Fields fields) {
  Json array = Json::array();
  for (const Entry& entry : entries) {
    Json object = Json::object();
    // The field's type picks the ToJson overload, and the ordered object keeps the keys in the
    // order of the field list.
    fields(entry, [&](const char* key, const auto& value) { object[key] = ToJson(value); });
    array.push_back(std::move(object));
  }
  return array;
}

// The float nearest to `d`, unless that is infinite. Decided before the cast, which is undefined
// beyond float's range; the shortest text of the largest float ("3.4028235e+38") is just beyond it.
std::optional<float> ToFiniteFloat(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // The largest float is 2^128 - 2^104 and half a step is 2^103, so the limit is 2^128 - 2^103.
  // The limit itself is refused too, since a tie rounds to even, which here is infinity.
  constexpr double kOverflow = 0x1.ffffffp127;  // kMax plus half a step: from here on it rounds to infinity
  if (!std::isfinite(d) || std::fabs(d) >= kOverflow) return std::nullopt;
  // Values between the largest float and the limit round down to it; copysign keeps the sign.
  if (std::fabs(d) > kMax) return static_cast<float>(std::copysign(kMax, d));
  return static_cast<float>(d);
}

// Accepts integers only: 7.0 is stored as a floating-point number and gives nothing. The unsigned
// case comes first because is_number_integer is also true for unsigned values, and reading a huge
// one as int64 would wrap. That branch does not test `lo`, so callers must pass a `lo` of 0 or
// less.
std::optional<long long> WholeNumber(const Json& v, long long lo, long long hi) {
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (hi >= 0 && n <= static_cast<std::uint64_t>(hi)) return static_cast<long long>(n);
  } else if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n >= lo && n <= hi) return n;
  }
  return std::nullopt;
}

// Takes the fields out of one JSON object; the first problem met is kept, with the field's path.
class Reader {
 public:
  // Keeps references to the object and the error string, so both must outlive the Reader. The path
  // is a prefix that already ends in a dot, or is empty at the root.
  Reader(const Json& object, std::string path, std::string& error)
      : object_(object), path_(std::move(path)), error_(error) {}

  // The type of `out` selects the Read overload, so the record's field declarations decide which
  // JSON types are accepted.
  template <typename T>
  void operator()(const char* key, T& out) {
    // Keeps the first message from being overwritten by later fields, which leave their targets
    // untouched.
    if (!error_.empty()) return;
    auto it = object_.find(key);
    if (it == object_.end()) return Fail(key, "missing");
    Read(key, *it, out);
  }

 private:
  void Read(const char* key, const Json& v, bool& out) {
    if (v.is_boolean())
      out = v.get<bool>();
    else
      Fail(key, "expected true or false");
  }
  void Read(const char* key, const Json& v, int& out) {
    if (auto n = WholeNumber(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
      out = static_cast<int>(*n);
    else
      Fail(key, "expected a whole number in the range of int");
  }
  void Read(const char* key, const Json& v, float& out) {
    // is_number also admits integers, so 150 is as good as 150.0, while the null written for a
    // non-finite float is refused.
    if (auto f = v.is_number() ? ToFiniteFloat(v.get<double>()) : std::nullopt)
      out = *f;
    else
      Fail(key, "expected a finite number");
  }
  void Read(const char* key, const Json& v, std::string& out) {
    if (v.is_string())
      out = v.get<std::string>();
    else
      Fail(key, "expected a string");
  }
  void Read(const char* key, const Json& v, std::uint32_t& out) {
    if (auto n = WholeNumber(v, 0, std::numeric_limits<std::uint32_t>::max()))
      out = static_cast<std::uint32_t>(*n);
    else
      Fail(key, "expected a whole number from 0 to 4294967295");
  }
  void Read(const char* key, const Json& v, GuardedInt& out) {
    if (!v.is_object()) return Fail(key, "expected an object");
    GuardedForm form;
    // Sharing error_ makes a problem in a nested word stop the outer Reader as well, reported with
    // a path such as "coins.masked".
    Reader words(v, path_ + key + ".", error_);
    words("key", form.key);
    words("masked", form.masked);
    words("check", form.check);
    // With a word missing or of the wrong type the form is incomplete, and testing its check would
    // replace the precise message.
    if (!error_.empty()) return;
    if (auto value = GuardedInt::FromForm(form))
      out = *value;
    else
      Fail(key, "check does not match (edited or damaged)");
  }
  template <typename Entry, typename Fields>
  void ReadEntries(const char* key, const Json& v, std::vector<Entry>& out, Fields fields) {
    if (!v.is_array()) return Fail(key, "expected an array");
    for (std::size_t i = 0; i < v.size() && error_.empty(); ++i) {
      const std::string at = path_ + key + "[" + std::to_string(i) + "]";
      if (!v[i].is_object()) return void(error_ = at + ": expected an object");
      // The new entry is filled in place. The Reader is passed by value, but its copies refer to
      // the same error string, which ends the loop after a bad entry. Paths look like
      // "people[3].health".
      fields(out.emplace_back(), Reader(v[i], at + ".", error_));
    }
  }
  void Read(const char* key, const Json& v, std::vector<People>& out) {
    ReadEntries(key, v, out, [](People& p, Reader in) { PeopleFields(p, in); });
  }
  void Read(const char* key, const Json& v, std::vector<Rocks>& out) {
    ReadEntries(key, v, out, [](Rocks& r, Reader in) { RocksFields(r, in); });
  }

  void Fail(const char* key, const char* why) { error_ = path_ + key + ": " + why; }

  const Json& object_;
  std::string path_;
  std::string& error_;
};

}  // namespace

std::string RecordToJson(const RocksXML& record, JsonStyle style) {
  const bool display = style == JsonStyle::Display;
  // A function template cannot be passed as an argument, so generic lambdas wrap the two field
  // lists.
  auto people = [](const People& p, auto&& field) { PeopleFields(p, field); };
  auto rocks = [](const Rocks& r, auto&& field) { RocksFields(r, field); };
  // Display output cannot be loaded again: its coins are a plain number, and the reader demands an
  // object there.
  Json root{{"coins", display ? Json(record.coins.Value()) : ToJson(record.coins)},
            {"newCoinTime", record.newCoinTime},
            {"cracks", record.cracks},
            {"people", EntriesToJson(record.people, people)},
            {"rocks", EntriesToJson(record.rocks, rocks)}};
  // Replace, not throw, should a text ever hold invalid UTF-8: a save must not fail on it.
  return root.dump(display ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

ParsedRecord RecordFromJson(std::string_view text) {
  // With exceptions off, a syntax error gives a discarded value, which has to be tested before
  // anything else is asked of the root.
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return {.error = "not valid JSON"};
  if (!root.is_object()) return {.error = "not a JSON object"};
  std::string error;
  RocksXML record;
  Reader in(root, "", error);
  in("coins", record.coins);
  in("newCoinTime", record.newCoinTime);
  in("cracks", record.cracks);
  in("people", record.people);
  in("rocks", record.rocks);
  if (!error.empty()) return {.error = error};
  return {.record = std::move(record)};
}

}  // namespace crux
