/*
 * Turns popup types into text and back through one table of names indexed by the enum's numeric
 * value. Both directions depend on the table and the enum keeping the same order.
 */
#include "shell/popup_type.h"

#include <array>

namespace cb {
namespace {

// Entry i must be the name of the enumerator with value i: Review has value 3 and kNames[3] is
// "Review". Change both lists together, and keep the size equal to the number of names, because a
// missing initializer would leave a null pointer that the functions below cannot turn into text.
constexpr std::array<const char*, 23> kNames = {"OtherApps",
                                                "SpecificApp",
                                                "FacebookShareApp",
                                                "Review",
                                                "ReviewClean",
                                                "ShareDrawing",
                                                "ClearDrawing",
                                                "UpdateNotification",
                                                "DeleteDrawingFromGallery",
                                                "ShareFromGallery",
                                                "ZoomExplain",
                                                "MysteryQuestion",
                                                "Notification",
                                                "SaveMandalaGoingHome",
                                                "MakeColoringpageOfMandala",
                                                "PuzzleAskDownload",
                                                "ExampleYoutube",
                                                "DeleteCreatedMandala",
                                                "ColorPicker",
                                                "ShareChooser",
                                                "PictureImport",
                                                "DeleteMyPage",
                                                "none"};

}  // namespace

// The cast to an unsigned type makes a negative value huge, so one comparison rejects both ends of
// the range and yields "none".
std::string popupTypeName(PopupType type) {
  const auto i = static_cast<size_t>(type);
  return i < kNames.size() ? kNames[i] : "none";
}

// The match is case-sensitive. The text "none" is itself a table entry and parses to
// PopupType::none, not to an empty result.
std::optional<PopupType> parsePopupType(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<PopupType>(i);
  return std::nullopt;
}

}  // namespace cb
