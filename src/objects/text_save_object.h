// The save record of one placed text, its colour text, and the style's text form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/formats/save_records.h"

namespace cb {

struct TextSaveObject : TextSaveRecord {
  TextSaveObject() = default;
  TextSaveObject(float pPosX, float pPosY, float pWidth, float pHeight, float pRotZ, Color pColor,
                 std::string pFont, std::string pFontStyle, std::string pText, bool pIsNonLatin,
                 int32_t pSortingOrder);
  explicit TextSaveObject(const TextSaveRecord& record) : TextSaveRecord(record) {}

  // Every number is finite (a damaged file may hold NaN or infinities).
  bool IsWellFormed() const;
  // The same record with every number that is not finite set to 0.
  TextSaveObject Repaired() const;
};

// "r/g/b/a", each part the shortest text of the float (up to 7 significant digits) with a
// decimal point whatever the locale.
std::string TextColorToString(Color c);
// Reads both a decimal point and a decimal comma (a part with a comma and no point), as files
// written under either number format hold them; nothing when a part is not a number or a part
// is missing.
std::optional<Color> ParseTextColor(std::string_view text);

// Style bits (bold 1, italic 2, underline 4) and their stored text: "Normal", "Bold",
// "Italic", "3", "Underline", "5", "6", "7".
std::string FontStyleToString(int style);
// Any text that is not one of the eight gives 0.
int FontStyleFromString(std::string_view text);

}  // namespace cb
