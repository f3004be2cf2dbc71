// The colour bar: the scrolling strip of pencils (history, rainbow and fixed pencils) and the
// per-drawing colour history that lives in it as pencils named "CustomColor".
#pragma once

#include <string>
#include <vector>

#include "colour/colour_bar_links.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"

namespace cb {

class Animator;
class LineDrawer;
class ScrollView;

class ComplexColorbar : public Singleton<ComplexColorbar> {
 public:
  ColourBarLinks links;
  ComplexColorbar() = default;
  ComplexColorbar(const ComplexColorbar&) = default;

  // The name that marks a history pencil.
  static constexpr const char* kHistoryName = "CustomColor";
  // Width each history pencil and the shown rainbow pencil add to the strip content.
  static constexpr float kPencilWidth = 53;

  Ref<Node> rainbowPencil;
  Ref<Node> coloringPencilsContainer;
  Ref<Node> historyPencilsContainer;
  Ref<Node> startColorPencil;
  Ref<Node> motherHistoryPencil;
  Ref<Animator> historyPrimaryColorsAnimator;
  Ref<LineDrawer> lineDrawObject;
  Ref<ScrollView> pencilScrollRect;
  float verspringingScrollrectBijVerwijderingRainbow = 0;
  float ColorScrollPosition = 0;
  bool ColorScrollShown = false;
  float baseColorPencilContainerWidth = 0;

  // Pencils and buttons.
  void SelectPrimaryColor(const Node* pencil);
  void SelectNewColorFromHistory(const Node* colorButton);
  void SelectNewColorFromTintSelector(const Node* colorButton);
  void ToggleHistoryPrimaryColorbar();
  void AddColorToHystory(Color color, bool doShowAsActive);

  // What the rest of the app calls, through MainColorBarController.
  void InitColorBar();
  void ActivateRainbowTool(bool boolActive);
  void ResetColorBar();
  void RebuildColorBar();
  void RegisterColorScrollPosition();
  void ShowColorScrollExample();
  void SaveColorHistory(const std::string& coloringPageName);
  void LoadColorHystory(const std::string& coloringPageName);

  // The history colours in the strip, newest first.
  std::vector<Color> HistoryColors() const;
  float contentWidth() const;

  void start() override;

 private:
  void raise(Node* pencil);
  Routine raiseLater(Ref<Node> pencil);
  Routine scrollExample();
  void setContentWidth(float w);
  bool brushPaintsRainbow() const;

  RoutineHandle demonstration_;
};

}  // namespace cb
