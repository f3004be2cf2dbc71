#include "colour/show_select_bar.h"

namespace cb {

void ShowSelectBar::DoShowBar(const std::string& /*bar*/) {}

}  // namespace cb
