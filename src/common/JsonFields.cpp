/*
 * Each typed reader looks its key up through Field, checks the JSON type and range, and writes the
 * output only after every check has passed. Failures go to the caller's problem list and reading
 * carries on. Field also records the keys asked for, which RejectUnknown compares with the
 * object's own, so it must be called after all the reads.
 */
#include "common/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace crux {

const JsonFields::json* JsonFields::Field(const char* key, bool required) {
  // Recorded before the lookup, so a key counts as known even when its value later proves to be of
  // the wrong type.
  seen_.insert(key);
  auto it = object_.find(key);
  if (it == object_.end()) {
    if (required) Problem(": no \"" + std::string(key) + "\"");
    return nullptr;
  }
  // Points into the caller's object, which must outlive both this reader and the pointer.
  return &*it;
}

void JsonFields::Number(const char* key, float& out, bool required) {
  const json* v = Field(key, required);
  if (!v) return;
  if (!v->is_number() || !std::isfinite(v->get<double>())) return Problem("." + std::string(key) + " is not a number");
  const float f = v->get<float>();
  // A finite double can still be too large for a float: 1e39 passes the first check and becomes
  // infinite here.
  if (!std::isfinite(f)) return Problem("." + std::string(key) + " is out of range");
  out = f;
}

void JsonFields::Bool(const char* key, bool& out) {
  const json* v = Field(key, false);
  if (!v) return;
  if (!v->is_boolean()) return Problem("." + std::string(key) + " is not true or false");
  out = v->get<bool>();
}

void JsonFields::Int(const char* key, int& out) {
  const json* v = Field(key, false);
  if (!v) return;
  // Goes by how the number is written: 3 is accepted, 3.0 is stored as floating point and refused.
  if (!v->is_number_integer()) return Problem("." + std::string(key) + " is not a whole number");
  // get<int> would keep the low bits: 4294967304 would read as 8.
  const bool fits = v->is_number_unsigned()
                        ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              v->get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) return Problem("." + std::string(key) + " is " + v->dump() + ", out of range for a whole number");
  out = static_cast<int>(v->get<std::int64_t>());
}

void JsonFields::String(const char* key, std::string& out, bool required) {
  const json* v = Field(key, required);
  if (!v) return;
  if (!v->is_string()) return Problem("." + std::string(key) + " is not a string");
  out = v->get<std::string>();
}

void JsonFields::Vector(const char* key, Vec3& out, bool required) {
  const json* v = Field(key, required);
  if (!v) return;
  const bool ok = v->is_array() && (v->size() == 2 || v->size() == 3) &&
                  std::all_of(v->begin(), v->end(), [](const json& n) { return n.is_number(); });
  if (!ok) return Problem("." + std::string(key) + " is not an array of 2 or 3 numbers");
  // Collected in a temporary so that a bad component leaves the output whole; the third stays 0
  // when only two are given.
  float c[3] = {0, 0, 0};
  for (std::size_t i = 0; i < v->size(); ++i) c[i] = (*v)[i].get<float>();
  if (!std::all_of(c, c + 3, [](float f) { return std::isfinite(f); }))
    return Problem("." + std::string(key) + " is out of range");
  out = {c[0], c[1], c[2]};
}

void JsonFields::RejectUnknown() {
  // Looks at this object's own keys only; nested objects need a reader of their own.
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!seen_.contains(it.key())) Problem(": unknown key \"" + it.key() + "\"");
}

}  // namespace crux
