// Banner and full-screen adverts. Not built yet: no banner is shown (height 0), and a canvas
// size change has no banner to move. `isShowAds` is true while an advert is on screen or the
// app itself has sent the user elsewhere (the share sheet, the photo gallery).
#pragma once

#include "drawing/i_advertising_banner.h"
#include "platform/core/singleton.h"
#include "storage/i_advert_state.h"

namespace cb {

class AdvertisingManager : public Singleton<AdvertisingManager>,
                           public IAdvertisingBanner,
                           public IAdvertState {
 public:
  AdvertisingManager() = default;
  AdvertisingManager(const AdvertisingManager&) = default;

  bool isShowAds = false;
  bool IsShowAds() const override { return isShowAds; }
  void IsShowAds(bool shown) override { isShowAds = shown; }

  float BannerHeightPermille() const override { return 0; }
  void canvasSizeChanged(int canvasHeight) override;
};

}  // namespace cb
