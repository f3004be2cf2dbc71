#include "colour/main_color_bar_controller.h"

#include "colour/show_extend_bar.h"
#include "colour/show_select_bar.h"
#include "platform/core/world.h"

namespace cb {

void MainColorBarController::RebuildColorBar() {}

void MainColorBarController::ActivateRainbowTool(bool /*on*/) {}

void MainColorBarController::RegisterColorScrollPosition() {}

void MainColorBarController::ResetColorBar() {}

void MainColorBarController::ShowColorScrollExample() {}

void MainColorBarController::LoadColorHystory(const std::string& /*coloringPageName*/) {}

void MainColorBarController::SetExtendBarShown(bool shown) {
  if (ShowExtendBar* bar = ShowExtendBar::Instance()) bar->SetShown(shown);
}

void MainColorBarController::ShowSelectBar(const std::string& bar) {
  if (auto* select = world().findObjectOfType<cb::ShowSelectBar>(true)) select->DoShowBar(bar);
}

}  // namespace cb
