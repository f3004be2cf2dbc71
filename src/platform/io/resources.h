// The app's read-only resources below an asset root.
//
// A lookup path such as "LineTextures/Thickline" names a file without its extension; letter
// case is ignored in every component, so "linetextures/thickline" finds
// "LineTextures/thickline.png". A path may also carry the extension. When several files share
// a name, pictures prefer ".png"/".jpg" and raw data prefers ".bytes"/".txt"/".json".
//
// A missing resource answers nothing; an undecodable picture logs one line and answers nothing.
// Textures are shared while anyone holds them: change a copy, not the texture you got.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render.h"
#include "platform/render/texture.h"

namespace cb {

class Resources {
 public:
  // Root: <folder of the running program>/../assets or, installed,
  // <folder>/../share/coloring-book/assets when that exists, else the build's asset folder.
  Resources();
  explicit Resources(std::string root);

  const std::string& root() const { return root_; }
  void setRoot(std::string dir);  // for --assets DIR
  // Forgets the folder index, for files added or removed while running.
  void refresh();

  bool exists(std::string_view path);
  std::optional<std::vector<uint8_t>> bytes(std::string_view path);
  TexturePtr texture(std::string_view path, TextureFormat format = TextureFormat::RGBA32);
  // The picture, or one white pixel when it is missing: drawn tinted, it shows the tint.
  TexturePtr textureOrWhite(std::string_view path);
  // A sprite over the whole picture, named by the file's stem.
  SpritePtr sprite(std::string_view path, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 1);
  // The pictures directly in a folder, as sprites named by file stem, in name order; a path
  // naming one picture gives that one. Empty when there is nothing.
  std::vector<SpritePtr> sheet(std::string_view path, Vec2 pivot = {0.5f, 0.5f},
                               float pixelsPerUnit = 1);
  // Stems of the files directly in a folder, in name order (empty when missing).
  std::vector<std::string> list(std::string_view folder);
  // The full file path a lookup finds, if any.
  std::optional<std::string> resolve(std::string_view path);

  // The neutral answer callers use when a picture is missing: a fresh, unfilled 1 × 1 texture.
  static TexturePtr texture1x1(TextureFormat format = TextureFormat::RGBA32);

 private:
  enum class Want { Picture, Data };
  struct File {
    std::string name;  // as on disk
    std::string rel;   // path below the root, as on disk
  };
  struct Folder {
    std::vector<File> files;                    // sorted by name
    std::map<std::string, size_t> byLower;      // lower-case full name -> index in files
    std::multimap<std::string, size_t> byStem;  // lower-case stem -> index in files
  };
  void buildIndexLocked();
  const Folder* folderLocked(std::string_view lowerFolder);
  std::optional<std::string> resolveLocked(std::string_view path, Want want);
  TexturePtr loadTextureLocked(const std::string& relPath, TextureFormat format);

  std::string root_;
  std::mutex lock_;
  bool indexed_ = false;
  std::map<std::string, Folder> folders_;  // lower-case relative folder path -> folder
  std::map<std::pair<std::string, TextureFormat>, std::weak_ptr<Texture>> textures_;
  size_t liveAfterPrune_ = 0;
};

// The app's resources.
Resources& resources();

}  // namespace cb
