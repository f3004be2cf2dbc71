/*
 * Keeps the user's pages as files in one folder, where the files present are the only record. A
 * page is listed while it has both its line art and a thumbnail; line art without a thumbnail
 * belongs to a removed page that still has drawings. Storing writes the pair, removing takes the
 * thumbnail at once, and the line art goes then or with the last drawing made on it.
 */
#include "storage/my_pages_store.h"

#include <algorithm>
#include <utility>

#include "page/coloring.h"
#include "page/line_art_converter.h"
#include "page/my_pages.h"
#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "storage/save_load.h"
#include "storage/veltro_io.h"

namespace cb {

// Returns the new page's name with its prefix, or an empty string when the folder or either file
// cannot be written.
std::string MyPagesStore::Store(const Texture& lineArt, const std::string& pictureFile) {
  const std::string bare = MyPages::BareNameFromFile(pictureFile);
  if (!VeltroIO::DirectoryExists(MyPages::kFolder) &&
      !VeltroIO::CreateDirectory(MyPages::kFolder)) {
    logError("MyPages: the folder " + std::string(MyPages::kFolder) + " cannot be made");
    return {};
  }
  std::string page = MyPages::kPrefix + bare;
  // Either file makes a name taken, so line art kept for a removed page's drawings is not
  // overwritten. With "cat" in use the next tries are "cat-2", then "cat-3".
  for (int n = 2;
       VeltroIO::Exists(MyPages::PictureFile(page)) || VeltroIO::Exists(page + "_thumb.png"); ++n)
    page = MyPages::kPrefix + bare + "-" + std::to_string(n);

  // The thumbnail: the lines in black on white, small enough for a tile.
  TexturePtr shown = LineArtConverter::Preview(lineArt);
  // Capped at 1, so small art is not enlarged; art twice as long as the thumbnail side gets 0.5. A
  // very thin picture still keeps one pixel: 5 wide at 0.1 truncates to 0 and becomes 1.
  const float fit =
      std::min(1.0f, static_cast<float>(kThumbnailSide) /
                         static_cast<float>(std::max(lineArt.width(), lineArt.height())));
  const int tw = std::max(1, static_cast<int>(static_cast<float>(lineArt.width()) * fit));
  const int th = std::max(1, static_cast<int>(static_cast<float>(lineArt.height()) * fit));
  // Both pictures are encoded before either is written, so a failed encoding leaves nothing on
  // disk.
  const std::vector<uint8_t> art = encodePng(lineArt);
  const std::vector<uint8_t> thumb = encodePng(shown->scaled(tw, th));
  if (art.empty() || thumb.empty() || !VeltroIO::WriteBytes(MyPages::PictureFile(page), art) ||
      !VeltroIO::WriteBytes(page + "_thumb.png", thumb)) {
    // The loop above found both names free, so this clears only what this call wrote.
    for (const std::string& f : {MyPages::PictureFile(page), page + "_thumb.png"})
      if (VeltroIO::Exists(f)) VeltroIO::Delete(f);
    logError("MyPages: the page " + page + " could not be stored");
    return {};
  }
  log("MyPages: stored " + page + " (" + std::to_string(lineArt.width()) + " x " +
      std::to_string(lineArt.height()) + ")");
  return page;
}

std::vector<std::string> MyPagesStore::Names() {
  if (!VeltroIO::DirectoryExists(MyPages::kFolder)) return {};
  std::vector<std::pair<FileTime, std::string>> found;
  if (auto files = VeltroIO::GetFileList(MyPages::kFolder, "*_thumb.*")) {
    for (const std::string& f : *files) {
      const std::string page = MyPages::kPrefix + f.substr(0, f.rfind("_thumb."));
      // A page is there when its line art is.
      if (!VeltroIO::Exists(MyPages::PictureFile(page))) continue;
      found.emplace_back(VeltroIO::GetLastWriteTime(MyPages::kPrefix + f), page);
    }
  }
  // Newest first; equal times fall back to the name, descending, to keep the order fixed.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::string> names;
  // A page with both a png and a jpg thumbnail was found twice; its newer entry stays.
  for (auto& [time, name] : found)
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  return names;
}

SpritePtr MyPagesStore::Thumbnail(const std::string& page) {
  SpritePtr sprite = SaveLoad::LoadSavedColoringThumbnail(page, "_thumb");
  if (sprite && sprite->texture) sprite->texture->setFilterMode(FilterMode::Bilinear);
  return sprite;
}

std::vector<std::string> MyPagesStore::DrawingsOf(const std::string& page) {
  std::vector<std::string> drawings;
  if (!MyPages::IsMyPage(page) || !VeltroIO::DirectoryExists(MyPages::kFolder)) return drawings;
  if (auto files = VeltroIO::GetFileList(MyPages::kFolder, "*_total.*")) {
    for (const std::string& f : *files) {
      // "_total.png" is 10 characters, as with jpg and raw: "cat_total.png" gives "cat", and a
      // file with nothing before the suffix is skipped.
      if (f.size() <= 10) continue;
      const std::string drawing = MyPages::kPrefix + f.substr(0, f.size() - 10);
      if (drawing != page && Coloring::removeTimestampFromFilename(drawing) == page)
        drawings.push_back(drawing);
    }
  }
  return drawings;
}

void MyPagesStore::Remove(const std::string& page) {
  if (!MyPages::IsMyPage(page)) return;
  for (const char* suffix : {"_thumb.png", "_thumb.jpg"})
    if (VeltroIO::Exists(page + suffix)) VeltroIO::Delete(page + suffix);
  const bool kept = !DrawingsOf(page).empty();
  if (!kept && VeltroIO::Exists(MyPages::PictureFile(page)))
    VeltroIO::Delete(MyPages::PictureFile(page));
  log("MyPages: removed " + page + (kept ? "; its line art stays for its drawings" : ""));
}

}  // namespace cb

namespace cb {

// Call it after the drawing's own files are gone, since a remaining "_total" file still counts as
// a drawing and keeps the line art.
void MyPagesStore::DrawingDeleted(const std::string& drawing) {
  if (!MyPages::IsMyPage(drawing)) return;
  const std::string page = Coloring::removeTimestampFromFilename(drawing);
  if (page == drawing || !MyPages::IsMyPage(page)) return;
  // A thumbnail means the page itself was not removed, so its line art must stay.
  for (const char* suffix : {"_thumb.png", "_thumb.jpg"})
    if (VeltroIO::Exists(page + suffix)) return;
  if (!DrawingsOf(page).empty() || !VeltroIO::Exists(MyPages::PictureFile(page))) return;
  VeltroIO::Delete(MyPages::PictureFile(page));
  log("MyPages: the line art of " + page + " went with its last drawing");
}

}  // namespace cb
