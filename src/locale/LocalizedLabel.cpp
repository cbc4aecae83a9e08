#include "locale/LocalizedLabel.h"

#include <algorithm>
#include <vector>

#include "common/TextCase.h"
#include "locale/Locale.h"

namespace crux {
namespace {

std::vector<LocalizedLabel*>& Registry() {
  static std::vector<LocalizedLabel*> labels;
  return labels;
}

bool Registered(const LocalizedLabel* label) {
  const auto& labels = Registry();
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace

LocalizedLabel::LocalizedLabel() { Registry().push_back(this); }

LocalizedLabel::LocalizedLabel(const LocalizedLabel&) : LocalizedLabel() {}

LocalizedLabel::~LocalizedLabel() {
  auto& labels = Registry();
  labels.erase(std::remove(labels.begin(), labels.end(), this), labels.end());
}

void LocalizedLabel::InitAll() {
  // A label's Init may create or destroy labels; walk a copy and re-check each one.
  const std::vector<LocalizedLabel*> snapshot = Registry();
  for (LocalizedLabel* label : snapshot) {
    if (Registered(label)) label->Init();
  }
}

std::size_t LocalizedLabel::RegisteredCount() { return Registry().size(); }

LabelText LookUpLabelText(const std::string& descriptionCode, bool upper) {
  LabelText text{.description = Locale::GetDescription(descriptionCode)};
  text.shown = upper ? ToUpper(text.description) : text.description;
  return text;
}

}  // namespace crux
