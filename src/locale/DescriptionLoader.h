#pragma once
// A label that shows the text of one description code in the current language, and shows it
// again whenever the language changes, on hidden panels too.

#include <string>

#include "locale/LocalizedLabel.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UIGraphic.h"
#include "platform/UIRectTransform.h"

namespace crux {

class DescriptionLoader : public Behaviour<DescriptionLoader>, public LocalizedLabel {
 public:
  // The label it drives; when unset, the text label on its own object.
  Ref<ui::Text> currentText;
  std::string descriptionCode;
  bool upper = false;

  // The text last looked up, before upper-casing.
  const std::string& description() const { return description_; }

  // Looks the text up and shows it.
  void Init() override;

  void VisitRefs(RefVisitor& v) override { v(currentText); }

 protected:
  void Awake() override { FindOwnLabel(); }
  void Start() override { Init(); }

 private:
  void FindOwnLabel();
  std::string description_;
};

// A new one-line label under `parent` that picks the largest size up to `maxSize` (down to
// `minSize`) at which its text fits, and lets the pointer through. With a code it is a localized
// caption, in capitals when `upper`.
struct LabelDef {
  int maxSize = 40;
  int minSize = 12;
  ui::Color color{1, 1, 1, 1};
  ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter;
  const char* code = nullptr;
  bool upper = true;
};
ui::Text& AddLabel(GameObject& parent, std::string name, const ui::RectSpec& rect, const LabelDef& def);

}  // namespace crux
