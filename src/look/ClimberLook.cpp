/*
 * Reads the climbers' looks from a JSON document, all or nothing: one problem anywhere and the
 * whole set is refused. ParseClimberLooks has ReadLook fill one look per array entry while faults
 * gather in a shared list, then checks that each id occurs once and puts the looks in id order.
 * LoadClimberLooks feeds it the game's resource, and FallbackClimberLooks builds a set that needs
 * no document.
 */
#include "look/ClimberLook.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "common/JsonFields.h"
#include "locale/TextResource.h"
#include "platform/Log.h"

namespace crux {
namespace {

using nlohmann::json;

constexpr std::size_t kProblemsShown = 3;
constexpr float kMinScale = 0.7f, kMaxScale = 1.4f;

// The spellings accepted in the document, matched exactly, case included. The order also sets how
// a message lists them when a value is refused.
constexpr std::array<std::pair<std::string_view, HairStyle>, 10> kHairStyles = {{
    {"bald", HairStyle::Bald},
    {"buzz", HairStyle::Buzz},
    {"short", HairStyle::Short},
    {"curly", HairStyle::Curly},
    {"mohawk", HairStyle::Mohawk},
    {"bun", HairStyle::Bun},
    {"ponytail", HairStyle::Ponytail},
    {"braids", HairStyle::Braids},
    {"pigtails", HairStyle::Pigtails},
    {"long", HairStyle::Long},
}};
constexpr std::array<std::pair<std::string_view, Headwear>, 6> kHeadwear = {{
    {"none", Headwear::None},
    {"helmet", Headwear::Helmet},
    {"cap", Headwear::Cap},
    {"backwardsCap", Headwear::BackwardsCap},
    {"headband", Headwear::Headband},
    {"beanie", Headwear::Beanie},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb".
std::optional<gfx::Color> ParseColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  float c[3];
  for (int i = 0; i < 3; ++i) {
    // Digit pairs start at 1, 3 and 5, past the '#'. For "#ff8000" they are 255, 128 and 0, giving
    // about 1, 0.502 and 0.
    const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return gfx::Color{c[0], c[1], c[2], 1};
}

// One look's object, field by field, noting every problem with its place.
class LookReader : public JsonFields {
 public:
  using JsonFields::JsonFields;

  void Scale(const char* key, float& out) {
    // Without a value `out` is left alone, so the look keeps the default it came with; Color and
    // Name do the same.
    const json* v = Field(key, false);
    if (!v) return;
    if (!v->is_number() || !(v->get<double>() >= kMinScale && v->get<double>() <= kMaxScale))
      return Problem(std::string(".").append(key) + " is not a number within 0.7..1.4");
    out = v->get<float>();
  }
  void Color(const char* key, gfx::Color& out, bool required = false) {
    const json* v = Field(key, required);
    if (!v) return;
    const std::optional<gfx::Color> c = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
    if (!c) return Problem(std::string(".").append(key) + " is not a colour \"#rrggbb\"");
    out = *c;
  }
  template <class E, std::size_t N>
  void Name(const char* key, E& out, const std::array<std::pair<std::string_view, E>, N>& names) {
    const json* v = Field(key, false);
    if (!v) return;
    if (v->is_string())
      for (const auto& [name, value] : names)
        if (name == v->get<std::string>()) {
          out = value;
          return;
        }
    std::string known;
    for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.first);
    // Reached for an unmatched string and for a value of another type alike; the message spells
    // out the accepted names.
    Problem(std::string(".").append(key) + " is not one of " + known);
  }
};

// Carries on after a bad field, so one pass collects the faults of the whole look. The look may be
// left half filled; the caller drops it when there are problems.
void ReadLook(const json& value, const std::string& where, ClimberLook& look, std::vector<std::string>& problems) {
  if (!value.is_object()) return problems.push_back(where + " is not an object");
  LookReader r(value, where, problems);
  if (const json* id = r.Field("id", true)) {
    // The type is tested first because get<long long>() throws on a value such as a string. What
    // passes is from 0 to kClimberCount - 1 and can serve as an index.
    if (!id->is_number_integer() || id->get<long long>() < 0 || id->get<long long>() >= kClimberCount)
      r.Problem(".id is not a whole number 0..9");
    else
      look.id = id->get<int>();
  }
  if (const json* name = r.Field("name", true)) {
    if (!name->is_string() || name->get<std::string>().empty())
      r.Problem(".name is not a text");
    else
      look.name = name->get<std::string>();
  }
  r.Scale("shoulders", look.shoulders);
  r.Scale("waist", look.waist);
  r.Scale("hips", look.hips);
  r.Scale("arms", look.arms);
  r.Scale("legs", look.legs);
  r.Scale("head", look.head);
  r.Color("skin", look.skin, true);
  r.Color("hair", look.hair, true);
  r.Name("hairStyle", look.hairStyle, kHairStyles);
  r.Bool("beard", look.beard);
  r.Color("shirt", look.shirt, true);
  r.Bool("longSleeves", look.longSleeves);
  r.Color("pants", look.pants, true);
  r.Bool("shorts", look.shorts);
  r.Color("socks", look.socks);
  r.Color("shoes", look.shoes, true);
  r.Color("soles", look.soles);
  r.Color("harness", look.harness);
  r.Name("headwear", look.headwear, kHeadwear);
  r.Color("headwearColor", look.headwearColor);
  r.Bool("backpack", look.backpack);
  r.Color("packColor", look.packColor);
  if (const json* rim = r.Field("rim", false)) {
    if (!rim->is_number() || !(rim->get<double>() >= 0.1 && rim->get<double>() <= 2))
      r.Problem(".rim is not a number within 0.1..2");
    else
      look.rim = rim->get<float>();
  }
  if (const json* outline = r.Field("outline", false)) {
    if (!outline->is_number() || !(outline->get<double>() >= 0 && outline->get<double>() <= 1))
      r.Problem(".outline is not a number within 0..1");
    else
      look.outline = outline->get<float>();
  }
  r.RejectUnknown();
}

// Logged as an error, as the whole set is refused. With five problems it gives the count, the
// first three and "; ...".
void Report(std::string_view source, const std::vector<std::string>& problems) {
  std::string line = "climber looks " + std::string(source) + ": " + std::to_string(problems.size()) +
                     (problems.size() == 1 ? " problem" : " problems") + ", not used: ";
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) line += (i ? "; " : "") + problems[i];
  if (problems.size() > kProblemsShown) line += "; ...";
  log::Error(line);
}

}  // namespace

std::optional<HairStyle> HairStyleFromName(std::string_view name) {
  for (const auto& [n, v] : kHairStyles)
    if (n == name) return v;
  return std::nullopt;
}

std::optional<Headwear> HeadwearFromName(std::string_view name) {
  for (const auto& [n, v] : kHeadwear)
    if (n == name) return v;
  return std::nullopt;
}

std::optional<std::vector<ClimberLook>> ParseClimberLooks(std::string_view text, std::string_view source) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& error) {
    Report(source, {std::string("not valid JSON: ") + error.what()});
    return std::nullopt;
  }
  std::vector<std::string> problems;
  std::vector<ClimberLook> looks;
  // The contains test comes first because operator[] on a non-const document would add the missing
  // key, and would throw on a top level such as an array.
  const json* list = doc.is_object() && doc.contains("climbers") ? &doc["climbers"] : nullptr;
  if (!list || !list->is_array()) {
    problems.push_back("no array \"climbers\" at the top level");
  } else {
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "climbers") problems.push_back("unknown key \"" + it.key() + "\"");
    looks.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i)
      ReadLook((*list)[i], "climbers[" + std::to_string(i) + "]", looks[i], problems);
  }
  // Ids are counted only when no look had a problem, since a look whose id was refused still has
  // its default and would blur the count.
  if (problems.empty()) {
    std::array<int, kClimberCount> seen{};
    for (const ClimberLook& look : looks) ++seen[static_cast<std::size_t>(look.id)];
    // Two looks with id 3 and none with id 4 give "climber 3 has 2 looks, not one" and "climber 4
    // has 0 looks, not one".
    for (int id = 0; id < kClimberCount; ++id)
      if (seen[id] != 1)
        problems.push_back("climber " + std::to_string(id) + " has " + std::to_string(seen[id]) + " looks, not one");
  }
  if (!problems.empty()) {
    Report(source, problems);
    return std::nullopt;
  }
  std::vector<ClimberLook> ordered(kClimberCount);
  // The check above proved each id present once, so every slot is filled and none twice;
  // afterwards ordered[id] is the look of that id.
  for (ClimberLook& look : looks) ordered[static_cast<std::size_t>(look.id)] = std::move(look);
  return ordered;
}

std::optional<std::vector<ClimberLook>> LoadClimberLooks() {
  const std::optional<std::string> text = ReadTextResource("climbers/looks");
  if (!text) return std::nullopt;
  return ParseClimberLooks(*text, TextResourcePath("climbers/looks"));
}

std::vector<ClimberLook> FallbackClimberLooks() {
  std::vector<ClimberLook> looks(kClimberCount);
  // Sets id, name and shirt; the rest stays at ClimberLook's defaults.
  for (int id = 0; id < kClimberCount; ++id) {
    looks[id].id = id;
    looks[id].name = "Climber " + std::to_string(id);
    // Shirts around the colour wheel, so ten climbers still differ.
    const float hue = static_cast<float>(id) / kClimberCount * 6;
    // A channel rises over h 0..1, stays full to 3, falls to none at 4, and is scaled to
    // 0.25..0.85. Climber 0 has hue 0 and gets 0.85, 0.25, 0.25 (red); climber 5 has hue 3 and
    // gets 0.25, 0.85, 0.85 (cyan).
    const auto channel = [&](float offset) {
      const float h = std::fmod(hue + offset, 6.0f);
      return 0.25f + 0.6f * std::clamp(std::min(h, 4 - h), 0.0f, 1.0f);
    };
    looks[id].shirt = {channel(2), channel(0), channel(4), 1};
  }
  return looks;
}

}  // namespace crux
