// Toggles and toggle groups. A toggle's change handler receives the new state and fires
// once per real change; in a group, turning one on turns the others off.
#pragma once

#include <vector>

#include "platform/core/signal.h"
#include "platform/ui/button.h"

namespace cb {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Toggle() = default;
  Toggle(const Toggle&) = default;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);  // notifies when the state really changes
  void setIsOnWithoutNotify(bool on);
  // Shown while on (a check mark, a highlight).
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);
  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* g);
  Signal<bool> onValueChanged;

  void awake() override;
  void onDestroy() override;
  void onCloned(const CloneMap& map) override;
  void onPointerClick(PointerEvent& e) override;

 private:
  friend class ToggleGroup;
  void apply(bool on, bool notify);
  void refreshGraphic();

  bool isOn_ = false;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  ToggleGroup() = default;
  // A copy starts without members: its toggles join it when they are copied with it.
  ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff_(o.allowSwitchOff_) {}

  // Whether the last toggle that is on may be switched off.
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  void setAllTogglesOff(bool notify = true);
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void add(Toggle& t);
  void remove(Toggle& t);
  // `t` was turned on: the others go off.
  void notifyOn(Toggle& t, bool notify);

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace cb
