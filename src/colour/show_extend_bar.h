// The extend bar above the colour strip: the brush-style selector or the tint selector,
// raised through the animator boolean "Up".
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"

namespace cb {

class Animator;

enum class ExtendBarModes { line = 0, stamp = 1, color = 2 };

class ShowExtendBar : public Singleton<ShowExtendBar> {
 public:
  ShowExtendBar() = default;
  ShowExtendBar(const ShowExtendBar&) = default;

  bool isShown = false;
  ExtendBarModes currentMode = ExtendBarModes::line;
  Ref<Node> lineStyleSelector;
  Ref<Node> colorTintSelector;
  Ref<Node> colorTintSelectorButtonContainer;
  Ref<Animator> extendbarAnimator;
  Color currentColorOfTintSelector = Color::clear();

  // Usage events, by kind ("ComplexColorPicker").
  Signal<const std::string&> OnUsageEvent;

  bool IsShown() const { return isShown; }
  Color CurrentColorOfTintSelector() const { return currentColorOfTintSelector; }

  void SetShown(bool Shown);
  void ShowExtendBarLine(bool doShow);
  void ShowExtendBarColor(bool buttonActivated);
  void SetColorsOfColorTintPicker(Color baseColor);
  void SetColorsOfColorTintPicker(const Node* primaryColorObject);
  bool IsColorTintSelectorActive() const;

  // The colour of tint button k: lighter shades up to k = 5, the base at k = 6, darker
  // shades after it (a grey base turns pure black from k = 11).
  static Color TintColor(Color baseColor, int k);

  void start() override;
};

}  // namespace cb
