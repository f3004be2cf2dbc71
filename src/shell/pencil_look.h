// The raise of one pencil: its animator's boolean "up" slides it up out of the strip. Made
// when the pencil first wakes, so each copy of the history template moves itself.
#pragma once

#include "platform/core/node.h"

namespace cb {

class PencilLook : public Component {
 public:
  PencilLook() = default;
  PencilLook(const PencilLook&) = default;

  float downY = 0;
  float upY = 0;

  void awake() override;
};

}  // namespace cb
