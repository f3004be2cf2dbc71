#include "sharing/sharing_legacy.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "sharing/permission_manager.h"
#include "sharing/sharing.h"
#include "storage/zerori_path.h"

namespace cb {
namespace {

// What waits for the permission in this world; the texture is a copy, the caller's may change
// meanwhile.
struct PendingShare {
  std::string message;
  TexturePtr texture;
  sharingMethods method = sharingMethods::General;
};

PendingShare& pending() {
  return World::currentState<PendingShare>();
}

void notify(const std::string& text) {
  if (ISharePopups* p = Sharing::state().popups.get()) {
    p->ShowWait(false);
    p->ShowNotification(text);
  }
}

}  // namespace

void SharingLegacy::ShareImageTextureOnAndroidWithMethod(const std::string& message,
                                                         const Texture& imageTexture,
                                                         sharingMethods method) {
  PendingShare& share = pending();
  share.message = message;
  share.texture = std::make_shared<Texture>(imageTexture);
  share.method = method;
  if (PermissionManager* manager = PermissionManager::Instance()) {
    manager->PermissionRequestCallback = [](bool granted) { OnPermission(granted); };
    manager->GrantPermission(PermissionManager::AndroidPermission::WRITE_EXTERNAL_STORAGE);
  }
}

void SharingLegacy::OnPermission(bool granted) {
  PendingShare& share = pending();
  const TexturePtr picture = std::move(share.texture);
  share.texture.reset();
  if (!granted) {
    notify(kPermissionNeededText);
    return;
  }
  const std::string folder = ZeroriPath::ExternalPath() + "/" + Sharing::kTempShareFolder;
  const std::string file = folder + "/" + kShareFileName;
  std::string error;
  bool ok = picture != nullptr && createDirectories(folder, &error);
  if (ok) {
    const std::vector<uint8_t> jpeg = encodeJpeg(*picture, Sharing::kDefaultJpegQuality);
    ok = !jpeg.empty() && writeFileAtomic(file, jpeg, &error);
  }
  // The old devices read the file itself: no provider, no permission flags.
  ok = ok &&
       Sharing::StartIntent(Sharing::BuildIntent("file://" + file, share.message, share.method, 0));
  if (!ok) {
    logWarning("SharingLegacy: " + file + " was not shared" + (error.empty() ? "" : ": " + error));
    notify(Sharing::kShareFailedText);
  }
}

}  // namespace cb
