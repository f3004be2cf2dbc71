// Switches the bar below the canvas between the colours, the stamps and the fonts. Not built
// yet: DoShowBar does nothing.
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

class ShowSelectBar : public Component {
 public:
  ShowSelectBar() = default;
  ShowSelectBar(const ShowSelectBar&) = default;

  // "colorbar", "stampbar" or "fontbar".
  void DoShowBar(const std::string& bar);
};

}  // namespace cb
