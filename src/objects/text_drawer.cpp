/*
 * Passes the text tool's calls on to the text manager; without a manager nothing is made or
 * cleared.
 */
#include "objects/text_drawer.h"

#include "drawing/drawer_main.h"
#include "objects/text_manager.h"

namespace cb {

void TextDrawer::ClearObjects() {
  if (TextManager* m = TextManager::Instance()) m->ClearObjects();
}

void TextDrawer::DrawBegin(Vec3 touchPosition, int /*sortingOrder*/) {
  if (TextManager* m = TextManager::Instance())
    m->InstantiateText(touchPosition, curColor, FontBackground());
}

void TextDrawer::ChangeColor() {
  // The colour is stored before looking for an edited text, so a change made while none is edited
  // still reaches the next text through DrawBegin().
  if (DrawerMain* dm = DrawerMain::Instance()) curColor = dm->CurColor();
  TextManager* m = TextManager::Instance();
  TextObject* text = m != nullptr ? m->TextInEditMode() : nullptr;
  if (text == nullptr) return;
  text->TextColor(curColor);
  m->LogUsage("TextAction", "Action", "ChangedColor");
}

void TextDrawer::DrawFromObject(const TextSaveObject& text) {
  if (TextManager* m = TextManager::Instance()) m->InstantiateText(text);
}

}  // namespace cb
