#include "objects/text_selection_button.h"

#include "drawing/drawer_main.h"
#include "objects/text_drawer.h"
#include "objects/text_manager.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace cb {

// Without a sample label the node's own name serves as the font name.
std::string TextSelectionButton::FontName() const {
  const Label* sample = textField.get();
  return sample != nullptr ? sample->fontName() : node().name();
}

void TextSelectionButton::onCloned(const CloneMap& map) {
  // A copy of the template points at its own highlight and sample.
  backgroundImage = map.remap(backgroundImage);
  layoutRect = map.remap(layoutRect);
  textField = map.remap(textField);
}

void TextSelectionButton::OnPointerDown(const PointerEvent& e) {
  wasButtonClicked = true;
  clickPosition = {e.position.x, e.position.y, 0};
  handleButtonSelected();
}

void TextSelectionButton::handleButtonSelected() {
  if (DrawerMain* dm = links.parts.drawer.get()) dm->TextMotherTouched(true);
  if (TextManager* m = links.texts.get()) m->activeFont = FontName();
  if (TextDrawer* drawer = textDrawer.get())
    if (Node* bg = backgroundImage.get()) drawer->FontBackground(bg);
}

void TextSelectionButton::setScrolling(bool on) {
  if (ScrollView* scroll = scrollRect.get()) scroll->setEnabled(on);
}

Routine TextSelectionButton::OpenKeyBoardAfterInstantiated() {
  co_await NextFrame();
  if (TextManager* m = links.texts.get()) m->OpenKeyBoardAfterInstantiated();
}

void TextSelectionButton::update() {
  if (!wasButtonClicked) return;
  const Input& input = world().input();
  const bool released = input.mouseButtonUp();
  TextManager* m = links.texts.get();
  DrawerMain* dm = links.parts.drawer.get();
  const bool overInterface = dm != nullptr && dm->RaycastGameUI();
  // A text dragged out of the bar is being placed: the bar holds still meanwhile.
  if (!overInterface && m != nullptr && m->IsTextInEditMode()) {
    if (released) {
      m->OpenKeyBoardAfterInstantiated();
      if (TextObject* text = m->TextInEditMode()) text->startRoutine(text->CreateUndoStackObject());
    }
    setScrolling(false);
  }
  if (!released) return;
  const Vec3 at = input.mousePosition();
  const Vec2 d = at.xy() - clickPosition.xy();
  if (d.x * d.x + d.y * d.y <= kTapRadius * kTapRadius && m != nullptr) {
    if (!m->IsTextInEditMode()) {
      if (TextDrawer* drawer = textDrawer.get()) drawer->DrawBegin({0, 0, 0}, 0);
      if (TextObject* text = m->TextInEditMode()) text->startRoutine(text->CreateUndoStackObject());
      if (dm != nullptr) dm->markDrawnOn();
      startRoutine(OpenKeyBoardAfterInstantiated());
    } else {
      m->SetFont(FontName());
      if (TextObject* text = m->TextInEditMode())
        text->SetNewFontButtonBackground(backgroundImage.get());
    }
    if (dm != nullptr) dm->markSaveNecessary();
  }
  if (dm != nullptr) dm->TextMotherTouched(false);
  setScrolling(true);
  wasButtonClicked = false;
}

}  // namespace cb
