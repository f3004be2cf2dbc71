// The share button on a gallery tile. Copied with the tile, it takes the name "share:" and
// the drawing's name when the tile is made, so scripts reach each one, and opens the share
// choices for its tile.
#pragma once

#include "platform/core/interface_ref.h"
#include "platform/core/node.h"
#include "storage/i_gallery_share_popup.h"

namespace cb {

class GalleryShareButton : public Component {
 public:
  GalleryShareButton() = default;
  GalleryShareButton(const GalleryShareButton&) = default;

  static constexpr const char* kNamePrefix = "share:";
  InterfaceRef<IGallerySharePopup> popups;

  void start() override;
  void onClick();

 private:
  bool bound_ = false;
};

}  // namespace cb
