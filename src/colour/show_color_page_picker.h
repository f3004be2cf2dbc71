// Shows or hides the colour-page picker through the boolean "shown" of its animator.
#pragma once

#include "platform/core/node.h"

namespace cb {

class ShowColorPagePicker : public Component {
 public:
  ShowColorPagePicker() = default;
  ShowColorPagePicker(const ShowColorPagePicker&) = default;

  Ref<Node> colorPagePicker;

  void ShowPickerPage(bool Shown);
};

}  // namespace cb
