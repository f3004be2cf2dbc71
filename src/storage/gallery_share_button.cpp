/*
 * Ties a gallery tile's share button to the tile above it: start() names the button and hooks its
 * click, and the click is passed on to that tile's share choices.
 */
#include "storage/gallery_share_button.h"

#include "platform/ui/button.h"
#include "storage/coloring_page_thumbnail.h"

namespace cb {
namespace {

ColoringPageThumbnail* tileOf(const Node& button) {
  Node* parent = button.parent();
  return parent != nullptr ? parent->getComponent<ColoringPageThumbnail>() : nullptr;
}

}  // namespace

void GalleryShareButton::start() {
  // The template itself has no tile and stays as it is.
  ColoringPageThumbnail* tile = tileOf(node());
  // A second start() must not add a second click listener.
  if (tile == nullptr || bound_) return;
  bound_ = true;
  node().setName(kNamePrefix + tile->pageName);
  if (auto* button = node().getComponent<Button>())
    button->onClick.add([self = ref<GalleryShareButton>()] {
      if (GalleryShareButton* b = self.get()) b->onClick();
    });
}

void GalleryShareButton::onClick() {
  if (ColoringPageThumbnail* tile = tileOf(node())) tile->ShareDrawing(popups.get());
}

}  // namespace cb
