// The popups of the app, by the names the remote settings and stored keys use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cb {

enum class PopupType {
  OtherApps,
  SpecificApp,
  FacebookShareApp,
  Review,
  ReviewClean,
  ShareDrawing,
  ClearDrawing,
  UpdateNotification,
  DeleteDrawingFromGallery,
  ShareFromGallery,
  ZoomExplain,
  MysteryQuestion,
  Notification,
  SaveMandalaGoingHome,
  MakeColoringpageOfMandala,
  PuzzleAskDownload,
  ExampleYoutube,
  DeleteCreatedMandala,
  ColorPicker,
  none
};

std::string popupTypeName(PopupType type);
// By exact name; nothing for any other text.
std::optional<PopupType> parsePopupType(std::string_view name);

}  // namespace cb
