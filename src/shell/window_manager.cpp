#include "shell/window_manager.h"

#include <cctype>
#include <cstdlib>

#include "colour/show_extend_bar.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace cb {

WindowManager* WindowManager::instance() {
  return cachedInstance<WindowManager>();
}

void WindowManager::ShowColoringCanvasBackground(bool /*PaintingCanvasEnabled*/) {}

void WindowManager::SwitchToPage(const std::string& screen) {
  shownScreen_ = screen;
}

bool WindowManager::IsCanvasScreenShown() const {
  if (shownScreen_.size() != 6) return false;
  for (size_t i = 0; i < 6; ++i)
    if (std::tolower(static_cast<unsigned char>(shownScreen_[i])) != "canvas"[i]) return false;
  return true;
}

void WindowManager::SetButtonbackgroundsOnWhiteColor(bool onWhite) {
  const Color tint = onWhite ? Color{0.7f, 0.7f, 0.7f, 1} : Color::white();
  for (const Ref<Image>& image : BackgroundsWhiteColorOverride)
    if (Image* i = image.get()) i->setColor(tint);
}

void WindowManager::ShowStampScrollExample() {}

void WindowManager::ShowTextScrollExample() {}

void WindowManager::ActivateDrawingToolButton(const std::string& ActiveTool,
                                              bool boolShowExtendBar) {
  const std::pair<const char*, Toggle*> toggles[] = {
      {"Line", LineButton.get()},     {"Stamp", StampButton.get()}, {"Fill", FillButton.get()},
      {"Eraser", EraserButton.get()}, {"Text", TextButton.get()},
  };
  bool any = false;
  for (const auto& [name, toggle] : toggles) {
    if (toggle == nullptr) continue;
    any = true;
    if (!toggle->isOn()) continue;
    // The group keeps one toggle on; here all may go off.
    ToggleGroup* group = toggle->group();
    const bool allowed = group != nullptr && group->allowSwitchOff();
    if (group != nullptr) group->setAllowSwitchOff(true);
    toggle->setIsOn(false);
    if (group != nullptr) group->setAllowSwitchOff(allowed);
  }
  for (const auto& [name, toggle] : toggles)
    if (toggle != nullptr && ActiveTool == name) toggle->setIsOn(true);
  if (!any) {
    if (DrawerMain* dm = DrawerMain::Instance()) {
      if (ActiveTool == "Line") dm->ChangeDrawingModeToLine(true);
      if (ActiveTool == "Fill") dm->ChangeDrawingModeToFill(true);
      if (ActiveTool == "Eraser") dm->ChangeDrawingModeToEraser(true);
    }
  }
  if (ShowExtendBar* bar = ShowExtendBar::Instance()) bar->SetShown(boolShowExtendBar);
}

void WindowManager::SetLineTextures(const TexturePtr& tex) {
  for (const Ref<Node>& preview : GuiLineTextures)
    if (Node* n = preview.get())
      if (auto* img = n->getComponent<Image>())
        img->setSprite(tex != nullptr ? Sprite::create(tex) : nullptr);
}

void WindowManager::SetLineSizePercentage(int percentage) {
  lineSizePercentage_ = percentage;
  const float s = static_cast<float>(percentage) / 100.0f;
  for (const Ref<Node>& preview : GuiLineTextures)
    if (Node* n = preview.get()) n->setLocalScale({s, s, 1});
  const LineSizeButton* nearest = nullptr;
  for (const LineSizeButton& b : lineSizeButtons)
    if (b.toggle.get() != nullptr &&
        (nearest == nullptr ||
         std::abs(b.percentage - percentage) < std::abs(nearest->percentage - percentage)))
      nearest = &b;
  if (nearest != nullptr) nearest->toggle.get()->setIsOnWithoutNotify(true);
  if (auto* brush = world().findObjectOfType<LineDrawer>(true))
    brush->LineThicknessRelativePercentage(percentage);
}

}  // namespace cb
