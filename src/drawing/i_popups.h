// What the drawing core and the page loader ask of the popups.
#pragma once

namespace cb {

class IPopups {
 public:
  virtual ~IPopups() = default;
  // A popup is open (the open popup is not `none`).
  virtual bool IsPopupOpen() const = 0;
  virtual void ShowColorPicker(bool show) = 0;
  virtual void ShowClearPopup(bool show) = 0;
  virtual void CloseAllPopups() = 0;
  virtual void ShowZoomExplain(bool show) = 0;
};

}  // namespace cb
