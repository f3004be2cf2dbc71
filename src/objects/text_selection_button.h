// One font button of the font bar. A press chooses its font; a release close to the press is a
// tap, which makes a new text at the default place (or gives the selected text this font),
// while a longer way is a drag onto the page or a scroll of the bar.
#pragma once

#include <string>

#include "objects/canvas_object_links.h"
#include "platform/core/node.h"
#include "platform/core/routine.h"
#include "platform/ui/event_system.h"

namespace cb {

class Label;
class ScrollView;
class TextDrawer;

class TextSelectionButton : public Component, public PointerHandler {
 public:
  TextSelectionButton() = default;
  TextSelectionButton(const TextSelectionButton&) = default;

  static constexpr float kTapRadius = 30.0f;  // pixels

  Ref<Node> backgroundImage;  // the highlight behind the button
  Ref<ScrollView> scrollRect;
  Ref<Node> layoutRect;
  Ref<TextDrawer> textDrawer;
  CanvasObjectLinks links;
  Ref<Label> textField;  // the sample, in the button's font
  Vec3 clickPosition;
  bool wasButtonClicked = false;

  // The font this button stands for.
  std::string FontName() const;

  bool handles(PointerEventKind kind) const override { return kind == PointerEventKind::Down; }
  void onPointerDown(PointerEvent& e) override { OnPointerDown(e); }
  void OnPointerDown(const PointerEvent& e);
  void handleButtonSelected();
  void update() override;
  void onCloned(const CloneMap& map) override;

 private:
  Routine OpenKeyBoardAfterInstantiated();
  void setScrolling(bool on);
};

}  // namespace cb
