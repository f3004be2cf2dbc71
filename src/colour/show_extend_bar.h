// The extend bar above the colour strip: the brush-style selector, the tint selector or the fill
// tool's gap sizes, raised through the animator boolean "Up".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"

namespace cb {

class Animator;
class Toggle;

enum class ExtendBarModes { line = 0, stamp = 1, color = 2, fill = 3 };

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
  Ref<Node> fillGapSelector;
  // The gap-size toggles of the fill tool, each with its size (0 is off).
  std::vector<std::pair<int, Ref<Toggle>>> fillGapToggles;
  int fillGapSize = 0;

  // The stored choice of gap size.
  static constexpr const char* kFillGapSizeKey = "FillGapSize";

  // Usage events, by kind ("ComplexColorPicker").
  Signal<const std::string&> OnUsageEvent;
  // The fill tool's gap size changed.
  Signal<int> OnFillGapSizeChanged;

  bool IsShown() const { return isShown; }
  Color CurrentColorOfTintSelector() const { return currentColorOfTintSelector; }

  void SetShown(bool Shown);
  void ShowExtendBarLine(bool doShow);
  void ShowExtendBarColor(bool buttonActivated);
  void SetColorsOfColorTintPicker(Color baseColor);
  void SetColorsOfColorTintPicker(const Node* primaryColorObject);
  bool IsColorTintSelectorActive() const;
  // The fill tool's gap sizes: raised (they alone), or the bar lowered.
  void ShowExtendBarFill(bool doShow);
  int FillGapSize() const { return fillGapSize; }
  // Chooses the gap size the fill tool closes (0 off, 2, 4 or 8; anything else is off): told to
  // the fill tool, shown on the toggles and stored.
  void SetFillGapSize(int size);
  // Takes the stored gap size (the colouring screen does, once its toggles are there).
  void LoadFillGapSize();

  // The colour of tint button k: lighter shades up to k = 5, the base at k = 6, darker
  // shades after it (a grey base turns pure black from k = 11).
  static Color TintColor(Color baseColor, int k);

  void start() override;

 private:
  void applyFillGapSize(int size);
};

}  // namespace cb
