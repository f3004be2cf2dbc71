#include "shell/popup_panels.h"

#include <functional>

#include "page/coloring.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/text/translate.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "services/companion_apps.h"
#include "shell/coloring_screen.h"
#include "shell/popup_manager.h"
#include "shell/popup_screen.h"
#include "shell/promo_popup_screen.h"
#include "shell/settings_locale.h"
#include "shell/settings_theme.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"
#include "storage/init_coloringpage_index.h"

namespace cb {
namespace {

using ui_parts::image;

const Color kShadow{0.2f, 0.15f, 0.35f, 0.12f};
const Color kDim{0.1f, 0.08f, 0.2f, 0.45f};

// Both anchors are the same point, so the node keeps `size` whatever its parent measures. With
// anchor and pivot {0, 0}, `pos` is the bottom left corner; with {0.5f, 1}, a negative y hangs the
// node below the parent's top edge.
Node* placed(World& world, const std::string& name, Node* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
             Vec2 size) {
  return ui_parts::node(world, name, parent, anchor, anchor, pivot, pos, size);
}

// A question with a cancel and a confirm button; the confirm closes the popup first.
void confirmation(World& world, Node* root, PopupManager* popups, const std::string& name,
                  PopupType type, const std::string& question, const std::string& no,
                  const std::string& yes, std::function<void()> confirm) {
  Node* body = nullptr;
  PopupPanels::panel(world, root, name, type, {380, 220}, &body);
  PopupPanels::text(world, body, question, 22, PopupPanels::kInk, {24, 100, 332, 100});
  PopupPanels::textButton(world, no, body, {24, 24, 158, 56}, tr("Keep"), PopupPanels::kLit,
                          PopupPanels::kAccent)
      ->onClick.add([popups, type] { popups->ClosePopup(type); });
  PopupPanels::textButton(world, yes, body, {198, 24, 158, 56}, tr("Delete"), PopupPanels::kDanger,
                          Color::white())
      ->onClick.add([popups, type, confirm = std::move(confirm)] {
        popups->ClosePopup(type);
        confirm();
      });
}

}  // namespace

const Color PopupPanels::kInk = ui_parts::kInk;
const Color PopupPanels::kAccent = ui_parts::kAccent;
const Color PopupPanels::kLit = ui_parts::kLit;
const Color PopupPanels::kDanger{0.93f, 0.36f, 0.36f, 1};

PopupScreen* PopupPanels::panel(World& world, Node* root, const std::string& name, PopupType type,
                                Vec2 size, Node** body, bool promotion) {
  Node* layer = world.createNode(name, root);
  rectOf(*layer).stretch();
  // The layer covers the whole root even while hidden, so besides being transparent it must let
  // taps through to the screen below.
  auto* group = layer->addComponent<CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = group->interactable = false;
  Node* dim = world.createNode("dim", layer);
  // Reaches 4000 units past the layer on each side, so no bright border is left where the root is
  // smaller than the window. Unlike the shadow and the face it stays a raycast target: a tap
  // beside the buttons ends here, and as it has no handler, it does not close the popup.
  rectOf(*dim).stretch(-4000, -4000, -4000, -4000);
  image(dim, kDim);
  // The panel: a soft shadow a little below, then its face.
  Node* p = placed(world, "panel", layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, size);
  constexpr float kRadius = 28;
  Node* shadow = world.createNode("shadow", p);
  // Sticks out by 1 at the sides and 4 below and is tucked in by 1 at the top; the corner radius
  // grows by the same 1 to keep the curves parallel.
  rectOf(*shadow).stretch(-1, -4, -1, 1);
  image(shadow, kShadow, kRadius + 1)->setRaycastTarget(false);
  Node* face = world.createNode("face", p);
  rectOf(*face).stretch();
  // Opaque: the screen's own captions must not show through a question.
  image(face, Color::white(), kRadius)->setRaycastTarget(false);
  *body = p;
  auto* anim = layer->addComponent<Animator>();
  // The fade states and the screen must use the same parameter name, or showing the popup would
  // set a boolean that no state listens to: "ReviewPopup" gives "ReviewPopupShown" in both places.
  const std::string trigger = name + "Shown";
  addFadeStates(*anim, *group, 0.18f, trigger);
  PopupScreen* screen =
      promotion ? layer->addComponent<PromoPopupScreen>() : layer->addComponent<PopupScreen>();
  // `PopupScreen::Show` records this value as the open popup; left at its default, an open popup
  // would count as none.
  screen->Type = type;
  screen->TriggerName = trigger;
  // Set here so that `PopupScreen::start` does not fall back to the animator shared by the world:
  // each layer fades through its own.
  screen->animator = anim->ref<Animator>();
  return screen;
}

Button* PopupPanels::textButton(World& world, const std::string& name, Node* parent, Rect r,
                                const std::string& caption, Color face, Color ink) {
  Node* n = placed(world, name, parent, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
  // Half the height as radius makes the ends round: a button 56 high gets 28.
  Image* bg = image(n, face, r.height / 2);
  auto* b = n->addComponent<Button>();
  b->setTargetGraphic(bg);
  // The rectangle is in the button's own units, so it starts at 0, 0 and the caption is centred
  // over the whole face.
  text(world, n, caption, 20, ink, {0, 0, r.width, r.height});
  return b;
}

Label& PopupPanels::text(World& world, Node* parent, const std::string& t, int size, Color color,
                         Rect r) {
  Node* n = placed(world, "text", parent, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
  auto* l = n->addComponent<Label>();
  l->setFont("Comic Neue");
  l->setFontStyle(font_style::Bold);
  l->setFontSize(size);
  l->setColor(color);
  l->setAlignment(TextAnchor::MiddleCenter);
  ui_parts::fitToBox(*l);
  l->setText(t);
  return *l;
}

void PopupPanels::buildGalleryDeletes(World& world, Node* root, PopupManager* popups,
                                      InitColoringpageIndex* catalogue) {
  if (popups == nullptr || catalogue == nullptr) return;
  const Ref<InitColoringpageIndex> c = catalogue->ref<InitColoringpageIndex>();
  confirmation(world, root, popups, "DeleteDrawingPopup", PopupType::DeleteDrawingFromGallery,
               tr("Delete this drawing? It cannot be brought back."), "DeleteDrawingNo",
               "DeleteDrawingYes", [c] {
                 if (InitColoringpageIndex* index = c.get()) index->DeleteSavedDrawingFromGallery();
               });
  confirmation(world, root, popups, "DeleteMandalaPopup", PopupType::DeleteCreatedMandala,
               tr("Delete this design? Drawings colored from it stay."), "DeleteMandalaNo",
               "DeleteMandalaYes", [c] {
                 if (InitColoringpageIndex* index = c.get())
                   index->RemoveCreatedMandalaFromGallery();
               });
}

void PopupPanels::buildPromotions(World& world, PopupManager* popups) {
  if (popups == nullptr) return;
  Node* root = world.createNode("PromoGUICanvas");
  auto* canvas = root->addComponent<UICanvas>();
  canvas->setSortingOrder(50);  // above the screens, below the wait panel
  canvas->setScaleFactor(ColoringScreen::scaleFor(world.screen().width, world.screen().height));
  popups->promoCanvas = canvas->ref<UICanvas>();
  SettingsLocale* locale = SettingsLocale::instance();
  buildRatingRequests(world, root, popups, locale);
  buildAppOffers(world, root, popups);
  buildShareAndUpdate(world, root, popups, locale);
  // The questions in the user's language: the locale writes them now.
  if (locale != nullptr) locale->fillElements();
  buildExplanations(world, root, popups);
  buildNotice(world, root, popups);
}

void PopupPanels::buildRatingRequests(World& world, Node* root, PopupManager* p,
                                      SettingsLocale* locale) {
  Node* body = nullptr;
  // The rating request: three answers.
  panel(world, root, "ReviewPopup", PopupType::Review, {440, 300}, &body, true);
  Label& askRate = text(world, body, tr("Do you like this app?"), 28, kAccent, {24, 210, 392, 60});
  text(world, body, tr("A few stars in the store help us draw more pages for you."), 20, kInk,
       {32, 104, 376, 100});
  textButton(world, "ReviewNever", body, {24, 24, 128, 56}, tr("No, thanks"), kLit, kAccent)
      ->onClick.add([p] { p->DontAskReviewPopup(); });
  textButton(world, "ReviewLater", body, {156, 24, 128, 56}, tr("Later"), kLit, kAccent)
      ->onClick.add([p] { p->ClosePopup(PopupType::Review); });
  textButton(world, "ReviewYes", body, {288, 24, 128, 56}, tr("Rate"), kAccent, Color::white())
      ->onClick.add([p] { p->AcceptReviewPopup(); });

  // The plain one: straight to the store page.
  panel(world, root, "ReviewCleanPopup", PopupType::ReviewClean, {400, 240}, &body, true);
  Label& askRateIndex =
      text(world, body, tr("Would you rate this app in the store?"), 22, kInk, {24, 104, 352, 110});
  textButton(world, "ReviewCleanClose", body, {24, 24, 168, 56}, tr("Not now"), kLit, kAccent)
      ->onClick.add([p] { p->ClosePopup(PopupType::ReviewClean); });
  textButton(world, "ReviewCleanRate", body, {208, 24, 168, 56}, tr("Rate"), kAccent,
             Color::white())
      ->onClick.add([p] { p->DoRate(); });
  if (locale != nullptr) {
    locale->AskRateText = askRate.ref<Label>();
    locale->AskRateTextIndex = askRateIndex.ref<Label>();
  }
}

void PopupPanels::buildAppOffers(World& world, Node* root, PopupManager* p) {
  Node* body = nullptr;
  // One companion app: its icon and text are set at start, from the remote list.
  panel(world, root, "SpecificAppPopup", PopupType::SpecificApp, {420, 380}, &body, true);
  Node* icon = placed(world, "SpecificAppIcon", body, {0.5f, 1}, {0.5f, 1}, {0, -28}, {128, 128});
  Image* iconImage = image(icon, Color::white(), 24);
  iconImage->setPreserveAspect(true);
  iconImage->setRaycastTarget(false);
  Label& appText = text(world, body, tr("Another coloring app of ours that you may like."), 20,
                        kInk, {28, 124, 364, 96});
  p->SpecificAppIcon = iconImage->ref<Image>();
  p->SpecificAppText = appText.ref<Label>();
  textButton(world, "SpecificAppClose", body, {24, 24, 178, 56}, tr("Not now"), kLit, kAccent)
      ->onClick.add([p] { p->ClosePopup(PopupType::SpecificApp); });
  textButton(world, "SpecificAppOpen", body, {218, 24, 178, 56}, tr("Have a look"), kAccent,
             Color::white())
      ->onClick.add([p] { p->OpenSpecificAppUrl(); });

  // The maker's other apps, one icon each.
  panel(world, root, "OtherAppsPopup", PopupType::OtherApps, {420, 350}, &body, true);
  text(world, body, tr("More apps from us"), 26, kAccent, {24, 270, 372, 56});
  const float step = 140;
  float x = 210 - step * static_cast<float>(kCompanionAppPackageNames.size() - 1) / 2 - 56;
  for (std::string_view package : kCompanionAppPackageNames) {
    const std::string id(package);
    Node* n = placed(world, "OtherApp_" + id, body, {0, 0}, {0, 0}, {x, 124}, {112, 112});
    Image* face = image(n, Color::white(), 22);
    if (SpritePtr s = resources().sprite("OtherAppIcons/iconsheet/" + id)) face->setSprite(s);
    face->setPreserveAspect(true);
    auto* b = n->addComponent<Button>();
    b->setTargetGraphic(face);
    b->onClick.add([p, id] { p->OpenOtherAppUrl(id); });
    x += step;
  }
  textButton(world, "OtherAppsClose", body, {120, 24, 180, 56}, tr("Close"), kLit, kAccent)
      ->onClick.add([p] { p->ClosePopup(PopupType::OtherApps); });
}

void PopupPanels::buildShareAndUpdate(World& world, Node* root, PopupManager* p,
                                      SettingsLocale* locale) {
  Node* body = nullptr;
  // The invitation to share the app on a social network.
  panel(world, root, "FacebookSharePopup", PopupType::FacebookShareApp, {400, 240}, &body, true);
  Label& askFacebook = text(world, body, tr("Tell your friends about this coloring book?"), 22,
                            kInk, {24, 104, 352, 110});
  textButton(world, "FacebookNever", body, {24, 24, 168, 56}, tr("Don't ask again"), kLit, kAccent)
      ->onClick.add([p] { p->DontAskFacebook(); });
  textButton(world, "FacebookLater", body, {208, 24, 168, 56}, tr("Later"), kAccent, Color::white())
      ->onClick.add([p] { p->ClosePopup(PopupType::FacebookShareApp); });

  // A new version in the store.
  panel(world, root, "UpdateNotificationPopup", PopupType::UpdateNotification, {400, 240}, &body,
        true);
  Label& update = text(world, body, tr("A new version of the app is ready in the store."), 22, kInk,
                       {24, 104, 352, 110});
  textButton(world, "UpdateLater", body, {24, 24, 168, 56}, tr("Later"), kLit, kAccent)
      ->onClick.add([p] { p->ClosePopup(PopupType::UpdateNotification); });
  textButton(world, "UpdateNow", body, {208, 24, 168, 56}, tr("Update"), kAccent, Color::white())
      ->onClick.add([] {
        if (WindowManager* wm = WindowManager::instance())
          wm->OpenUrl(SettingsTheme::AppMarketUrl());
      });
  if (locale != nullptr) {
    locale->AskFacebookText = askFacebook.ref<Label>();
    locale->UpdateText = update.ref<Label>();
  }
}

// Short notices ("Saving has failed. ..."), over whichever screen is shown.
void PopupPanels::buildNotice(World& world, Node* root, PopupManager* p) {
  Node* body = nullptr;
  panel(world, root, "NotificationPopup", PopupType::Notification, {400, 240}, &body);
  // A file's path can be long: as every popup text, it shrinks rather than running out.
  Label& notice = text(world, body, "", 22, kInk, {24, 92, 352, 132});
  p->NotificationText = notice.ref<Label>();
  Button* ok = textButton(world, "NotificationOk", body,
                          {PopupManager::kNoticeOkAloneX, PopupManager::kNoticeButtonY, 168, 56},
                          tr("OK"), kAccent, Color::white());
  ok->onClick.add([p] { p->ClosePopup(PopupType::Notification); });
  p->NotificationOkButton = ok->node().ref();
  Button* folder = textButton(world, "NotificationOpenFolder", body,
                              {PopupManager::kNoticeFolderX, PopupManager::kNoticeButtonY, 168, 56},
                              tr("Open folder"), kLit, kAccent);
  folder->onClick.add([p] { p->OpenNoticeFolder(); });
  folder->node().setActive(false);
  p->NotificationFolderButton = folder->node().ref();
}

void PopupPanels::buildExplanations(World& world, Node* root, PopupManager* popups) {
  PopupManager* p = popups;
  Node* body = nullptr;

  // How to zoom: with two fingers, or the mouse wheel on the desktop.
  panel(world, root, "ZoomExplainPopup", PopupType::ZoomExplain, {420, 420}, &body);
  text(world, body, tr("Zoom in on the small parts"), 26, kAccent, {24, 344, 372, 52});
  const auto way = [&](const std::string& name, float x, const char* glyph,
                       const std::string& caption) {
    Node* tile = placed(world, name, body, {0, 0}, {0, 0}, {x, 132}, {168, 196});
    image(tile, kLit, 24)->setRaycastTarget(false);
    Node* art = placed(world, "art", tile, {0, 1}, {0, 1}, {0, -12}, {168, 112});
    ui_parts::icon(world, art, glyph, 84, kAccent);
    text(world, tile, caption, 18, kInk, {8, 10, 152, 64}).setRaycastTarget(false);
  };
  way("ZoomByFingers", 32, "pinch", tr("Spread two fingers on the page"));
  way("ZoomByWheel", 220, "mouse", tr("Or turn the mouse wheel"));
  text(world, body, tr("Pinch, or turn the wheel back, to see the whole page again."), 17, kInk,
       {32, 84, 356, 44});
  textButton(world, "ZoomExplainOk", body, {120, 24, 180, 56}, tr("Got it"), kAccent,
             Color::white())
      ->onClick.add([p] { p->ShowZoomExplain(false); });

  // What a mystery page is; it can start one at once.
  panel(world, root, "MysteryQuestionPopup", PopupType::MysteryQuestion, {420, 360}, &body);
  Node* mark = placed(world, "art", body, {0.5f, 1}, {0.5f, 1}, {0, -20}, {96, 96});
  image(mark, kLit, 48)->setRaycastTarget(false);
  ui_parts::icon(world, mark, "auto_fix_normal", 56, kAccent);
  text(world, body, tr("Mystery page"), 26, kAccent, {24, 196, 372, 48});
  text(world, body, tr("A surprise page whose lines stay hidden. Fill it and find out what it is!"),
       20, kInk, {32, 96, 356, 96});
  textButton(world, "MysteryQuestionClose", body, {24, 24, 178, 56}, tr("Close"), kLit, kAccent)
      ->onClick.add([p] { p->ShowMysteryPopup(false); });
  textButton(world, "MysteryQuestionStart", body, {218, 24, 178, 56}, tr("Try one"), kAccent,
             Color::white())
      ->onClick.add([p] {
        p->ShowMysteryPopup(false);
        if (Coloring* c = Coloring::Instance()) c->ShowMysteryCanvas();
      });

  // The example video, in the browser.
  panel(world, root, "ExampleYoutubePopup", PopupType::ExampleYoutube, {420, 360}, &body);
  Node* screenArt = placed(world, "art", body, {0.5f, 1}, {0.5f, 1}, {0, -20}, {96, 96});
  image(screenArt, kLit, 48)->setRaycastTarget(false);
  ui_parts::icon(world, screenArt, "smart_display", 56, kAccent);
  text(world, body, tr("See how it is done"), 26, kAccent, {24, 196, 372, 48});
  text(world, body, tr("Watch a video of a mandala being drawn, in your browser."), 20, kInk,
       {32, 96, 356, 96});
  textButton(world, "ExampleYoutubeClose", body, {24, 24, 178, 56}, tr("Not now"), kLit, kAccent)
      ->onClick.add([p] { p->ShowExampleYoutubePopup(false); });
  textButton(world, "ExampleYoutubeWatch", body, {218, 24, 178, 56}, tr("Watch"), kAccent,
             Color::white())
      ->onClick.add([p] { p->OpenExampleYoutube(); });
}

}  // namespace cb
