// The files of "My pages": a page's line art and its thumbnail in the folder "myPages", stored
// when a picture is taken in, listed for the page chooser, and removed from it on delete.
#pragma once

#include <string>
#include <vector>

#include "platform/render/render.h"

namespace cb {

class MyPagesStore {
 public:
  // Writes the line art (an Alpha8 page) as "myPages/NAME.png" and its thumbnail as
  // "myPages/NAME_thumb.png", NAME made from the picture's file name (with "-2", "-3" ... when
  // taken). Answers the page's name, "myPages/NAME"; empty, and nothing left behind, when a
  // file cannot be written.
  static std::string Store(const Texture& lineArt, const std::string& pictureFile);
  // The stored pages, newest first.
  static std::vector<std::string> Names();
  // The page's tile picture; nothing when it cannot be read.
  static SpritePtr Thumbnail(const std::string& page);
  // The page leaves the chooser: its thumbnail goes, and its line art too unless drawings
  // coloured on it still need it to reopen.
  static void Remove(const std::string& page);
  // After a drawing on a page is deleted: the line art of a page already removed from the
  // chooser goes with its last drawing.
  static void DrawingDeleted(const std::string& drawing);
  // The drawings saved on the page, by name.
  static std::vector<std::string> DrawingsOf(const std::string& page);

  static constexpr int kThumbnailSide = 400;
};

}  // namespace cb
