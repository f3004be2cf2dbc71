// Calls from the drawing core up into the subsystems built on top of it (page loading,
// storage, the creator, the screens, popups, advertising, analytics). Those subsystems fill
// these in when they are created; until then each one does nothing and answers neutrally.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render.h"

namespace cb {

class IDrawer;
class Node;
struct UndoStackObject;

struct ShellHooks {
  // Screens.
  std::function<void(bool)> showColoringCanvasBackground;
  std::function<bool()> isCanvasScreenShown;
  // Popups: true while any popup is open (the open popup is not `none`).
  std::function<bool()> isPopupOpen;
  // Advertising: the banner height in thousandths of the screen height; 0 without a banner.
  std::function<float()> bannerHeightPermille;
  // Usage analytics.
  std::function<void()> zoomUsed;

  // The parts told of a new canvas size, in this order, before the zoom reset and the camera.
  std::function<void()> coloringCanvasSizeChanged;
  std::function<void()> mandalaCreatorCanvasSizeChanged;
  std::function<void()> saveLoadCanvasSizeChanged;
  std::function<void()> advertisingCanvasSizeChanged;
  // After the camera: the creator's rotation centre, given the canvas height.
  std::function<void(int)> rotationCenterInitialPosition;

  // Stamps on the canvas.
  std::function<bool()> stampUsingRotateResizeTool;  // a stamp in edit mode uses its handle
  std::function<void(bool)> deactivateStampEditMode;
  std::function<void()> stampDeactivateEditModeIfClickedOnNonUIObject;
  std::function<bool()> isStampDragable;
  std::function<void(Vec3)> stampSetPosition;
  std::function<void(Node*)> undoCreateStamp;  // leave edit mode, unsubscribe, destroy
  std::function<void(const UndoStackObject&)> undoChangeStamp;
  // Texts on the canvas.
  std::function<bool()> textUsingRotateResizeTool;
  std::function<void(bool)> deactivateTextEditMode;
  std::function<void()> textDeactivateEditModeIfClickedOnNonUIObject;
  std::function<bool()> isTextDragable;
  std::function<void(Vec3)> textSetPosition;
  std::function<void(bool)> toggleTextDragable;
  std::function<void(Node*)> undoCreateText;
  std::function<void(const UndoStackObject&)> undoChangeText;

  // Colour bars.
  std::function<void()> rebuildColorBar;
  std::function<void(bool)> activateRainbowTool;
  std::function<void()> registerColorScrollPosition;
  std::function<void(bool)> showExtendBar;                // ShowExtendBar.SetShown
  std::function<void(const std::string&)> showSelectBar;  // ShowSelectBar.DoShowBar
  // Popups.
  std::function<void(bool)> showColorPicker;
  std::function<void(bool)> showClearPopup;
  // Screens and tool buttons.
  std::function<void(const std::string&, bool)> activateDrawingToolButton;
  std::function<void(bool)> setButtonbackgroundsOnWhiteColor;
  std::function<void()> showStampScrollExample;
  std::function<void()> showTextScrollExample;
  std::function<void(const std::string&)> switchToolToggleOn;  // "stamp" or "text"
  // The mandala creator.
  std::function<IDrawer*()> activeCreatorDrawingTool;
  std::function<void()> mandalaClearObjects;
  std::function<void(int)> undoLastLinePoints;
  std::function<void(bool)> setOkButtonStatus;
  // Page loading: the boundary map of the page on the canvas (one entry per canvas pixel,
  // non-zero where a line or the canvas border is); nothing before a page was scanned.
  std::function<const std::vector<uint8_t>*()> boundaryMap;
  // Usage analytics.
  std::function<void(const std::string&)> toolUsed;  // "Stamp", "Text", "Line"
  // User interface: the colour of an image widget.
  std::function<Color(const Node*)> imageColor;
  std::function<void(Node*, Color)> setImageColor;

  // Page loading: the drawing store, the catalogue, the creator, the object layer.
  std::function<void()> captureCanvasClean;                       // SaveLoad.fetchTextureClean
  std::function<TexturePtr()> savingTextureClean;                 // SaveLoad.SavingTextureClean
  std::function<TexturePtr(const std::string&)> textureFromDisk;  // SaveLoad.GetTextureFromDisk
  std::function<void(const std::string&)> loadSavedColoringPageWithStamps;
  std::function<void()> resetColorBar;
  std::function<void()> showColorScrollExample;
  std::function<void(const std::string&)> loadColorHystory;
  std::function<void(const std::string&)> switchToPage;  // a screen name: "canvas", ...
  std::function<void()> closeAllPopups;
  std::function<void(bool)> showZoomExplain;
  std::function<void()> setAllLinesToSmallerWidth;
  std::function<void()> setAllLinesToDefaultWidth;
  std::function<void()> showObjectContainers;                     // the stamp and text containers
  std::function<std::vector<SpritePtr>()> coloringPageResources;  // nothing: not a sprite
  // Usage events: a kind and a value.
  std::function<void(const std::string&, const std::string&)> usageEvent;

  static ShellHooks& get();
  // Back to all-neutral (tests).
  static void reset();
};

// Calls a hook when it is set.
template <class F, class... A>
void callHook(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

}  // namespace cb
