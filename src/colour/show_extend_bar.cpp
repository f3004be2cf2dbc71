#include "colour/show_extend_bar.h"

namespace cb {

void ShowExtendBar::SetShown(bool /*shown*/) {}

}  // namespace cb
