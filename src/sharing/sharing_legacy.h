// Sharing on devices before intent level 19: the picture goes to "tempshare/ShareImage.jpg"
// below the external folder and is passed by its file:// URI, which needs the permission to
// write there first.
#pragma once

#include <string>

#include "platform/render/texture.h"
#include "storage/i_artwork_sharing.h"

#include "platform/text/translate.h"

namespace cb {

class SharingLegacy {
 public:
  static constexpr const char* kShareFileName = "ShareImage.jpg";
  static constexpr const char* kPermissionNeededText =
      N_("Sharing failed.\n\nFor sharing your artwork we need permission to access your "
         "files.");

  static void ShareImageTextureOnAndroidWithMethod(const std::string& message,
                                                   const Texture& imageTexture,
                                                   sharingMethods method);
  // The permission's answer.
  static void OnPermission(bool granted);
};

}  // namespace cb
