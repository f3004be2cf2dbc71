// The share intents: the picture is written as a JPEG into "tempshare" below the cache
// (one file left per run) and handed to the platform's intent service through the file
// provider's content URI, with the share message as its text. Devices before intent level 19
// take the old path (SharingLegacy). On the desktop a chooser intent for a picture opens the
// app's own chooser, whose choice comes back here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/interface_ref.h"
#include "platform/os/intent_service.h"
#include "platform/text/translate.h"
#include "sharing/i_share_popups.h"
#include "storage/i_artwork_sharing.h"

namespace cb {

class Texture;

class Sharing {
 public:
  static constexpr const char* kShareFailedText = N_("Sharing your artwork failed. ");
  static constexpr const char* kTempShareFolder = "tempshare";
  static constexpr int kDefaultJpegQuality = 75;
  static constexpr int kFirstFileProviderLevel = 19;

  // What sharing keeps between calls, one set per world (each run starts afresh).
  struct State {
    std::map<sharingMethods, std::string> packagenames;
    std::string tempSharePath;
    int32_t fileNumber = 0;
    std::string oldExtension;
    bool isInitDone = false;
    // The app's application identifier (its store identifier): the file provider's authority
    // is this + ".fileprovider".
    std::string applicationIdentifier;
    InterfaceRef<ISharePopups> popups;
    // The intent the desktop's chooser asks about.
    std::optional<Intent> pendingChoice;
  };
  static State& state();

  static void Initialize();
  static void SetPuzzlePackage();
  static const std::map<sharingMethods, std::string>& Packagenames() {
    return state().packagenames;
  }
  // The intent level of the device: the two characters after "API-" of its description, 0 when
  // they are no number.
  static int32_t AndroidVersionCode();
  static int32_t AndroidVersionCode(std::string_view osDescription);
  static bool IsPackageInstalledOnAndroid(sharingMethods method);

  static void ShareImageTextureOnAndroidWithMethod(const std::string& message,
                                                   const Texture& imageTexture,
                                                   sharingMethods method);
  // `imageFileName` is relative to the data root; a ".raw" file is turned into a JPEG beside
  // it first.
  static void ShareImageFileOnAndroidWithMethod(const std::string& message,
                                                const std::string& imageFileName,
                                                sharingMethods method);
  // Builds the intent for basePathName/folderName/fileName and starts it; false when the intent
  // cannot be made or started.
  static bool ShareImageAndTextThroughFileProvider(const std::string& fileName,
                                                   const std::string& basePathName,
                                                   const std::string& folderName,
                                                   const std::string& message,
                                                   sharingMethods method);
  // The intent of a share: ACTION_SEND with the stream and text extras, through a chooser
  // titled "Share" for Email and General, else for the method's package alone.
  static Intent BuildIntent(const std::string& streamUri, const std::string& message,
                            sharingMethods method, int flags);
  // Hands the intent to the platform; false when that fails. A chooser the desktop leaves to
  // the app opens the app's chooser.
  static bool StartIntent(const Intent& intent);
  // The next share file's name for `extension`: the previous file of this run is deleted first.
  static std::string NewShareFileName(std::string_view extension);

  // The user's choice in the desktop's chooser, for the picture of the pending intent.
  static void ChooseDesktopTarget(DesktopTarget target);

  // A new run: the counter starts again and nothing is initialised.
  static void ResetForNewRun();
};

}  // namespace cb
