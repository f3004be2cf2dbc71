#include "storage/coloring_page_thumbnail.h"

#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "storage/init_coloringpage_index.h"

namespace cb {

void ColoringPageThumbnail::ShowClick() {
  if (Image* bg = background.get()) bg->setColor(ClickedBackColor);
}

void ColoringPageThumbnail::ResetClick() {
  if (Image* bg = background.get()) bg->setColor(InactiveBackColor);
}

void ColoringPageThumbnail::OnClick() {
  if (Coloring* c = Coloring::Instance()) c->loadKleurplaatFromImage(this);
}

void CategoryThumbnail::OpenCategory() {
  if (InitColoringpageIndex* catalogue = InitColoringpageIndex::instance())
    catalogue->OpenCategory(categoryName);
}

}  // namespace cb
