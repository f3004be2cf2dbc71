/*
 * Formats the screen's dpi once at start, `%g` turning 403.0 into "403 DPI", for the node's label
 * if there is one.
 */
#include "shell/show_dpi.h"

#include <cstdio>

#include "platform/core/world.h"
#include "platform/ui/label.h"

namespace cb {

std::string showDPI::textFor(float dpi) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g DPI", static_cast<double>(dpi));
  return buf;
}

void showDPI::start() {
  if (auto* label = node().getComponent<Label>()) label->setText(textFor(world().screen().dpi));
}

}  // namespace cb
