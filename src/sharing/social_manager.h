// The share buttons' dispatcher for drawings of the gallery, and what the drawing store's canvas
// share hands on: the intent layer with the share message (the language's sentence followed by
// the store identifier).
#pragma once

#include <string>

#include "platform/core/interface_ref.h"
#include "platform/core/node.h"
#include "sharing/i_share_popups.h"
#include "storage/i_artwork_sharing.h"

namespace cb {

class SocialManager : public Component, public IArtworkSharing {
 public:
  SocialManager() = default;
  SocialManager(const SocialManager&) = default;

  static constexpr const char* kFacebookInstalledKey = "FBInstalled";

  static SocialManager* instance();

  bool facebookInstalled = false;
  // The language's share sentence and the app's store identifier, set with the screens.
  std::string shareSentence;
  std::string storeIdentifier;
  InterfaceRef<ISharePopups> popups;

  // The gallery share popup's buttons, for the active tile: "all", "face", "mail", "twit",
  // "whatsapp".
  void ShareImageFromGallery(const std::string& mode);
  // The drawing's stored share picture (raw, JPEG or PNG form), "" when it has none.
  static std::string GalleryShareFile(const std::string& drawingName);

  void ShareImageTextureOnAndroidWithMethod(const std::string& message, const Texture& imageTexture,
                                            sharingMethods method) override;
  void ShareWithShareSheet(const Texture& picture, const std::string& fileName,
                           const std::string& message, const std::string& subject) override;
  std::string ShareMessage() const override { return shareSentence + storeIdentifier; }
  std::string StoreIdentifier() const override { return storeIdentifier; }

  void awake() override;
  void start() override;
};

}  // namespace cb
