// The popup panels of the screens, in one look: a layer over a whole screen that dims what lies
// below and fades in and out, a rounded panel in its middle, its texts and its pill buttons.
// Each screen builds the popups it shows on its own canvas.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "shell/popup_type.h"

namespace cb {

class Button;
class InitColoringpageIndex;
class Label;
class Node;
class PopupManager;
class PopupScreen;
class SettingsLocale;
class World;

class PopupPanels {
 public:
  static const Color kInk, kAccent, kLit, kDanger;

  // A popup layer `name` over the whole of `root`, hidden; `*body` is its panel of `size`
  // layout units, a little above the middle.
  // A promotion's layer holds a PromoPopupScreen.
  static PopupScreen* panel(World& world, Node* root, const std::string& name, PopupType type,
                            Vec2 size, Node** body, bool promotion = false);
  // A pill button at `r` (in its parent's units, from the bottom left) with a caption.
  static Button* textButton(World& world, const std::string& name, Node* parent, Rect r,
                            const std::string& caption, Color face, Color ink);
  // A wrapped, centred text in the popups' face.
  static Label& text(World& world, Node* parent, const std::string& t, int size, Color color,
                     Rect r);

  // The gallery's two delete confirmations: `DeleteDrawingFromGallery` (buttons
  // "DeleteDrawingNo", "DeleteDrawingYes") and `DeleteCreatedMandala` ("DeleteMandalaNo",
  // "DeleteMandalaYes"); a confirm closes its popup, then deletes.
  static void buildGalleryDeletes(World& world, Node* root, PopupManager* popups,
                                  InitColoringpageIndex* catalogue);

  // The promotions, on a canvas of their own above every screen (they are offered on the
  // index and on the way back from the canvas): `Review` ("ReviewNever", "ReviewLater",
  // "ReviewYes"), `ReviewClean` ("ReviewCleanClose", "ReviewCleanRate"), `SpecificApp`
  // ("SpecificAppClose", "SpecificAppOpen"), `OtherApps` ("OtherApp_" + store identifier,
  // "OtherAppsClose"), `FacebookShareApp` ("FacebookNever", "FacebookLater") and
  // `UpdateNotification` ("UpdateLater", "UpdateNow").
  // With them, the explanations, opened over any screen: `ZoomExplain` ("ZoomExplainOk"),
  // `MysteryQuestion` ("MysteryQuestionClose", "MysteryQuestionStart": a mystery page at
  // once) and `ExampleYoutube` ("ExampleYoutubeClose", "ExampleYoutubeWatch": the video in the
  // browser); and the short notices, `Notification` ("NotificationOk").
  static void buildPromotions(World& world, PopupManager* popups);

 private:
  static void buildRatingRequests(World& world, Node* root, PopupManager* popups,
                                  SettingsLocale* locale);
  static void buildAppOffers(World& world, Node* root, PopupManager* popups);
  static void buildShareAndUpdate(World& world, Node* root, PopupManager* popups,
                                  SettingsLocale* locale);
  static void buildExplanations(World& world, Node* root, PopupManager* popups);
  static void buildNotice(World& world, Node* root, PopupManager* popups);
};

}  // namespace cb
