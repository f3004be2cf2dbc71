// Which bar stands at the bottom of the colouring screen: the colours, the stamps or the
// fonts, through the animator booleans "ColorBarUp", "StampBarUp" and "TextBarUp".
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

class ShowSelectBar : public Component {
 public:
  ShowSelectBar() = default;
  ShowSelectBar(const ShowSelectBar&) = default;

  // "colorbar", "stampbar", "fontbar" or "alldown" (which leaves the font bar as it is);
  // any other text changes nothing.
  void DoShowBar(const std::string& bar);

  void start() override;
};

}  // namespace cb
