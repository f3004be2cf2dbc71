#include "shell/share_popups.h"

#include <functional>

#include "objects/stamp_manager.h"
#include "objects/text_manager.h"
#include "page/coloring.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/io/photo_gallery.h"
#include "platform/os/intent_service.h"
#include "platform/os/process_launcher.h"
#include "platform/text/translate.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "sharing/puzzle.h"
#include "sharing/sharing.h"
#include "sharing/social_manager.h"
#include "shell/popup_manager.h"
#include "shell/popup_panels.h"
#include "shell/settings_locale.h"
#include "shell/settings_theme.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/drawing_printer.h"
#include "storage/save_load.h"

namespace cb {
namespace {

using ui_parts::image;

// Every grid here shares these sizes: two columns take 2 * 168 + 16 = 352 units, which leaves 24
// on each side of a body 400 wide.
constexpr float kChoiceWidth = 168, kChoiceHeight = 112, kChoiceGap = 16;

// A choice of a share popup: a card with an icon over its caption.
Button* choice(World& world, const std::string& name, Node* parent, Vec2 at, const char* glyph,
               const std::string& words, Color face = PopupPanels::kLit) {
  // Anchors and pivot are all bottom-left, so `at` is the card's lower left corner in the parent,
  // which is what `cell` returns.
  Node* n = ui_parts::node(world, name, parent, {0, 0}, {0, 0}, {0, 0}, at,
                           {kChoiceWidth, kChoiceHeight});
  Image* bg = image(n, face, 22);
  auto* b = n->addComponent<Button>();
  b->setTargetGraphic(bg);
  // Stretched along the top edge: the icon's band starts 10 below it and is 52 high, across the
  // card's whole width.
  Node* glyphNode = ui_parts::node(world, "glyph", n, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 52});
  ui_parts::icon(world, glyphNode, glyph, 40, PopupPanels::kAccent);
  // Stretched along the bottom edge, 8 above it; the -12 narrows the caption to 168 - 12 = 156, so
  // long words wrap before they reach the rounded corners.
  Node* words_ = ui_parts::node(world, "words", n, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-12, 44});
  ui_parts::caption(world, words_, words, "Quicksand", 19, PopupPanels::kInk);
  return b;
}

// The place of choice `i` in a grid of two columns, counted from the top left, in a body of
// `height` whose choices start `top` below its upper edge.
Vec2 cell(int i, float bodyWidth, float height, float top) {
  // Centres both columns in the body. With a body of 400 by 548 and `top` 84, choice 0 lands at
  // (24, 352), choice 1 at (208, 352) and choice 5, in row 2 and column 1, at (208, 96).
  const float left = (bodyWidth - 2 * kChoiceWidth - kChoiceGap) / 2;
  const int row = i / 2, column = i % 2;
  return {left + static_cast<float>(column) * (kChoiceWidth + kChoiceGap),
          height - top - kChoiceHeight - static_cast<float>(row) * (kChoiceHeight + kChoiceGap)};
}

void closeButton(World& world, const std::string& name, Node* body, float bodyWidth,
                 std::function<void()> close) {
  PopupPanels::textButton(world, name, body, {(bodyWidth - 180) / 2, 22, 180, 54}, tr("Close"),
                          PopupPanels::kLit, PopupPanels::kAccent)
      ->onClick.add(std::move(close));
}

// Adds to the button's click listeners and replaces none, so a second call on the same button
// makes a press run both actions.
void onPress(Button* b, std::function<void()> action) {
  b->onClick.add(std::move(action));
}

}  // namespace

// Users of this pointer test it for null first, since the handlers can be built before, or
// without, a SharePopups.
SharePopups* SharePopups::instance() {
  return cachedInstance<SharePopups>();
}

// The one way these popups open and close; without a popup manager the request is dropped.
void SharePopups::toggle(PopupType type, bool show) {
  PopupManager* p = PopupManager::instance();
  if (p == nullptr) return;
  if (show)
    p->OpenPopup(type);
  else
    p->ClosePopup(type);
}

// The edit modes end whether the popup is being shown or hidden, and before the popup manager is
// asked for anything.
void SharePopups::ShowSaveSharePopup(bool show) {
  // No frame or handle of an edited object may go into the picture.
  if (StampManager* stamps = StampManager::Instance()) stamps->DeactivateStampEditMode(false);
  if (TextManager* texts = TextManager::Instance()) texts->DeactivateTextEditMode(false);
  toggle(PopupType::ShareDrawing, show);
}

void SharePopups::ShowShareFromGallery(bool show) {
  toggle(PopupType::ShareFromGallery, show);
}

void SharePopups::ShowPuzzleAskDownload(bool show) {
  toggle(PopupType::PuzzleAskDownload, show);
}

void SharePopups::ShowShareChooser(bool show) {
  toggle(PopupType::ShareChooser, show);
}

void SharePopups::ShowNotification(const std::string& NotificationString) {
  if (PopupManager* p = PopupManager::instance()) p->ShowNotification(NotificationString);
}

void SharePopups::ShowFileNotice(const std::string& text, const std::string& folder) {
  if (PopupManager* p = PopupManager::instance()) p->ShowFileNotice(text, folder);
}

void SharePopups::ShowWait(bool Status) {
  if (PopupManager* p = PopupManager::instance()) p->ShowWait(Status);
}

void SharePopups::OpenStorePage(const std::string& package) {
  if (WindowManager* wm = WindowManager::instance())
    wm->OpenUrl(SettingsTheme::PuzzleAppUrl(package));
}

void SharePopups::RemoveAppSharePromotion() {
  if (PopupManager* p = PopupManager::instance())
    p->RemovePromoFromAvailableList(PopupType::FacebookShareApp);
}

void SharePopups::PrintCanvas(bool emptyPage) {
  PopupManager* popups = PopupManager::instance();
  if (popups != nullptr) popups->CloseAllPopups();
  SaveLoad* store = SaveLoad::Instance();
  Coloring* coloring = Coloring::Instance();
  TexturePtr picture;
  if (emptyPage)
    picture = coloring != nullptr ? DrawingPrinter::EmptyPagePicture(*coloring) : nullptr;
  else
    picture = store != nullptr ? DrawingPrinter::CanvasPicture(*store) : nullptr;
  if (!picture) {
    ShowNotification(emptyPage ? tr("This page has no lines to print.")
                               : tr("There is nothing to print."));
    return;
  }
  printPicture(picture);
}

void SharePopups::PrintFromGallery() {
  ShowShareFromGallery(false);
  const ColoringPageThumbnail* tile = ColoringPageThumbnail::activeThumbnail();
  TexturePtr picture =
      tile != nullptr ? DrawingPrinter::SavedDrawingPicture(tile->pageName) : nullptr;
  if (!picture) {
    ShowNotification(tr("This drawing could not be read for printing."));
    return;
  }
  printPicture(picture);
}

void SharePopups::printPicture(const TexturePtr& picture) {
  std::string path;
  const std::string error = DrawingPrinter::SavePdf(*picture, systemNow(), &path);
  if (!error.empty()) {
    logWarning("SharePopups: no PDF: " + error);
    ShowNotification(tr("The PDF could not be written. Is your storage full?"));
    return;
  }
  // The viewer prints it. Whether one opens is not known here (xdg-open starts either way),
  // so the notice always says where the file is.
  ProcessLauncher::Start("xdg-open", {path});
  ShowFileNotice(PhotoGallery::SavedText(tr("Your PDF is saved in {0} as {1}"), path),
                 PhotoGallery::FolderOf(path));
}

void SharePopups::buildCanvasShare(World& world, Node* root) {
  constexpr float kWidth = 400, kHeight = 548;
  Node* body = nullptr;
  PopupPanels::panel(world, root, "ShareDrawingPopup", PopupType::ShareDrawing, {kWidth, kHeight},
                     &body);
  PopupPanels::text(world, body, tr("Share your drawing"), 26, PopupPanels::kAccent,
                    {24, kHeight - 70, kWidth - 48, 50});
  const auto share = [](const char* mode) {
    return [m = std::string(mode)] {
      if (SaveLoad* store = SaveLoad::Instance()) store->ShareOnNextFrame(m);
    };
  };
  constexpr float kTop = 84;
  onPress(choice(world, "ShareAll", body, cell(0, kWidth, kHeight, kTop), "share", tr("Share...")),
          share("all"));
  onPress(choice(world, "ShareMail", body, cell(1, kWidth, kHeight, kTop), "mail", tr("E-mail")),
          share("mail"));
  onPress(choice(world, "ShareSave", body, cell(2, kWidth, kHeight, kTop), "photo_library",
                 tr("Save to Pictures")),
          share("save"));
  onPress(choice(world, "SharePuzzle", body, cell(3, kWidth, kHeight, kTop), "extension",
                 tr("Make a puzzle")),
          [] {
            if (Puzzle* puzzle = Puzzle::instance()) puzzle->puzzleFromCanvas();
          });
  onPress(choice(world, "SharePrint", body, cell(4, kWidth, kHeight, kTop), "print",
                 tr("Print or PDF")),
          [] {
            if (SharePopups* s = instance()) s->PrintCanvas(false);
          });
  onPress(choice(world, "SharePrintPage", body, cell(5, kWidth, kHeight, kTop), "description",
                 tr("Print empty page")),
          [] {
            if (SharePopups* s = instance()) s->PrintCanvas(true);
          });
  closeButton(world, "ShareClose", body, kWidth, [] {
    if (SharePopups* s = instance()) s->ShowSaveSharePopup(false);
  });
}

void SharePopups::buildGalleryShare(World& world, Node* root) {
  constexpr float kWidth = 400, kHeight = 420;
  Node* body = nullptr;
  PopupPanels::panel(world, root, "ShareFromGalleryPopup", PopupType::ShareFromGallery,
                     {kWidth, kHeight}, &body);
  PopupPanels::text(world, body, tr("Share this drawing"), 26, PopupPanels::kAccent,
                    {24, kHeight - 70, kWidth - 48, 50});
  const auto share = [](const char* mode) {
    return [m = std::string(mode)] {
      if (SharePopups* s = instance()) s->ShowShareFromGallery(false);
      if (SocialManager* social = SocialManager::instance()) social->ShareImageFromGallery(m);
    };
  };
  constexpr float kTop = 84;
  onPress(choice(world, "GalleryShareAll", body, cell(0, kWidth, kHeight, kTop), "share",
                 tr("Share...")),
          share("all"));
  onPress(
      choice(world, "GalleryShareMail", body, cell(1, kWidth, kHeight, kTop), "mail", tr("E-mail")),
      share("mail"));
  onPress(choice(world, "GallerySharePuzzle", body, cell(2, kWidth, kHeight, kTop), "extension",
                 tr("Make a puzzle")),
          [] {
            if (SharePopups* s = instance()) s->ShowShareFromGallery(false);
            if (Puzzle* puzzle = Puzzle::instance())
              puzzle->puzzleFromGallery(ColoringPageThumbnail::activeThumbnail());
          });
  onPress(choice(world, "GalleryPrint", body, cell(3, kWidth, kHeight, kTop), "print",
                 tr("Print or PDF")),
          [] {
            if (SharePopups* s = instance()) s->PrintFromGallery();
          });
  closeButton(world, "GalleryShareClose", body, kWidth, [] {
    if (SharePopups* s = instance()) s->ShowShareFromGallery(false);
  });
}

void SharePopups::buildOverScreens(World& world, Node* root) {
  Node* body = nullptr;
  // The puzzle app's offer; its texts follow the language.
  PopupPanels::panel(world, root, "PuzzleAskDownloadPopup", PopupType::PuzzleAskDownload,
                     {420, 300}, &body);
  Label& title = PopupPanels::text(world, body, tr("Make a puzzle"), 26, PopupPanels::kAccent,
                                   {24, 220, 372, 56});
  Label& question = PopupPanels::text(
      world, body, tr("Turn your drawing into a puzzle with our free puzzle app. Get it now?"), 20,
      PopupPanels::kInk, {28, 100, 364, 110});
  if (SettingsLocale* locale = SettingsLocale::instance()) {
    locale->PuzzleTitleText = title.ref<Label>();
    locale->PuzzleQuestionText = question.ref<Label>();
    locale->fillElements();
  }
  PopupPanels::textButton(world, "PuzzleNo", body, {24, 24, 178, 56}, tr("Not now"),
                          PopupPanels::kLit, PopupPanels::kAccent)
      ->onClick.add([] {
        if (SharePopups* s = instance()) s->ShowPuzzleAskDownload(false);
      });
  PopupPanels::textButton(world, "PuzzleDownload", body, {218, 24, 178, 56}, tr("Get the app"),
                          PopupPanels::kAccent, Color::white())
      ->onClick.add([] {
        if (Puzzle* puzzle = Puzzle::instance()) puzzle->GoToPuzzleAppDownloadPage();
      });

  // The desktop's chooser for the picture that is ready.
  constexpr float kWidth = 400, kHeight = 420;
  PopupPanels::panel(world, root, "ShareChooserPopup", PopupType::ShareChooser, {kWidth, kHeight},
                     &body);
  PopupPanels::text(world, body, tr("Share with"), 26, PopupPanels::kAccent,
                    {24, kHeight - 70, kWidth - 48, 50});
  const auto pick = [](DesktopTarget target) {
    return [target] { Sharing::ChooseDesktopTarget(target); };
  };
  constexpr float kTop = 84;
  onPress(choice(world, "ChooseMail", body, cell(0, kWidth, kHeight, kTop), "mail", tr("E-mail")),
          pick(DesktopTarget::Email));
  onPress(choice(world, "ChooseSave", body, cell(1, kWidth, kHeight, kTop), "photo_library",
                 tr("Save to Pictures")),
          pick(DesktopTarget::SaveToPictures));
  onPress(choice(world, "ChooseViewer", body, cell(2, kWidth, kHeight, kTop), "image",
                 tr("Open in viewer")),
          pick(DesktopTarget::OpenWithViewer));
  onPress(choice(world, "ChooseFolder", body, cell(3, kWidth, kHeight, kTop), "folder_open",
                 tr("Show in folder")),
          pick(DesktopTarget::ShowInFolder));
  closeButton(world, "ChooseClose", body, kWidth, [] {
    Sharing::state().pendingChoice.reset();
    if (SharePopups* s = instance()) s->ShowShareChooser(false);
  });
}

}  // namespace cb
