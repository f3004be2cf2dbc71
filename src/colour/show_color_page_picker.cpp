/*
 * Sets the flag on the picker's animator; without a node or animator nothing happens.
 */
#include "colour/show_color_page_picker.h"

#include "platform/ui/animator.h"

namespace cb {

void ShowColorPagePicker::ShowPickerPage(bool Shown) {
  Node* n = colorPagePicker.get();
  if (auto* a = n != nullptr ? n->getComponent<Animator>() : nullptr) a->setBool("shown", Shown);
}

}  // namespace cb
