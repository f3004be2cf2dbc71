#include "sharing/sharing.h"

#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/io/photo_gallery.h"
#include "platform/os/os_description.h"
#include "platform/text/translate.h"
#include "services/remote_settings.h"
#include "sharing/sharing_legacy.h"
#include "storage/save_load.h"
#include "storage/veltro_io.h"
#include "storage/zerori_path.h"

namespace cb {
namespace {

void notify(const std::string& text) {
  if (ISharePopups* p = Sharing::state().popups.get()) {
    p->ShowWait(false);
    p->ShowNotification(text);
  } else {
    logWarning("Sharing: " + text);
  }
}

std::string savingRoot() {
  const std::string& saving = ZeroriPath::SavingDataPath();
  return saving.empty() ? VeltroIO::AppRootDevicePath() : saving;
}

}  // namespace

Sharing::State& Sharing::state() {
  return World::currentState<State>();
}

void Sharing::Initialize() {
  state().packagenames[sharingMethods::Facebook] = "com.facebook.katana";
  state().packagenames[sharingMethods::Whatsapp] = "com.whatsapp";
  state().packagenames[sharingMethods::Twitter] = "com.twitter.android";
  state().packagenames[sharingMethods::Puzzle] = RemoteSettings::Settings().puzzle_package_name;
  log("Sharing: Android version: " + std::to_string(AndroidVersionCode()));
  state().isInitDone = true;
}

void Sharing::SetPuzzlePackage() {
  state().packagenames[sharingMethods::Puzzle] = RemoteSettings::Settings().puzzle_package_name;
}

int32_t Sharing::AndroidVersionCode() {
  return AndroidVersionCode(OsDescription::Get());
}

// Reads the two characters after "API-": "API-28" gives 2 * 10 + 8 = 28. With no marker, or fewer
// than two digits behind it, the answer is 0. That is below kFirstFileProviderLevel, so a texture
// share then takes the legacy path.
int32_t Sharing::AndroidVersionCode(std::string_view osDescription) {
  const size_t at = osDescription.find("API-");
  const std::string_view digits =
      at == std::string_view::npos ? std::string_view() : osDescription.substr(at + 4, 2);
  const bool number = digits.size() == 2 && digits[0] >= '0' && digits[0] <= '9' &&
                      digits[1] >= '0' && digits[1] <= '9';
  if (!number) {
    log("Sharing: AndroidVersionCode: no two-digit API level in '" + std::string(osDescription) +
        "'");
    return 0;
  }
  return (digits[0] - '0') * 10 + (digits[1] - '0');
}

bool Sharing::IsPackageInstalledOnAndroid(sharingMethods method) {
  if (method == sharingMethods::Email || method == sharingMethods::General) return true;
  if (!state().isInitDone) Initialize();
  const auto it = state().packagenames.find(method);
  return it != state().packagenames.end() && IntentService::HasLaunchIntent(it->second);
}

std::string Sharing::NewShareFileName(std::string_view extension) {
  State& s = state();
  if (s.fileNumber > 0)
    deleteFile(s.tempSharePath + "/my-artwork-" + std::to_string(s.fileNumber) + s.oldExtension);
  ++s.fileNumber;
  std::string ext(extension);
  if (ext.empty() || ext.front() != '.') ext.insert(ext.begin(), '.');
  s.oldExtension = ext;
  return "my-artwork-" + std::to_string(s.fileNumber) + ext;
}

void Sharing::ShareImageTextureOnAndroidWithMethod(const std::string& message,
                                                   const Texture& imageTexture,
                                                   sharingMethods method) {
  if (!state().isInitDone) Initialize();
  if (AndroidVersionCode() < kFirstFileProviderLevel) {
    SharingLegacy::ShareImageTextureOnAndroidWithMethod(message, imageTexture, method);
    return;
  }
  state().tempSharePath = cacheDirectory() + "/" + kTempShareFolder;
  const std::string fileName = NewShareFileName("jpg");
  std::string error;
  bool ok = createDirectories(state().tempSharePath, &error);
  if (ok) {
    const std::vector<uint8_t> jpeg = encodeJpeg(imageTexture, kDefaultJpegQuality);
    // Written whole under a temporary name and renamed: a failed write leaves no part behind.
    ok = !jpeg.empty() && writeFileAtomic(state().tempSharePath + "/" + fileName, jpeg, &error);
    if (jpeg.empty()) error = "the picture cannot be encoded";
  }
  if (ok)
    ok = ShareImageAndTextThroughFileProvider(fileName, cacheDirectory(), kTempShareFolder, message,
                                              method);
  if (!ok) {
    logWarning("Sharing: " + fileName + " was not shared" + (error.empty() ? "" : ": " + error));
    notify(kShareFailedText);
  }
}

void Sharing::ShareImageFileOnAndroidWithMethod(const std::string& message,
                                                const std::string& imageFileName,
                                                sharingMethods method) {
  log("Share: " + imageFileName);
  if (!state().isInitDone) Initialize();
  state().tempSharePath = cacheDirectory() + "/" + kTempShareFolder;
  const std::string fileName = NewShareFileName("jpg");
  log("Share: tempshare path: " + state().tempSharePath);
  if (!createDirectories(state().tempSharePath)) return;
  const std::string target = state().tempSharePath + "/" + fileName;
  deleteFile(target);
  std::string source = imageFileName;
  if (source.find(".raw") != std::string::npos) {
    const std::string jpegName = VeltroIO::RemoveExtensionFromFilePath(source) + ".jpg";
    log("RawImageFileName: " + source);
    log("Convert RAW to JPG: sharing: " + jpegName);
    if (!VeltroIO::ConvertRawToImageFormat(source, jpegName, VeltroIO::ImageEncoding::JPG, nullptr))
      return;
    source = jpegName;
  }
  std::string error;
  if (!copyFile(savingRoot() + "/" + source, target, &error)) {
    logWarning("Sharing: " + source + " cannot be copied: " + error);
    return;
  }
  // A copy that cannot be handed on stays silent, but a desktop program that is missing
  // must be said: the user would wait for a mail window otherwise.
  if (!ShareImageAndTextThroughFileProvider(fileName, cacheDirectory(), kTempShareFolder, message,
                                            method))
    notify(kShareFailedText);
}

bool Sharing::ShareImageAndTextThroughFileProvider(const std::string& fileName,
                                                   const std::string& basePathName,
                                                   const std::string& folderName,
                                                   const std::string& message,
                                                   sharingMethods method) {
  const std::string file = basePathName + "/" + folderName + "/" + fileName;
  const std::string uri =
      IntentService::UriForFile(state().applicationIdentifier + ".fileprovider", file);
  if (uri.empty()) {
    logWarning("Sharing: the file provider has no URI for " + file);
    return false;
  }
  return StartIntent(BuildIntent(uri, message, method, Intent::FLAG_GRANT_READ_URI_PERMISSION));
}

Intent Sharing::BuildIntent(const std::string& streamUri, const std::string& message,
                            sharingMethods method, int flags) {
  Intent intent;
  intent.action = Intent::ACTION_SEND;
  intent.type = method == sharingMethods::Email ? "message/rfc822" : "image/jpeg";
  intent.stream = streamUri;
  intent.text = message;
  intent.flags = flags;
  if (method == sharingMethods::Email || method == sharingMethods::General) {
    intent.chooserTitle = "Share";
  } else {
    const auto it = state().packagenames.find(method);
    intent.package = it != state().packagenames.end() ? it->second : std::string();
  }
  return intent;
}

bool Sharing::StartIntent(const Intent& intent) {
  switch (IntentService::Start(intent)) {
    case IntentService::Answer::Started:
      // No other app takes the desktop's focus away, so the wait ends here.
      if (ISharePopups* p = state().popups.get()) p->ShowWait(false);
      return true;
    case IntentService::Answer::ChooseTarget:
      state().pendingChoice = intent;
      if (ISharePopups* p = state().popups.get()) {
        p->ShowWait(false);
        p->ShowShareChooser(true);
      }
      return true;
    case IntentService::Answer::NotInstalled:
      logWarning("Sharing: " + intent.package + " is not installed");
      return false;
    case IntentService::Answer::Failed:
      break;
  }
  return false;
}

void Sharing::ChooseDesktopTarget(DesktopTarget target) {
  if (!state().pendingChoice) return;
  const Intent intent = *state().pendingChoice;
  state().pendingChoice.reset();
  if (ISharePopups* p = state().popups.get()) p->ShowShareChooser(false);
  if (target != DesktopTarget::SaveToPictures) {
    if (!IntentService::StartWith(intent, target)) notify(kShareFailedText);
    return;
  }
  const std::string file = IntentService::PathForUri(intent.stream);
  const auto bytes = readFile(file);
  const TexturePtr picture = bytes ? decodeImage(*bytes, TextureFormat::RGB24) : nullptr;
  std::string path;
  const std::string error =
      picture ? PhotoGallery::SaveImage(*picture, SaveLoad::kDisplayName,
                                        SaveLoad::GalleryFileName(systemNow()), &path)
              : std::string("the share picture cannot be read");
  if (!error.empty()) {
    logWarning("Sharing: the picture was not saved: " + error);
    notify(SaveLoad::kPictureNotSavedText);
    return;
  }
  if (ISharePopups* p = state().popups.get()) {
    p->ShowWait(false);
    p->ShowFileNotice(PhotoGallery::SavedText(tr("Your picture is saved in {0} as {1}"), path),
                      PhotoGallery::FolderOf(path));
  }
}

void Sharing::ResetForNewRun() {
  state().packagenames.clear();
  state().tempSharePath.clear();
  state().fileNumber = 0;
  state().oldExtension.clear();
  state().isInitDone = false;
  state().pendingChoice.reset();
}

}  // namespace cb
