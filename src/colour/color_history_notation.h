// The stored notation of a drawing's colour history: colours newest first, each as eight
// upper-case hexadecimal digits (red, green, blue, alpha bytes), joined by ",".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace cb {

class ColorHistoryNotation {
 public:
  // The preference key of a drawing's history.
  static std::string Key(const std::string& coloringPageName) {
    return coloringPageName + "-colorhystory";
  }
  // "FF0000FF" for opaque red.
  static std::string Encode(Color c);
  static std::string Encode(const std::vector<Color>& newestFirst);
  // The entries in stored order (newest first). Empty entries are dropped; an entry that is
  // not eight hexadecimal digits is skipped with a log line, the rest still load.
  static std::vector<Color> Decode(std::string_view stored);
};

}  // namespace cb
