// The colour-picker popup: shows the colour in use, lets the user pick a new one and, on
// confirm, makes it the current colour and adds it to the history.
#pragma once

#include "colour/colour_bar_links.h"
#include "drawing/i_popups.h"
#include "platform/core/interface_ref.h"
#include "platform/core/singleton.h"

namespace cb {

class ColorPicker;
class Image;

class ColorPickerManager : public Singleton<ColorPickerManager> {
 public:
  ColourBarLinks links;
  ColorPickerManager() = default;
  ColorPickerManager(const ColorPickerManager&) = default;

  Ref<Node> popupColorPickerParent;
  Ref<ColorPicker> colorPicker;
  Ref<Image> oldColorPart1, oldColorPart2;
  Ref<Node> newColor;
  // Opens and closes the popup.
  InterfaceRef<IPopups> popups;

  void OpenColorPicker(int status);
  void SelectNewColor();
  void CloseColorPicker();

  void start() override;
};

}  // namespace cb
