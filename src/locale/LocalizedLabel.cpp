/*
 * Keeps a registry of living labels that constructors add to and the destructor removes from, so
 * InitAll can refresh them without knowing their owners. An entry pairs the address with a serial
 * number, since a new label may occupy the address of a destroyed one.
 */
#include "locale/LocalizedLabel.h"

#include <algorithm>
#include <vector>

#include "common/TextCase.h"
#include "locale/Locale.h"

namespace crux {
namespace {

struct Entry {
  LocalizedLabel* label;
  unsigned long long serial;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry>& Registry() {
  // Created on the first call, so a label built during static initialization finds it ready.
  static std::vector<Entry> labels;
  return labels;
}

unsigned long long NextSerial() {
  static unsigned long long serial = 0;
  return ++serial;
}

bool Registered(const Entry& entry) {
  const auto& labels = Registry();
  return std::find(labels.begin(), labels.end(), entry) != labels.end();
}

}  // namespace

LocalizedLabel::LocalizedLabel() : serial_(NextSerial()) { Registry().push_back({this, serial_}); }

// A copy is an object of its own and registers under a new serial.
LocalizedLabel::LocalizedLabel(const LocalizedLabel&) : LocalizedLabel() {}

LocalizedLabel::~LocalizedLabel() {
  auto& labels = Registry();
  labels.erase(std::remove(labels.begin(), labels.end(), Entry{this, serial_}), labels.end());
}

void LocalizedLabel::InitAll() {
  // A label's Init may create or destroy labels; walk a copy and re-check each one.
  const std::vector<Entry> snapshot = Registry();
  for (const Entry& entry : snapshot) {
    if (Registered(entry)) entry.label->Init();
  }
}

std::size_t LocalizedLabel::RegisteredCount() { return Registry().size(); }

LabelText LookUpLabelText(const std::string& descriptionCode, bool upper) {
  LabelText text{.description = Locale::GetDescription(descriptionCode)};
  text.shown = upper ? ToUpper(text.description) : text.description;
  return text;
}

}  // namespace crux
