// What the page loader asks of the page catalogue: the pages a mystery page is drawn from.
#pragma once

#include <vector>

#include "platform/render/render.h"

namespace cb {

class IColoringPageCatalogue {
 public:
  virtual ~IColoringPageCatalogue() = default;
  // The catalogue's page sprites, each named after its page; an entry may be empty.
  virtual std::vector<SpritePtr> ColoringPageSprites() = 0;
};

}  // namespace cb
