#include "colour/main_color_bar_controller.h"

#include "colour/complex_colorbar.h"
#include "colour/show_extend_bar.h"
#include "colour/show_select_bar.h"
#include "platform/core/world.h"

namespace cb {
namespace {

// The colour bar of the screen, when the screen has one; nothing is made for the asking.
ComplexColorbar* bar() {
  return World::current().findObjectOfType<ComplexColorbar>(true);
}

}  // namespace

void MainColorBarController::InitColorBar() {
  if (ComplexColorbar* b = bar()) b->InitColorBar();
}

void MainColorBarController::RebuildColorBar() {
  if (ComplexColorbar* b = bar()) b->RebuildColorBar();
}

void MainColorBarController::ActivateRainbowTool(bool on) {
  if (ComplexColorbar* b = bar()) b->ActivateRainbowTool(on);
}

void MainColorBarController::RegisterColorScrollPosition() {
  if (ComplexColorbar* b = bar()) b->RegisterColorScrollPosition();
}

void MainColorBarController::ResetColorBar() {
  if (ComplexColorbar* b = bar()) b->ResetColorBar();
}

void MainColorBarController::ShowColorScrollExample() {
  if (ComplexColorbar* b = bar()) b->ShowColorScrollExample();
}

void MainColorBarController::SaveColorHistory(const std::string& coloringPageName) {
  if (ComplexColorbar* b = bar()) b->SaveColorHistory(coloringPageName);
}

void MainColorBarController::LoadColorHystory(const std::string& coloringPageName) {
  if (ComplexColorbar* b = bar()) b->LoadColorHystory(coloringPageName);
}

void MainColorBarController::SetExtendBarShown(bool shown) {
  if (ShowExtendBar* extend = links.extendBar.get()) extend->SetShown(shown);
}

bool MainColorBarController::IsExtendBarShown() const {
  const ShowExtendBar* extend = links.extendBar.get();
  return extend != nullptr && extend->IsShown();
}

void MainColorBarController::ShowSelectBar(const std::string& bar) {
  // The cb:: is needed: inside this method the plain name means the method, not the component
  // type. The parameter likewise hides the helper bar().
  if (auto* select = world().findObjectOfType<cb::ShowSelectBar>(true)) select->DoShowBar(bar);
}

}  // namespace cb
