/*
 * Switches one of three selector panels on and raises the bar that holds them, colours the tint
 * buttons from a base colour, and keeps the fill tool's gap size. A chosen gap size passes through
 * one shared step that checks it and tells the fill tool, the toggles and the listeners; the
 * public setter then stores it, while loading does not write it back.
 */
#include "colour/show_extend_bar.h"

#include <algorithm>

#include "drawing/fill_drawer.h"
#include "drawing/gap_seal.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/preferences.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace cb {
namespace {

Color lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

void setActive(const Ref<Node>& n, bool on) {
  if (Node* p = n.get()) p->setActive(on);
}

}  // namespace

Color ShowExtendBar::TintColor(Color baseColor, int k) {
  if (k == 6) return baseColor;
  const float t = 0.16f + 0.14f * static_cast<float>(k);
  // The share of the base colour grows from about 15% at k = 0 to 80% at k = 5. Blue (0, 0, 1) at
  // k = 0 gives about (0.85, 0.85, 1).
  if (k < 6) return lerp(Color::white(), baseColor, 0.93f * t);
  const bool grey = baseColor.r == baseColor.g && baseColor.g == baseColor.b;
  // At k = 10 t is 1.56, at k = 11 it is 1.70, so black starts at 11. Other colours are 70% of the
  // way to black there.
  if (grey && t > 1.69f) return Color::black();
  return lerp(baseColor, Color::black(), 0.14f * static_cast<float>(k - 6));
}

void ShowExtendBar::start() {
  SetColorsOfColorTintPicker(Color{0, 0, 1, 1});
}

void ShowExtendBar::LoadFillGapSize() {
  applyFillGapSize(preferences().getInt(kFillGapSizeKey, 0));
}

void ShowExtendBar::SetShown(bool Shown) {
  if (Animator* a = extendbarAnimator.get()) a->setBool("Up", Shown);
  isShown = Shown;
}

// Lowering leaves the panels and currentMode alone, so the bar goes down with its last content
// still in it.
void ShowExtendBar::ShowExtendBarLine(bool doShow) {
  if (doShow) {
    setActive(lineStyleSelector, true);
    setActive(colorTintSelector, false);
    setActive(fillGapSelector, false);
    currentMode = ExtendBarModes::line;
  }
  SetShown(doShow);
}

void ShowExtendBar::ShowExtendBarColor(bool buttonActivated) {
  if (buttonActivated) {
    OnUsageEvent("ComplexColorPicker");
    setActive(lineStyleSelector, false);
    setActive(colorTintSelector, true);
    setActive(fillGapSelector, false);
    currentMode = ExtendBarModes::color;
  }
  SetShown(buttonActivated);
}

void ShowExtendBar::ShowExtendBarFill(bool doShow) {
  if (doShow) {
    setActive(lineStyleSelector, false);
    setActive(colorTintSelector, false);
    setActive(fillGapSelector, true);
    currentMode = ExtendBarModes::fill;
  }
  SetShown(doShow);
}

void ShowExtendBar::SetFillGapSize(int size) {
  applyFillGapSize(size);
  Preferences& prefs = preferences();
  // Stores the checked value, not the argument: a request for 3 is saved as 0. If saving fails,
  // the choice still applies for now.
  prefs.setInt(kFillGapSizeKey, fillGapSize);
  if (!prefs.save()) logWarning("ShowExtendBar: the gap size is not stored yet");
}

void ShowExtendBar::applyFillGapSize(int size) {
  if (!GapSeal::isSize(size)) size = 0;
  const bool changed = size != fillGapSize;
  fillGapSize = size;
  // Told even when the size is unchanged, because the fill tool or the toggles may have appeared
  // since the last call.
  if (auto* fill = world().findObjectOfType<FillDrawer>(true)) fill->SetGapSize(size);
  for (auto& [gap, ref] : fillGapToggles)
    if (Toggle* t = ref.get()) t->setIsOnWithoutNotify(gap == size);
  if (changed) OnFillGapSizeChanged(size);
}

bool ShowExtendBar::IsColorTintSelectorActive() const {
  const Node* n = colorTintSelector.get();
  // Reads the panel's own flag, which stays set after the bar is lowered.
  return n != nullptr && n->activeSelf();
}

void ShowExtendBar::SetColorsOfColorTintPicker(Color baseColor) {
  Node* container = colorTintSelectorButtonContainer.get();
  if (container == nullptr) return;
  int k = 0;
  for (Node* button : container->children()) {
    if (auto* image = button->getComponent<Image>()) image->setColor(TintColor(baseColor, k));
    // Counts children without an Image too, so a button's shade depends on its place in the
    // container.
    ++k;
  }
}

void ShowExtendBar::SetColorsOfColorTintPicker(const Node* primaryColorObject) {
  const Image* image =
      primaryColorObject != nullptr ? primaryColorObject->getComponent<Image>() : nullptr;
  // Without an image the remembered colour and the buttons stay as they are.
  if (image == nullptr) return;
  currentColorOfTintSelector = image->color();
  SetColorsOfColorTintPicker(currentColorOfTintSelector);
}

}  // namespace cb
