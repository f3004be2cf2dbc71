// The user's own pictures made pages: they lie in the data directory's folder "myPages", each
// as the PNG of its line art (lines in the alpha of white, as the shipped pages) beside a
// thumbnail, and are named "myPages/" + a name made from the picture's file name. Drawings
// coloured on one are named after it and a timestamp, as on a shipped page, and lie beside it.
#pragma once

#include <string>
#include <string_view>

namespace cb {

class MyPages {
 public:
  static constexpr const char* kFolder = "myPages";
  static constexpr const char* kPrefix = "myPages/";

  // A page (or a drawing's page, its timestamp stripped) of the user's.
  static bool IsMyPage(std::string_view name);
  // The page's line art, below the data directory.
  static std::string PictureFile(const std::string& page) { return page + ".png"; }

  // A bare page name from a picture's path: the file's name without its extension, in lower
  // case, every run of other characters than ASCII letters and digits one '-', at most 40
  // characters; "picture" when nothing is left. It holds no '_', so a timestamp appended to it
  // is the only one the page loader finds.
  static std::string BareNameFromFile(std::string_view path);
};

}  // namespace cb
