/*
 * Sends a picture from the canvas or the gallery to the puzzle app, or offers the download when
 * the app is missing. In that case a flag records where the picture came from, and
 * GoToPuzzleAppDownloadPage records the trip to the store. The next focus gain reads these flags,
 * sends the picture if the app is now installed, and clears them.
 */
#include "sharing/puzzle.h"

#include "objects/stamp_manager.h"
#include "objects/text_manager.h"
#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "services/remote_settings.h"
#include "sharing/sharing.h"
#include "sharing/social_manager.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/save_load.h"

namespace cb {

Puzzle* Puzzle::instance() {
  return cachedInstance<Puzzle>();
}

void Puzzle::puzzleFromCanvas() {
  if (StampManager* stamps = StampManager::Instance()) stamps->DeactivateStampEditMode(false);
  if (TextManager* texts = TextManager::Instance()) texts->DeactivateTextEditMode(false);
  log("Puzzle: Location: Canvas");
  if (Sharing::IsPackageInstalledOnAndroid(sharingMethods::Puzzle)) {
    log("Puzzle: Installed: Yes");
    if (SaveLoad* store = SaveLoad::Instance()) store->ShareOnNextFrame("puzzle");
    return;
  }
  log("Puzzle: Installed: No");
  if (ISharePopups* p = popups.get()) p->ShowPuzzleAskDownload(true);
  busyWithPuzzleFromCanvas = true;
}

void Puzzle::puzzleFromGallery(ColoringPageThumbnail* thumb) {
  if (thumb == nullptr) return;
  log("Puzzle: Location: Gallery");
  if (Sharing::IsPackageInstalledOnAndroid(sharingMethods::Puzzle)) {
    log("Puzzle: Installed: Yes");
    shareFromGallery(*thumb);
    return;
  }
  log("Puzzle: Installed: No");
  // Kept as a Ref because the thumbnail may be gone when the user returns; onApplicationFocus
  // checks it before sharing.
  thumbNailForPuzzle = thumb->ref<ColoringPageThumbnail>();
  if (ISharePopups* p = popups.get()) p->ShowPuzzleAskDownload(true);
  busyWithSharingFromGallery = true;
}

void Puzzle::shareFromGallery(const ColoringPageThumbnail& thumb) {
  const std::string file = SocialManager::GalleryShareFile(thumb.pageName);
  if (file.empty()) return;
  Sharing::ShareImageFileOnAndroidWithMethod("Puzzle", file, sharingMethods::Puzzle);
}

void Puzzle::GoToPuzzleAppDownloadPage() {
  // Without this flag, the return to the app would not count as coming from the store and nothing
  // would be sent.
  directedToPlayStore = true;
  if (ISharePopups* p = popups.get()) {
    p->ShowPuzzleAskDownload(false);
    p->OpenStorePage(RemoteSettings::Settings().puzzle_package_name);
  }
}

void Puzzle::onApplicationFocus(bool focused) {
  if (!focused) return;
  // The store may have changed the package since the start.
  Sharing::SetPuzzlePackage();
  // The package is looked up only after a trip to the store, so a focus gain while the offer is
  // merely open sends nothing.
  const bool installed =
      directedToPlayStore && Sharing::IsPackageInstalledOnAndroid(sharingMethods::Puzzle);
  if (busyWithPuzzleFromCanvas && installed) {
    log("Puzzle: Result: InstalledPuzzleSent");
    if (SaveLoad* store = SaveLoad::Instance()) store->ShareOnNextFrame("puzzle");
  } else if (busyWithSharingFromGallery && installed) {
    log("Puzzle: Result: InstalledPuzzleSent");
    if (const ColoringPageThumbnail* thumb = thumbNailForPuzzle.get()) shareFromGallery(*thumb);
  } else if (directedToPlayStore) {
    log("Puzzle: Result: NotInstalled");
  }
  // Cleared on every focus gain, whatever the result, so one request is sent at most once.
  busyWithPuzzleFromCanvas = busyWithSharingFromGallery = directedToPlayStore = false;
}

}  // namespace cb
