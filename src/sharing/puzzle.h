// The hand-off to the makers' puzzle app: the picture goes there when it is installed; else the
// user is offered its store page, and coming back with it installed sends the picture at once.
#pragma once

#include "platform/core/interface_ref.h"
#include "platform/core/node.h"
#include "sharing/i_share_popups.h"

namespace cb {

class ColoringPageThumbnail;

class Puzzle : public Component {
 public:
  Puzzle() = default;
  Puzzle(const Puzzle&) = default;

  static Puzzle* instance();

  bool busyWithPuzzleFromCanvas = false;
  bool busyWithSharingFromGallery = false;
  bool directedToPlayStore = false;
  Ref<ColoringPageThumbnail> thumbNailForPuzzle;
  InterfaceRef<ISharePopups> popups;

  void puzzleFromCanvas();
  void puzzleFromGallery(ColoringPageThumbnail* thumb);
  void GoToPuzzleAppDownloadPage();
  void onApplicationFocus(bool focused) override;

 private:
  void shareFromGallery(const ColoringPageThumbnail& thumb);
};

}  // namespace cb
