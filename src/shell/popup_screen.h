// One popup panel of the layout. All panels share one animator: showing a panel sets its
// boolean parameter `TriggerName`; the type of the open popup is kept for the whole world.
#pragma once

#include <string>

#include "platform/core/node.h"
#include "shell/popup_type.h"

namespace cb {

class Animator;

class PopupScreen : public Component {
 public:
  PopupScreen() = default;
  PopupScreen(const PopupScreen&) = default;

  std::string TriggerName;
  PopupType Type = PopupType::none;
  bool shown = false;
  // The shared animator; the first panel that starts without one finds it above itself.
  Ref<Animator> animator;

  virtual void Show();
  void Hide();
  bool Shown() const { return shown; }
  static PopupType CurrentlyOpenPopup();

  void start() override;

 protected:
  void setParameter(bool on);
};

}  // namespace cb
