// Scales the user interface's drag threshold to the screen density at start, so scroll views
// in the bars do not steal taps.
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

class SetDragTreshold : public Component {
 public:
  SetDragTreshold() = default;
  SetDragTreshold(const SetDragTreshold&) = default;

  std::string message;

  void start() override;
};

}  // namespace cb
