#include "progress/ProgressJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace crux {
namespace {

using Json = nlohmann::ordered_json;

// nlohmann prints doubles as the shortest text that reads back to the same double; storing the
// double nearest to the float's own shortest text makes that text the float's.
double ShortestDouble(float value) {
  if (!std::isfinite(value)) return value;  // written as null and refused on reading
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double result = 0;
  std::from_chars(text, end, result);
  return result;
}

Json GuardedToJson(const GuardedInt& value) {
  const GuardedForm form = value.Form();
  return Json{{"key", form.key}, {"masked", form.masked}, {"check", form.check}};
}

Json PeopleToJson(const People& p) {
  return Json{{"unlocked", p.unlocked},
              {"unlockCost", p.unlockCost},
              {"health", ShortestDouble(p.health)},
              {"maxhealth", ShortestDouble(p.maxhealth)},
              {"hitTime", p.hitTime},
              {"LHandBone", p.LHandBone},
              {"RHandBone", p.RHandBone},
              {"LFootBone", p.LFootBone},
              {"RFootBone", p.RFootBone},
              {"healthRating", p.healthRating},
              {"handsRating", p.handsRating},
              {"bonesRating", p.bonesRating}};
}

Json RocksToJson(const Rocks& r) {
  return Json{{"unlocked", r.unlocked},
              {"unlockCost", r.unlockCost},
              {"rockHeight", ShortestDouble(r.rockHeight)},
              {"newrecord", r.newrecord},
              {"recordHeight", ShortestDouble(r.recordHeight)},
              {"recordTime", ShortestDouble(r.recordTime)}};
}

// The float nearest to `d`, unless that is infinite. Decided before the cast, which is undefined
// beyond float's range; the shortest text of the largest float ("3.4028235e+38") is just beyond it.
std::optional<float> ToFiniteFloat(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr double kOverflow = 0x1.ffffffp127;  // kMax plus half a step: from here on it rounds to infinity
  if (!std::isfinite(d) || std::fabs(d) >= kOverflow) return std::nullopt;
  if (std::fabs(d) > kMax) return static_cast<float>(std::copysign(kMax, d));
  return static_cast<float>(d);
}

// Takes fields out of JSON objects, keeping the first problem met with the field's path.
class Reader {
 public:
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  const Json* Field(const Json& object, const std::string& path, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return Fail(path + key + ": missing"), nullptr;
    return &*it;
  }

  void Bool(const Json& object, const std::string& path, const char* key, bool& out) {
    if (const Json* v = Field(object, path, key)) {
      if (v->is_boolean())
        out = v->get<bool>();
      else
        Fail(path + key + ": expected true or false");
    }
  }

  void Int(const Json& object, const std::string& path, const char* key, int& out) {
    if (const Json* v = Field(object, path, key)) {
      if (auto n = WholeNumber(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
        out = static_cast<int>(*n);
      } else {
        Fail(path + key + ": expected a whole number in the range of int");
      }
    }
  }

  void Float(const Json& object, const std::string& path, const char* key, float& out) {
    if (const Json* v = Field(object, path, key)) {
      const double d = v->is_number() ? v->get<double>() : std::nan("");
      if (auto f = ToFiniteFloat(d))
        out = *f;
      else
        Fail(path + key + ": expected a finite number");
    }
  }

  void Text(const Json& object, const std::string& path, const char* key, std::string& out) {
    if (const Json* v = Field(object, path, key)) {
      if (v->is_string())
        out = v->get<std::string>();
      else
        Fail(path + key + ": expected a string");
    }
  }

  void Guarded(const Json& object, const std::string& path, const char* key, GuardedInt& out) {
    const Json* v = Field(object, path, key);
    if (!v) return;
    if (!v->is_object()) return Fail(path + key + ": expected an object");
    GuardedForm form;
    const std::string inner = path + key + ".";
    Word(*v, inner, "key", form.key);
    Word(*v, inner, "masked", form.masked);
    Word(*v, inner, "check", form.check);
    if (Failed()) return;
    if (auto value = GuardedInt::FromForm(form))
      out = *value;
    else
      Fail(path + key + ": check does not match (edited or damaged)");
  }

  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

 private:
  static std::optional<long long> WholeNumber(const Json& v, long long lo, long long hi) {
    if (v.is_number_unsigned()) {
      const auto n = v.get<std::uint64_t>();
      if (hi >= 0 && n <= static_cast<std::uint64_t>(hi)) return static_cast<long long>(n);
    } else if (v.is_number_integer()) {
      const auto n = v.get<std::int64_t>();
      if (n >= lo && n <= hi) return n;
    }
    return std::nullopt;
  }

  void Word(const Json& object, const std::string& path, const char* key, std::uint32_t& out) {
    if (const Json* v = Field(object, path, key)) {
      if (auto n = WholeNumber(*v, 0, std::numeric_limits<std::uint32_t>::max()))
        out = static_cast<std::uint32_t>(*n);
      else
        Fail(path + key + ": expected a whole number from 0 to 4294967295");
    }
  }

  std::string error_;
};

People ReadPeople(Reader& in, const Json& j, const std::string& path) {
  People p;
  if (!j.is_object()) return in.Fail(path.substr(0, path.size() - 1) + ": expected an object"), p;
  in.Bool(j, path, "unlocked", p.unlocked);
  in.Int(j, path, "unlockCost", p.unlockCost);
  in.Float(j, path, "health", p.health);
  in.Float(j, path, "maxhealth", p.maxhealth);
  in.Text(j, path, "hitTime", p.hitTime);
  in.Bool(j, path, "LHandBone", p.LHandBone);
  in.Bool(j, path, "RHandBone", p.RHandBone);
  in.Bool(j, path, "LFootBone", p.LFootBone);
  in.Bool(j, path, "RFootBone", p.RFootBone);
  in.Int(j, path, "healthRating", p.healthRating);
  in.Int(j, path, "handsRating", p.handsRating);
  in.Int(j, path, "bonesRating", p.bonesRating);
  return p;
}

Rocks ReadRocks(Reader& in, const Json& j, const std::string& path) {
  Rocks r;
  if (!j.is_object()) return in.Fail(path.substr(0, path.size() - 1) + ": expected an object"), r;
  in.Bool(j, path, "unlocked", r.unlocked);
  in.Int(j, path, "unlockCost", r.unlockCost);
  in.Float(j, path, "rockHeight", r.rockHeight);
  in.Bool(j, path, "newrecord", r.newrecord);
  in.Float(j, path, "recordHeight", r.recordHeight);
  in.Float(j, path, "recordTime", r.recordTime);
  return r;
}

template <typename Entry, typename ReadEntry>
void ReadArray(Reader& in, const Json& root, const char* key, std::vector<Entry>& out, ReadEntry read) {
  const Json* array = in.Field(root, "", key);
  if (!array) return;
  if (!array->is_array()) return in.Fail(std::string(key) + ": expected an array");
  for (std::size_t i = 0; i < array->size() && !in.Failed(); ++i)
    out.push_back(read(in, (*array)[i], std::string(key) + "[" + std::to_string(i) + "]."));
}

}  // namespace

std::string RecordToJson(const RocksXML& record, JsonStyle style) {
  Json people = Json::array();
  for (const People& p : record.people) people.push_back(PeopleToJson(p));
  Json rocks = Json::array();
  for (const Rocks& r : record.rocks) rocks.push_back(RocksToJson(r));
  const bool display = style == JsonStyle::Display;
  Json root{{"coins", display ? Json(record.coins.Value()) : GuardedToJson(record.coins)},
            {"newCoinTime", record.newCoinTime},
            {"cracks", record.cracks},
            {"people", std::move(people)},
            {"rocks", std::move(rocks)}};
  // Replace, not throw, should a text ever hold invalid UTF-8: a save must not fail on it.
  return root.dump(display ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

ParsedRecord RecordFromJson(std::string_view text) {
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return {.error = "not valid JSON"};
  if (!root.is_object()) return {.error = "not a JSON object"};
  Reader in;
  RocksXML record;
  in.Guarded(root, "", "coins", record.coins);
  in.Text(root, "", "newCoinTime", record.newCoinTime);
  in.Int(root, "", "cracks", record.cracks);
  ReadArray(in, root, "people", record.people, ReadPeople);
  ReadArray(in, root, "rocks", record.rocks, ReadRocks);
  if (in.Failed()) return {.error = in.Error()};
  return {.record = std::move(record)};
}

}  // namespace crux
