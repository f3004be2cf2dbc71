// The share popups and what sharing asks of the popups. On the canvas `ShareDrawing` offers
// what this desktop can do with the drawing (the desktop's chooser, e-mail, the pictures
// folder, the puzzle app); on the gallery `ShareFromGallery` does the same for the tile whose
// share button was pressed. Over every screen lie the puzzle app's download offer
// (`PuzzleAskDownload`) and the desktop's chooser for a picture that is ready to go
// (`ShareChooser`: e-mail, the pictures folder, the image viewer, the folder). Facebook,
// WhatsApp and Twitter have no buttons: the desktop has none of them.
#pragma once

#include <string>

#include "platform/core/node.h"
#include "platform/render/texture.h"
#include "sharing/i_share_popups.h"
#include "shell/popup_type.h"
#include "storage/i_gallery_share_popup.h"

namespace cb {

class SharePopups : public Component, public ISharePopups, public IGallerySharePopup {
 public:
  SharePopups() = default;
  SharePopups(const SharePopups&) = default;

  static SharePopups* instance();

  // The canvas share button: stamp and text edit modes end first.
  void ShowSaveSharePopup(bool show);
  void ShowShareFromGallery(bool show) override;
  void ShowPuzzleAskDownload(bool show) override;
  void ShowShareChooser(bool show) override;
  void ShowNotification(const std::string& NotificationString) override;
  void ShowFileNotice(const std::string& text, const std::string& folder) override;
  void ShowWait(bool Status) override;
  void OpenStorePage(const std::string& package) override;
  void RemoveAppSharePromotion() override;

  // "Print or PDF": a PDF of the drawing on the canvas, or of its page without colours, or of
  // the gallery's drawing whose share button was pressed, kept in the pictures folder and
  // opened with the desktop's viewer; a notice says where it went and offers its folder.
  void PrintCanvas(bool emptyPage);
  void PrintFromGallery();

  // `ShareDrawing` on the colouring screen's canvas: "ShareAll", "ShareMail", "ShareSave",
  // "SharePuzzle", "SharePrint", "SharePrintPage", "ShareClose".
  static void buildCanvasShare(World& world, Node* root);
  // `ShareFromGallery` on the gallery's canvas: "GalleryShareAll", "GalleryShareMail",
  // "GallerySharePuzzle", "GalleryPrint", "GalleryShareClose".
  static void buildGalleryShare(World& world, Node* root);
  // Over every screen: `PuzzleAskDownload` ("PuzzleDownload", "PuzzleNo") and `ShareChooser`
  // ("ChooseMail", "ChooseSave", "ChooseViewer", "ChooseFolder", "ChooseClose").
  static void buildOverScreens(World& world, Node* root);

 private:
  static void toggle(PopupType type, bool show);
  void printPicture(const TexturePtr& picture);
};

}  // namespace cb
