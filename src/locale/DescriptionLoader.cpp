#include "locale/DescriptionLoader.h"

namespace crux {

void DescriptionLoader::FindOwnLabel() {
  if (currentText || destroyed()) return;
  if (ui::Text* own = GetComponent<ui::Text>()) currentText = own;
}

void DescriptionLoader::Init() {
  FindOwnLabel();
  const LabelText text = LookUpLabelText(descriptionCode, upper);
  description_ = text.description;
  if (ui::Text* label = currentText.Get()) label->text = text.shown;
}

}  // namespace crux
