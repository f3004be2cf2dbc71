// The screen-density display: its label shows the platform's dots per inch, "403 DPI".
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

class showDPI : public Component {
 public:
  void start() override;
  static std::string textFor(float dpi);
};

}  // namespace cb
