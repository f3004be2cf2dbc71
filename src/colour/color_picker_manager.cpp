#include "colour/color_picker_manager.h"

#include "colour/complex_colorbar.h"
#include "drawing/drawer_main.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/image.h"

namespace cb {
namespace {

void paint(Image* image, Color c) {
  if (image != nullptr) image->setColor(c);
}

}  // namespace

void ColorPickerManager::start() {
  if (Node* p = popupColorPickerParent.get()) p->setActive(true);
}

void ColorPickerManager::OpenColorPicker(int status) {
  if (IPopups* p = popups.get()) p->ShowColorPicker(status != 0);
  DrawerMain* dm = links.drawer.get();
  const Color current = dm != nullptr ? dm->curColor : Color::white();
  paint(oldColorPart1.get(), current);
  paint(oldColorPart2.get(), current);
  Node* n = newColor.get();
  paint(n != nullptr ? n->getComponent<Image>() : nullptr, current);
  if (ColorPicker* picker = colorPicker.get()) {
    picker->setColor(current);
    picker->redraw();
  }
}

void ColorPickerManager::SelectNewColor() {
  if (ComplexColorbar* bar = links.colorbar.get())
    bar->SelectNewColorFromTintSelector(newColor.get());
  DrawerMain* dm = links.drawer.get();
  if (dm != nullptr) paint(oldColorPart1.get(), dm->curColor);
  if (Image* first = oldColorPart1.get()) paint(oldColorPart2.get(), first->color());
  CloseColorPicker();
}

void ColorPickerManager::CloseColorPicker() {
  if (IPopups* p = popups.get()) p->ShowColorPicker(false);
}

}  // namespace cb
