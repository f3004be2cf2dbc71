#include "objects/text_drawer.h"

#include "drawing/drawer_main.h"
#include "objects/text_manager.h"

namespace cb {

void TextDrawer::ClearObjects() {
  if (TextManager* m = links.texts.get()) m->ClearObjects();
}

void TextDrawer::DrawBegin(Vec3 touchPosition, int /*sortingOrder*/) {
  if (TextManager* m = links.texts.get())
    m->InstantiateText(touchPosition, curColor, FontBackground());
}

void TextDrawer::ChangeColor() {
  if (DrawerMain* dm = links.parts.drawer.get()) curColor = dm->CurColor();
  TextManager* m = links.texts.get();
  TextObject* text = m != nullptr ? m->TextInEditMode() : nullptr;
  if (text == nullptr) return;
  text->TextColor(curColor);
  m->LogUsage("TextAction", "Action", "ChangedColor");
}

void TextDrawer::DrawFromObject(const TextSaveObject& text) {
  if (TextManager* m = links.texts.get()) m->InstantiateText(text);
}

}  // namespace cb
