// Plain save records of one placed stamp and one placed text, as the record files hold them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cb {

struct StampSaveRecord {
  float posX = 0, posY = 0, width = 0, height = 0;
  // Absent in files of older versions; flips are 1 or -1.
  std::optional<float> rotZ, flipX, flipY;
  std::string spriteName;
  int32_t sortingOrder = 0;

  bool operator==(const StampSaveRecord&) const = default;
};

struct TextSaveRecord {
  float posX = 0, posY = 0, width = 0, height = 0, rotZ = 0;
  std::string color;  // "r/g/b/a"
  std::string font, fontStyle, text;
  bool isNonLatin = false;
  int32_t sortingOrder = 0;

  bool operator==(const TextSaveRecord&) const = default;
};

}  // namespace cb
