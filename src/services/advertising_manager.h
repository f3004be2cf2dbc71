// Banner and full-screen adverts. Not built yet: no banner is shown (height 0), and a canvas
// size change has no banner to move.
#pragma once

#include "drawing/i_advertising_banner.h"
#include "platform/core/singleton.h"

namespace cb {

class AdvertisingManager : public Singleton<AdvertisingManager>, public IAdvertisingBanner {
 public:
  AdvertisingManager() = default;
  AdvertisingManager(const AdvertisingManager&) = default;

  float BannerHeightPermille() const override { return 0; }
  void canvasSizeChanged(int canvasHeight) override;
};

}  // namespace cb
