/*
 * Turns a bar's name into animator flags on its own node. Naming one of the three bars raises it
 * and lowers the other two in the same call.
 */
#include "colour/show_select_bar.h"

#include "platform/ui/animator.h"

namespace cb {

void ShowSelectBar::start() {
  if (auto* a = node().getComponent<Animator>()) {
    a->setBool("ColorBarUp", true);
    a->setBool("StampBarUp", false);
  }
}

void ShowSelectBar::DoShowBar(const std::string& bar) {
  auto* a = node().getComponent<Animator>();
  if (a == nullptr) return;
  if (bar == "colorbar" || bar == "stampbar" || bar == "fontbar") {
    // "stampbar" gives false, true, false.
    a->setBool("ColorBarUp", bar == "colorbar");
    a->setBool("StampBarUp", bar == "stampbar");
    a->setBool("TextBarUp", bar == "fontbar");
  } else if (bar == "alldown") {
    a->setBool("ColorBarUp", false);
    a->setBool("StampBarUp", false);
  }
}

}  // namespace cb
