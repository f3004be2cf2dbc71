#include "sharing/social_manager.h"

#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "platform/io/preferences.h"
#include "sharing/sharing.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/veltro_io.h"

namespace cb {

SocialManager* SocialManager::instance() {
  return cachedInstance<SocialManager>();
}

void SocialManager::awake() {
  facebookInstalled = preferences().getInt(kFacebookInstalledKey, 0) == 1;
}

void SocialManager::start() {
  Sharing::state().applicationIdentifier = storeIdentifier;
  Sharing::state().popups = popups;
  Sharing::Initialize();
  if (ISharePopups* p = popups.get()) p->RemoveAppSharePromotion();
}

std::string SocialManager::GalleryShareFile(const std::string& drawingName) {
  // A drawing named "cat" is looked up as "cat_share"; no valid file gives the empty string that
  // stops the share below.
  return VeltroIO::GetValidatedExistingImageFileName(drawingName + "_share",
                                                     VeltroIO::ImageEncoding::Any)
      .value_or(std::string());
}

void SocialManager::ShareImageFromGallery(const std::string& mode) {
  log("SocialManager: ShareMethode: " + mode);
  const ColoringPageThumbnail* tile = ColoringPageThumbnail::activeThumbnail();
  const std::string file = tile != nullptr ? GalleryShareFile(tile->pageName) : std::string();
  log("ShareImageFromGallery: " + file);
  if (mode.empty() || file.empty()) return;
  // Left unset on purpose: an unknown word returns before the value is read.
  sharingMethods method;
  if (mode == "all")
    method = sharingMethods::General;
  else if (mode == "face")
    method = sharingMethods::Facebook;
  else if (mode == "mail")
    method = sharingMethods::Email;
  else if (mode == "twit")
    method = sharingMethods::Twitter;
  else if (mode == "whatsapp")
    method = sharingMethods::Whatsapp;
  else
    return;
  Sharing::ShareImageFileOnAndroidWithMethod(ShareMessage(), file, method);
}

void SocialManager::ShareImageTextureOnAndroidWithMethod(const std::string& message,
                                                         const Texture& imageTexture,
                                                         sharingMethods method) {
  Sharing::ShareImageTextureOnAndroidWithMethod(message, imageTexture, method);
}

void SocialManager::ShareWithShareSheet(const Texture& picture, const std::string& /*fileName*/,
                                        const std::string& message,
                                        const std::string& /*subject*/) {
  // The desktop's share sheet is the app's own chooser.
  Sharing::ShareImageTextureOnAndroidWithMethod(message, picture, sharingMethods::General);
}

}  // namespace cb
