// Lays the active children of a node out left to right at their own widths plus a gap,
// setting only their horizontal place, so a pencil's own animation may move it up and down.
#pragma once

#include "platform/core/node.h"

namespace cb {

class PencilRow : public Component {
 public:
  PencilRow() = default;
  PencilRow(const PencilRow&) = default;

  float spacing = 0;
  float paddingLeft = 0;
  // The row's width follows its children (the history pencils); otherwise it is left alone.
  bool fitWidth = false;

  // Places the children now; nested rows are placed first.
  void rebuild();
  void update() override { rebuild(); }
};

}  // namespace cb
