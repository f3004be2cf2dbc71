// The advertising banner: its height decides the lowest band of the canvas layout.
#pragma once

#include "drawing/i_canvas_size_listener.h"

namespace cb {

class IAdvertisingBanner : public ICanvasSizeListener {
 public:
  // In thousandths of the screen height; 0 without a banner.
  virtual float BannerHeightPermille() const = 0;
};

}  // namespace cb
