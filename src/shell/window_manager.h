// The screen flow controller. For now it carries what the drawing tools need of it; the
// screens, the back key and the navigation come with the app shell: until then the screen
// operations do nothing and the canvas screen is never shown.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "drawing/i_screen_flow.h"
#include "platform/core/node.h"
#include "platform/render/texture.h"

namespace cb {

class Image;
class Toggle;

class WindowManager : public Component, public IScreenFlow {
 public:
  WindowManager() = default;
  WindowManager(const WindowManager&) = default;

  // The live one of the current world, found on first use and kept.
  static WindowManager* instance();

  // The five drawing-tool toggles of the selection bar.
  Ref<Toggle> LineButton, FillButton, StampButton, EraserButton, TextButton;
  // Previews of the brush (scaled with its size) and the backgrounds that turn grey when
  // white is the colour; empty slots are skipped.
  std::array<Ref<Node>, 5> GuiLineTextures;
  std::array<Ref<Image>, 12> BackgroundsWhiteColorOverride;
  // The brush-size toggles and their percentages: the nearest one is lit whatever sets the
  // size (a toggle, a key).
  struct LineSizeButton {
    int percentage = 100;
    Ref<Toggle> toggle;
  };
  std::vector<LineSizeButton> lineSizeButtons;

  // Switches the toggles off, then the named one on ("Line", "Stamp", "Fill", "Eraser",
  // "Text"; any other name leaves them all off), and shows or hides the extend bar. Without
  // toggles (a screen without bars) it switches the tool itself.
  void ActivateDrawingToolButton(const std::string& ActiveTool, bool boolShowExtendBar) override;
  void ShowColoringCanvasBackground(bool PaintingCanvasEnabled) override;
  // The last screen switched to is the canvas (until the screens come, switching only
  // remembers the screen).
  bool IsCanvasScreenShown() const override;
  void SwitchToPage(const std::string& screen) override;
  void SetButtonbackgroundsOnWhiteColor(bool onWhite) override;
  void ShowStampScrollExample() override;
  void ShowTextScrollExample() override;

  // Shows the picture in every present brush preview.
  void SetLineTextures(const TexturePtr& tex);
  // Scales the line-width previews, lights the nearest size toggle and passes the percentage
  // to the brush.
  void SetLineSizePercentage(int percentage);
  int lineSizePercentage() const { return lineSizePercentage_; }

 private:
  int lineSizePercentage_ = 100;
  std::string shownScreen_;
};

}  // namespace cb
