#include "platform/io/photo_gallery.h"

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/render/texture.h"
#include "platform/text/translate.h"

namespace cb {

namespace {

// Handed out by reference so the setter writes into the same string the getter reads. No lock
// guards it: change it only while no other thread is saving.
std::string& overriddenFolder() {
  static std::string folder;
  return folder;
}

std::string home() {
  const char* h = std::getenv("HOME");
  return h != nullptr ? std::string(h) : std::string();
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs; "" when it is not set there.
std::string picturesFromUserDirs() {
  // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config. If the settings file cannot be
  // opened, the loop below ends at once and the answer is "".
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string base =
      config != nullptr && config[0] == '/' ? std::string(config) : home() + "/.config";
  std::ifstream in(base + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The key must start the line and a quote must end it; the size test makes sure that this is
    // not the key's own opening quote.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME/Bilder" with HOME=/home/u becomes "/home/u/Bilder". A value refused below does not
    // end the search, as a later line may still fit.
    if (value.rfind("$HOME", 0) == 0) value = home() + value.substr(5);
    // Only an absolute folder other than the home folder itself means pictures.
    if (!value.empty() && value[0] == '/' && value != home() && value != home() + "/") return value;
  }
  return {};
}

// A name that is one file name: no folder parts, nothing hidden.
bool plainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != ".." &&
         name.front() != '.';
}

}  // namespace

std::string PhotoGallery::PicturesFolder() {
  if (!overriddenFolder().empty()) return overriddenFolder();
  if (std::string fromSettings = picturesFromUserDirs(); !fromSettings.empty()) return fromSettings;
  return home() + "/Pictures";
}

void PhotoGallery::SetPicturesFolder(std::string_view folder) {
  overriddenFolder() = std::string(folder);
}

namespace {
// Writes `bytes` as album/stem + ext, or stem-2 + ext and so on when names are taken.
std::string saveUnique(std::span<const uint8_t> bytes, std::string_view album,
                       std::string_view fileName, std::string_view ext, std::string* savedPath) {
  // The length test comes before the subtraction, which would otherwise wrap around, and also
  // guarantees a stem of at least one character.
  if (!plainName(album) || !plainName(fileName) || fileName.size() <= ext.size() ||
      fileName.substr(fileName.size() - ext.size()) != ext)
    return "not a plain album and " + std::string(ext) + " file name";
  const std::string folder = PhotoGallery::PicturesFolder() + "/" + std::string(album);
  std::string error;
  if (!createDirectories(folder, &error)) return error;
  const std::string stem(fileName.substr(0, fileName.size() - ext.size()));
  // With cat.png and cat-2.png present, n = 3 saves cat-3.png. The last number tried is 9999.
  for (int n = 1; n < 10000; ++n) {
    std::string path = folder + "/" + stem;
    if (n > 1) {
      path += '-';
      path += std::to_string(n);
    }
    path += ext;
    bool taken = false;
    // The write itself reports a taken name, so no separate check can go stale in between. Only a
    // taken name moves on to the next number; another failure ends the search.
    if (writeNewFile(path, bytes, &error, &taken)) {
      if (savedPath != nullptr) *savedPath = path;
      log("PhotoGallery: saved " + path);
      return {};
    }
    if (!taken) return error;
  }
  return "every name for " + stem + " is taken";
}
}  // namespace

std::string PhotoGallery::SaveImage(const Texture& picture, std::string_view album,
                                    std::string_view fileName, std::string* savedPath) {
  // Checked before encoding so that a bad name costs no work. The extension is compared by case:
  // "cat.PNG" is refused.
  if (!plainName(album) || !plainName(fileName) || !fileName.ends_with(".png"))
    return "not a plain album and PNG file name";
  const std::vector<uint8_t> png = encodePng(picture);
  if (png.empty()) return "the picture could not be encoded";
  return saveUnique(png, album, fileName, ".png", savedPath);
}

std::string PhotoGallery::SaveDocument(std::span<const uint8_t> bytes, std::string_view album,
                                       std::string_view fileName, std::string* savedPath) {
  // The last dot counts: "page.v2.pdf" has the extension ".pdf", and its second copy becomes
  // "page.v2-2.pdf".
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "a document name needs an extension";
  return saveUnique(bytes, album, fileName, fileName.substr(dot), savedPath);
}

std::string PhotoGallery::FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string PhotoGallery::SavedText(std::string_view sentence, std::string_view path) {
  std::string folder = FolderOf(path);
  const std::string h = home();
  // Only the home folder itself, not one that merely starts with its name.
  if (h.size() > 1 && folder.rfind(h, 0) == 0 &&
      (folder.size() == h.size() || folder[h.size()] == '/'))
    folder.replace(0, h.size(), "~");
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return fill(sentence, {folder, name});
}

}  // namespace cb
