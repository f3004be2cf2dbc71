// The mandala creator's user interface, built in code in the colouring screen's look: the
// function bar (home, undo, redo, clear, OK), the selection bar with the six tool toggles and the
// segment slider with its two steps, the guide overlay about the canvas centre and the two
// questions of the creator. It is also what the creator asks of the screens.
#pragma once

#include "mandala/i_creator_screen.h"
#include "platform/core/node.h"

namespace cb {

class Label;
class MandalaCreator;
class RectTransform;
class Slider;

class CreatorScreen : public Component, public ICreatorScreen {
 public:
  CreatorScreen() = default;
  CreatorScreen(const CreatorScreen&) = default;

  // The slider's range: N from 1 to this.
  static constexpr int kMaxSegments = 32;

  Ref<RectTransform> band, helperLines, helperLineMaster;
  Ref<Slider> segmentSlider;
  Ref<Label> segmentValue;
  Ref<MandalaCreator> creator;

  // Builds the bars, the overlay and the popups under the colouring screen's root (which
  // both canvas screens show) and connects them to the creator.
  static CreatorScreen* build(World& world, Node* guiRoot, MandalaCreator* creator);

  // One step of the slider, as a drag that ends at once.
  void StepSegments(int delta);

  // ICreatorScreen.
  bool IsColoringScreenActive() const override;
  void SwitchToIndex() override;
  void AskSaveGoingHome() override;
  void AskMakeColoringPage() override;
  void CloseAllPopups() override;
  bool SaveCreatedMandala() override;
  void ShowColoringPageFromCreator() override;

  void update() override;

 private:
  int width_ = 0, height_ = 0, canvasMinY_ = -1, canvasHeight_ = -1;
  int shownSegments_ = -1;
  Ref<Node> rotationCenter_, camera_;
};

}  // namespace cb
