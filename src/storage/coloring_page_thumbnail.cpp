/*
 * Switches a tile between its picture, placeholder, damaged notice and culled look, and passes
 * taps and button presses on to the page loader, the catalogue or a popup. A new picture or notice
 * first undoes culling, since SetCulled remembers which children it hid and that list must not
 * outlive the change. The delete and share buttons record the tile as active before opening a
 * popup, so that activeThumbnail already names it when the popup appears.
 */
#include "storage/coloring_page_thumbnail.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "storage/i_gallery_share_popup.h"
#include "storage/init_coloringpage_index.h"

namespace cb {
namespace {

// The placeholder's tint while a picture is on its way; a picture shows untinted.
const Color kPlaceholder{0.95f, 0.95f, 0.98f, 1};

// Held in the current world's state rather than in a static variable, so the entry belongs to that
// world.
struct ActiveThumbnail {
  Ref<ColoringPageThumbnail> tile;
};

}  // namespace

ColoringPageThumbnail* ColoringPageThumbnail::activeThumbnail() {
  return World::currentState<ActiveThumbnail>().tile.get();
}

void ColoringPageThumbnail::setActiveThumbnail(ColoringPageThumbnail* tile) {
  World::currentState<ActiveThumbnail>().tile =
      tile != nullptr ? tile->ref<ColoringPageThumbnail>() : Ref<ColoringPageThumbnail>();
}

void ColoringPageThumbnail::ShowClick() {
  if (Image* bg = background.get()) bg->setColor(ClickedBackColor);
}

void ColoringPageThumbnail::ResetClick() {
  if (Image* bg = background.get()) bg->setColor(InactiveBackColor);
}

void ColoringPageThumbnail::OnClick() {
  if (Coloring* c = Coloring::Instance()) c->loadKleurplaatFromImage(this);
}

void ColoringPageThumbnail::ShowPicture(SpritePtr sprite) {
  // Its parts are shown as they are; the loader hides them again if it stays far.
  SetCulled(false);
  // Must follow SetCulled(false), which shows the notice again if it was visible when the tile was
  // culled.
  if (Node* notice = damagedNotice.get()) notice->setActive(false);
  Image* p = thumbnail.get();
  if (p == nullptr) return;
  p->node().setActive(true);
  // The sprite is tested here because the next statement moves it away.
  p->setColor(sprite ? Color::white() : kPlaceholder);
  p->setSprite(std::move(sprite));
}

void ColoringPageThumbnail::ShowDamaged() {
  SetCulled(false);
  picture = Picture::Damaged;
  if (Image* p = thumbnail.get()) {
    p->setSprite(nullptr);
    p->node().setActive(false);
  }
  if (Node* notice = damagedNotice.get()) notice->setActive(true);
}

void ColoringPageThumbnail::SetCulled(bool culled) {
  // A repeated cull must stop here: it would clear the list, find the parts already inactive, and
  // leave nothing to show again later.
  if (culled == culled_) return;
  culled_ = culled;
  if (Image* bg = background.get()) bg->setEnabled(!culled);
  if (culled) {
    culledParts_.clear();
    // Only parts active at this moment are noted, so a part hidden for another reason stays hidden
    // when the tile returns.
    for (Node* part : node().children())
      if (part->activeSelf()) {
        culledParts_.push_back(part->ref());
        part->setActive(false);
      }
    return;
  }
  for (const Ref<Node>& part : culledParts_)
    if (Node* p = part.get()) p->setActive(true);
  culledParts_.clear();
}

void ColoringPageThumbnail::DeleteDrawing() {
  setActiveThumbnail(this);
  if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance())
    if (IGalleryPopups* p = catalogue->popups.get()) p->ShowDeleteDrawingFromGallery(true);
}

void ColoringPageThumbnail::DeleteCreatedMandala() {
  setActiveThumbnail(this);
  if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance())
    if (IGalleryPopups* p = catalogue->popups.get()) p->ShowDeleteCreatedMandala(true);
}

void ColoringPageThumbnail::ShareDrawing(IGallerySharePopup* popups) {
  setActiveThumbnail(this);
  if (popups != nullptr) popups->ShowShareFromGallery(true);
}

void CategoryThumbnail::OpenCategory() {
  if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance())
    catalogue->OpenCategory(categoryName);
}

}  // namespace cb
