#pragma once
// Small moves the menu and its cards make on widgets they may not have (a template without a
// price label still builds).

#include <string>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UIGraphic.h"

namespace crux::menu {

inline void Show(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.Get()) g->SetActive(shown);
}
inline bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
inline void SetText(const Ref<ui::Text>& label, std::string text) {
  if (ui::Text* t = label.Get()) t->text = std::move(text);
}

}  // namespace crux::menu
