// The popups and prompts. Not built yet: no popup is ever open, and every operation does
// nothing.
#pragma once

#include "drawing/i_popups.h"
#include "platform/core/node.h"

namespace cb {

class PopupManager : public Component, public IPopups {
 public:
  PopupManager() = default;
  PopupManager(const PopupManager&) = default;

  // The live one of the current world, found on first use and kept.
  static PopupManager* instance();

  bool IsPopupOpen() const override { return false; }
  void ShowColorPicker(bool show) override;
  void ShowClearPopup(bool show) override;
  void CloseAllPopups() override;
  void ShowZoomExplain(bool show) override;
};

}  // namespace cb
