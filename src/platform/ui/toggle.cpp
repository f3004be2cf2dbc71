/*
 * Holds an on/off state, shows it by enabling a graphic, and keeps groups to one active toggle.
 * Clicks and setters go through apply(), which checks the group's rule, stores the state and asks
 * the group to switch the others off. The group writes its members' state directly, so its
 * switching doesn't pass through that rule.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace cb {

void Toggle::awake() {
  Selectable::awake();
  refreshGraphic();
}

void Toggle::onDestroy() {
  if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void Toggle::onCloned(const CloneMap& map) {
  Selectable::onCloned(map);
  graphic_ = map.remap(graphic_);
  Ref<ToggleGroup> g = map.remap(group_);
  // The copied reference names a group that doesn't list this copy. Clearing it first keeps
  // setGroup() from returning early and skipping add().
  group_.reset();
  if (ToggleGroup* gg = g.get()) setGroup(gg);
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = g != nullptr ? g->ref<Graphic>() : Ref<Graphic>();
  refreshGraphic();
}

void Toggle::setGroup(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (ToggleGroup* old = group_.get()) old->remove(*this);
  group_ = g != nullptr ? g->ref<ToggleGroup>() : Ref<ToggleGroup>();
  if (g != nullptr) {
    g->add(*this);
    // A toggle that joins while on wins: the members already on go off, with notification.
    if (isOn_) g->notifyOn(*this, true);
  }
}

void Toggle::setIsOn(bool on) {
  apply(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
  apply(on, false);
}

void Toggle::apply(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  // The group keeps one on unless switching off is allowed.
  if (!on && g != nullptr && !g->allowSwitchOff() && g->activeToggles().size() == 1) return;
  isOn_ = on;
  refreshGraphic();
  // Listeners hear the others go off before this one reports on, and isOn_ is already set by then.
  if (on && g != nullptr) g->notifyOn(*this, notify);
  if (notify) onValueChanged(isOn_);
}

void Toggle::refreshGraphic() {
  if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(PointerEvent&) {
  if (!interactable() || !isActiveAndEnabled()) return;
  setIsOn(!isOn_);
}

void ToggleGroup::add(Toggle& t) {
  for (const auto& r : toggles_)
    if (r.get() == &t) return;
  toggles_.push_back(t.ref<Toggle>());
}

void ToggleGroup::remove(Toggle& t) {
  // Drops references to destroyed toggles along the way.
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::notifyOn(Toggle& t, bool notify) {
  // Iterates over a copy, because a handler may add or remove members and invalidate the list's
  // iterators.
  for (const auto& r : std::vector<Ref<Toggle>>(toggles_)) {
    Toggle* o = r.get();
    if (o == nullptr || o == &t || !o->isOn_) continue;
    o->isOn_ = false;
    o->refreshGraphic();
    if (notify) o->onValueChanged(false);
  }
}

bool ToggleGroup::anyTogglesOn() const {
  return !activeToggles().empty();
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = r.get(); t != nullptr && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  for (const auto& r : std::vector<Ref<Toggle>>(toggles_)) {
    Toggle* t = r.get();
    if (t == nullptr || !t->isOn_) continue;
    // Set directly, since apply() would refuse to switch off the last one when allowSwitchOff_ is
    // false.
    t->isOn_ = false;
    t->refreshGraphic();
    if (notify) t->onValueChanged(false);
  }
}

}  // namespace cb
