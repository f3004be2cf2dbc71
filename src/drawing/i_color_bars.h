// What the drawing core and the page loader ask of the colour bars.
#pragma once

#include <string>

namespace cb {

class IColorBars {
 public:
  virtual ~IColorBars() = default;
  virtual void RebuildColorBar() = 0;
  virtual void ActivateRainbowTool(bool on) = 0;
  virtual void RegisterColorScrollPosition() = 0;
  virtual void ResetColorBar() = 0;
  virtual void ShowColorScrollExample() = 0;
  // The saved colour history of a drawing, by its name.
  virtual void LoadColorHystory(const std::string& coloringPageName) = 0;
  // The extended bar (ShowExtendBar.SetShown) and the selection bars (ShowSelectBar.DoShowBar).
  virtual void SetExtendBarShown(bool shown) = 0;
  virtual bool IsExtendBarShown() const = 0;
  virtual void ShowSelectBar(const std::string& bar) = 0;
};

}  // namespace cb
