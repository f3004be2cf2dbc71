// The screen flow controller: which of the five screens is shown, the one switch between them
// with its announcement, the back key, and what the drawing tools need of the screens (the
// tool toggles, the brush previews, the backgrounds on white).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/i_screen_flow.h"
#include "drawing/screen_type.h"
#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "platform/render/texture.h"

namespace cb {

class Animator;
class Image;
class Routine;
class ScrollView;
class Toggle;

class WindowManager : public Component, public IScreenFlow {
 public:
  // The screens are the app's one list (drawing/screen_type.h); these names keep the callers
  // that reach them through the screen flow.
  using ScreenType = cb::ScreenType;
  static std::string_view screenTypeName(ScreenType s) { return cb::screenTypeName(s); }
  static std::optional<ScreenType> parseScreenType(std::string_view name) {
    return cb::parseScreenType(name);
  }

  WindowManager() = default;
  WindowManager(const WindowManager&) = default;

  // The live one of the current world, found on first use and kept.
  static WindowManager* instance();

  // Told (from, to) before anything of a switch shows; ActiveScreen is already the new one.
  Signal<ScreenType, ScreenType> OnBeforeScreenChange;
  ScreenType ActiveScreen = ScreenType::index;
  // Set once the back key on the index was answered by a popup: the next one quits.
  bool CloseByBackButtonTried = false;
  bool isGalleryButtonActive = true;

  // What each screen shows; any may be missing.
  Ref<Node> ColoringCanvasBackground, ColoringGUICanvas;
  Ref<Node> indexScreen;                  // the index with its background
  Ref<Node> coloringPagesScreen;          // the screen the chooser and the gallery share
  Ref<Node> containerClearColoringPages;  // the page chooser
  Ref<Node> panelSavedDrawings;           // the gallery
  Ref<Node> FunctionBarCreatorTools, FunctionBarColoringTools, SelectBarCreatorTools,
      SelectBarColoringTools, MandalaCreationHelperLines;
  Ref<Node> shareButton, galleryButton, designButton, ReviewButton;
  Ref<Image> indexBackgroundImage;
  // The navigation animation, played by its three triggers: "trgShowIndex",
  // "trgShowCanvas", "trgShowColoringpages".
  Ref<Animator> navigation;
  // The animation still plays the new screen in.
  bool isNavigating() const;
  Ref<Toggle> homeButtonToggle, galleryButtonToggle;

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
  // The stamp bar's and the font bar's scroll views, for the hints that they scroll. The
  // stamp hint plays on the first stamp-mode choice after each entry to the canvas, the font
  // hint once a run.
  Ref<ScrollView> StampScrollView, TextScrollView;
  bool StampScrollShown = false, TextScrollShown = false;

  // The one screen switch: listeners first, then the panels of the new screen.
  void SwitchToPage(ScreenType nextScreen) override;
  // By name, ignoring case; an unknown name is logged as an error and switches nothing.
  void SwitchToPage(const std::string& screen);
  // The canvas's home button and the back key on the canvas.
  void CanvasToIndex();
  void GotoIndexScreen();
  // Closes every popup and opens the link with the desktop's browser.
  void OpenUrl(const std::string& url);
  // The back key (Escape, the mouse's back button).
  void handleBackButton();

  // Switches the toggles off, then the named one on ("Line", "Stamp", "Fill", "Eraser",
  // "Text"; any other name leaves them all off), and shows or hides the extend bar. Without
  // toggles (a screen without bars) it switches the tool itself.
  void ActivateDrawingToolButton(const std::string& ActiveTool, bool boolShowExtendBar) override;
  void ShowColoringCanvasBackground(bool PaintingCanvasEnabled) override;
  bool IsCanvasScreenShown() const override {
    return ActiveScreen == ScreenType::canvas || ActiveScreen == ScreenType::MandalCreator;
  }
  void SetGuiForMandalaCreation(bool MandalaCreationEnabled);
  void MakeGalleryButtonActive(bool isActive);
  void SetDesignButtonOnIndex();
  void SetButtonbackgroundsOnWhiteColor(bool onWhite) override;
  void ShowStampScrollExample() override;
  void ShowTextScrollExample() override;

  // Shows the picture in every present brush preview.
  void SetLineTextures(const TexturePtr& tex);
  // Scales the line-width previews, lights the nearest size toggle and passes the percentage
  // to the brush.
  void SetLineSizePercentage(int percentage);
  int lineSizePercentage() const { return lineSizePercentage_; }

  void start() override;
  void update() override;
  void onApplicationFocus(bool focused) override { hasFocus_ = focused; }

 private:
  void showScreenPanels(ScreenType s);
  Routine scrollExample(Ref<ScrollView> view, Vec2 start, std::string bar);
  int lineSizePercentage_ = 100;
  bool hasFocus_ = true;
  bool typingLastFrame_ = false;
};

}  // namespace cb
