// The one entry point to the colour bars that the rest of the app calls; each operation is
// passed on to the colour bar, the extend bar or the selection bar.
#pragma once

#include "colour/colour_bar_links.h"
#include "drawing/i_color_bars.h"
#include "platform/core/singleton.h"

namespace cb {

class MainColorBarController : public Singleton<MainColorBarController>, public IColorBars {
 public:
  ColourBarLinks links;
  MainColorBarController() = default;
  MainColorBarController(const MainColorBarController&) = default;

  void InitColorBar();
  void RebuildColorBar() override;
  void ActivateRainbowTool(bool on) override;
  void RegisterColorScrollPosition() override;
  void ResetColorBar() override;
  void ShowColorScrollExample() override;
  void SaveColorHistory(const std::string& coloringPageName);
  void LoadColorHystory(const std::string& coloringPageName) override;
  void SetExtendBarShown(bool shown) override;
  bool IsExtendBarShown() const override;
  void ShowSelectBar(const std::string& bar) override;
};

}  // namespace cb
