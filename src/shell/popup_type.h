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
  // The desktop's own chooser for a picture that is ready to share.
  ShareChooser,
  // A picture of the user's becoming a page, and the question before one is deleted.
  PictureImport,
  DeleteMyPage,
  none
};

// The moments of the app's life at which a promotion may be offered.
enum class PromoMoment {
  AppStart = 0,
  AppClose = 1,
  BackToCanvas = 2,
  InterstitialClose = 3,
  BackFromOpenedAd = 4
};

std::string popupTypeName(PopupType type);
// By exact name; nothing for any other text.
std::optional<PopupType> parsePopupType(std::string_view name);

}  // namespace cb
