/*
 * Connects a description code to a text label: Init looks the code up through LookUpLabelText,
 * keeps the unaltered text and writes the shown form to the label. AddLabel builds such a label,
 * attaching a loader only when the definition has a code.
 */
#include "locale/DescriptionLoader.h"

namespace crux {

void DescriptionLoader::FindOwnLabel() {
  if (currentText || destroyed()) return;
  if (ui::Text* own = GetComponent<ui::Text>()) currentText = own;
}

void DescriptionLoader::Init() {
  // InitAll can reach a label from its construction on, so this step does not rely on Awake having
  // run.
  FindOwnLabel();
  const LabelText text = LookUpLabelText(descriptionCode, upper);
  description_ = text.description;
  if (ui::Text* label = currentText.Get()) label->text = text.shown;
}

ui::Text& AddLabel(GameObject& parent, std::string name, const ui::RectSpec& rect, const LabelDef& def) {
  GameObject& o = ui::AddElement(parent, std::move(name), rect);
  auto& text = o.AddComponent<ui::Text>();
  text.color = def.color;
  text.alignment = def.alignment;
  text.fontSize = def.maxSize;
  text.resizeTextForBestFit = true;
  text.resizeTextMinSize = def.minSize;
  text.resizeTextMaxSize = def.maxSize;
  text.wrap = false;
  text.raycastTarget = false;
  if (def.code) {
    auto& loader = o.AddComponent<DescriptionLoader>();
    loader.currentText = &text;
    loader.descriptionCode = def.code;
    loader.upper = def.upper;
  }
  return text;
}

}  // namespace crux
