// The photo gallery on the desktop: pictures saved as PNG files into the user's pictures
// folder, in a folder named after the album. An export never replaces a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cb {

class Texture;

class PhotoGallery {
 public:
  // The user's pictures folder: XDG_PICTURES_DIR of the user's folder settings (the file
  // `xdg-user-dir` reads), else ~/Pictures; the one set for tests when there is one.
  static std::string PicturesFolder();
  // "" goes back to the user's folder.
  static void SetPicturesFolder(std::string_view folder);

  // Saves the picture as PNG under album/fileName (fileName ends in ".png"); when that name is
  // taken, "-2", "-3", ... go before ".png". "" on success, else what went wrong; `savedPath`
  // gets the file's path.
  static std::string SaveImage(const Texture& picture, std::string_view album,
                               std::string_view fileName, std::string* savedPath = nullptr);
  // The same for a document already made (a PDF): fileName ends in its extension, and a taken
  // name gets "-2", "-3", ... before it.
  static std::string SaveDocument(std::span<const uint8_t> bytes, std::string_view album,
                                  std::string_view fileName, std::string* savedPath = nullptr);

  // What a notice says of a file saved at `path`: the sentence with its folder for "{0}" (the
  // home folder written as "~") and its name for "{1}".
  static std::string SavedText(std::string_view sentence, std::string_view path);
  // The folder `path` lies in.
  static std::string FolderOf(std::string_view path);
};

}  // namespace cb
