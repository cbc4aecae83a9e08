#pragma once
// Reads one JSON object of a content file field by field, noting every problem with its place
// ("ragdoll.bodies[3].mass is not a number") instead of stopping at the first, so one log line
// can name what is wrong with a file.

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "common/Vec3.h"

namespace crux {

class JsonFields {
 public:
  using json = nlohmann::json;
  JsonFields(const json& object, std::string where, std::vector<std::string>& problems)
      : object_(object), where_(std::move(where)), problems_(problems) {}

  bool Has(const char* key) const { return object_.contains(key); }
  void Problem(const std::string& what) { problems_.push_back(where_ + what); }
  // The field, or null (a problem when it is required). Marks the key as known.
  const json* Field(const char* key, bool required);

  // Each leaves `out` as it was when the field is absent or wrong.
  void Number(const char* key, float& out, bool required = false);
  void Bool(const char* key, bool& out);
  void Int(const char* key, int& out);
  void String(const char* key, std::string& out, bool required = false);
  // Two numbers give z = 0.
  void Vector(const char* key, Vec3& out, bool required = false);

  // Keys nobody asked for are typos in the content; better to say so than to ignore them.
  void RejectUnknown();

 private:
  const json& object_;
  std::string where_;
  std::vector<std::string>& problems_;
  std::set<std::string, std::less<>> seen_;
};

}  // namespace crux
