// What the drawing store asks of the advertising: whether an advert, or a place the app itself
// sent the user to (the share sheet, the photo gallery), has the screen. Going to the background
// then is not the user leaving.
#pragma once

namespace cb {

class IAdvertState {
 public:
  virtual ~IAdvertState() = default;
  virtual bool IsShowAds() const = 0;
  virtual void IsShowAds(bool shown) = 0;
};

}  // namespace cb
