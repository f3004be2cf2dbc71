// The colour bar with its pencils and the per-drawing colour history. Not built yet: its own
// operations do nothing; the extend and selection bars are passed on to their controllers.
#pragma once

#include "drawing/i_color_bars.h"
#include "platform/core/singleton.h"

namespace cb {

class MainColorBarController : public Singleton<MainColorBarController>, public IColorBars {
 public:
  MainColorBarController() = default;
  MainColorBarController(const MainColorBarController&) = default;

  void RebuildColorBar() override;
  void ActivateRainbowTool(bool on) override;
  void RegisterColorScrollPosition() override;
  void ResetColorBar() override;
  void ShowColorScrollExample() override;
  void LoadColorHystory(const std::string& coloringPageName) override;
  void SetExtendBarShown(bool shown) override;
  void ShowSelectBar(const std::string& bar) override;
};

}  // namespace cb
