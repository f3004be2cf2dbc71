// The drawing store: saves the drawing on the canvas as its file set below the data directory
// (the clean image, the share image, the half-size gallery image and the records of its
// stamps and texts) and reopens it. It also holds the canvas capture (an off-screen camera and
// render target, three capture rectangles and their textures, rebuilt at every canvas-size
// change) and reads created mandalas' pictures.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/i_canvas_size_listener.h"
#include "drawing/i_popups.h"
#include "drawing/i_screen_flow.h"
#include "drawing/screen_type.h"
#include "objects/stamp_save_object.h"
#include "objects/text_save_object.h"
#include "page/coloring.h"
#include "page/i_drawing_store.h"
#include "platform/core/interface_ref.h"
#include "platform/core/local_time.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"
#include "platform/io/files.h"
#include "platform/render/camera_view.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"
#include "platform/text/translate.h"
#include "storage/drawing_file_set.h"
#include "storage/i_artwork_sharing.h"
#include "storage/i_save_notices.h"

namespace cb {

class SaveLoad : public Singleton<SaveLoad>, public ICanvasSizeListener, public IDrawingStore {
 public:
  SaveLoad() = default;
  SaveLoad(const SaveLoad&) = delete;

  int canvasMinY = 0, canvasMinX = 0, canvasSizeX = 0, canvasSizeY = 0;
  std::shared_ptr<RenderTarget> renderTexture;
  Ref<Camera> savingCamera;
  TexturePtr savingTextureClean;
  TexturePtr sharingTexture;
  TexturePtr puzzleTexture;
  Rect CanvasRectangle;
  Rect CanvasShareRectangle;
  Rect CanvasPuzzleRectangle;

  void handleCanvasSizeChange();
  void canvasSizeChanged(int /*canvasHeight*/) override { handleCanvasSizeChange(); }
  void fetchTextureClean() override;
  void fetchTextureFullShare();
  void fetchTextureFullPuzzle();
  TexturePtr SavingTextureClean() const override { return savingTextureClean; }
  // A picture file below the data directory, in 32-bit ARGB; nothing when it cannot be read.
  TexturePtr GetTextureFromDisk(const std::string& fileName) override;
  // Shows the saved layer of the drawing under the page's lines, then its stamps and texts.
  void LoadSavedColoringPageWithStamps(const std::string& drawingName) override;
  RectInt SavedDrawingSize(const std::string& drawingName) override;

  // ---- the gallery of saved drawings ----
  // Every "*_total.*" picture in "clear", "coloredMandala", the root and "mystery": the file's
  // name ("clear/" + name for the folders, bare in the root) and its last write.
  static std::map<std::string, FileTime> getSavedDrawingFileNames();
  // The picture name + subExtension in any stored form (raw, JPEG, PNG) as a sprite with its
  // pivot in the centre; nothing when there is none.
  static SpritePtr LoadSavedColoringThumbnail(const std::string& coloringPageName,
                                              const std::string& subExtension);

  // ---- the photo gallery ----
  // The app's name as the gallery shows it: the album and the first part of a file name.
  static constexpr const char* kDisplayName = "Coloring Book";
  // Display name + "_" + the local time as "hh-mm-ss_dd-MM-yy" (12-hour clock) + ".png".
  static std::string GalleryFileName(SystemTime now);
  static constexpr const char* kPictureNotSavedText =
      N_("The picture could not be saved in your pictures folder. Please try again later.");
  // The picture with its stamps and texts into the photo gallery, with a notice either way.
  void MakeScreenshotToGallery();
  // The whole canvas as it shows, stamps and texts included, without an edit frame; nothing
  // while there is no canvas.
  TexturePtr CaptureCanvas();
  void SaveImage();

  // ---- sharing ----
  InterfaceRef<IArtworkSharing> sharing;
  InterfaceRef<IPopups> popups;
  // The share buttons: "share", "save", "all", "face", "twit", "whatsapp", "mail" or "puzzle".
  // The zoom goes back to the whole page, the popups close and the wait panel shows; the
  // capture is taken a frame later, when no popup is on the screen any more.
  void ShareOnNextFrame(const std::string& mode);
  // Captures the picture (the puzzle's rectangle for "puzzle") and hands it on by mode; any
  // other mode does nothing.
  void ShareDrawing(const std::string& mode);

  // What the capture camera renders by default: everything but the user interface.
  static uint32_t defaultCaptureMask();

  // ---- reopening ----
  // Shows the clean image of a reopened drawing; made with the scene.
  Ref<SpriteRenderer> loadedDrawingRenderer;
  TexturePtr loadingTextureClean;
  // The picture SavedDrawingSize read, for the load of the same drawing.
  std::string peekedName_;
  TexturePtr peekedClean_;
  TexturePtr readCleanImage(const std::string& drawingName);
  SpritePtr backgroundImage;

  // The most stamps, and the most texts, a reopened drawing gets from its record files.
  static constexpr size_t kMaxLoadedObjects = 5000;
  bool LoadStamps(const std::string& fileName);
  bool LoadTexts(const std::string& fileName);
  void DrawLoadedObjects();
  // The records in the order they are re-created: stamps by themselves in file order when
  // no order was kept, else by sortingOrder with the stamp of an order before its text, and
  // then any record whose order was taken already or lies beyond the count.
  struct DrawStep {
    bool text = false;
    size_t index = 0;
  };
  static std::vector<DrawStep> DrawOrder(const std::vector<StampSaveObject>& stamps,
                                         const std::vector<TextSaveObject>& texts);
  // A drawing name from outside (a listing, the command line) that stays inside the data
  // directory: a bare name, or one below one of the drawing folders.
  static bool IsSafeDrawingName(const std::string& drawingName);
  // Opens a saved drawing by its name as the gallery would; false when there is none.
  bool OpenSavedDrawing(const std::string& drawingName);

  // ---- saving ----
  static constexpr const char* kSavingFailedText = N_("Saving has failed. Is your storage full?");

  bool busySaving = false;
  bool savingSuccess = true;
  // The remote setting of that name: true writes PNG and JPEG files, false the ".raw" form.
  bool save_as_raw = true;
  std::vector<StampSaveObject> StampList;
  std::vector<TextSaveObject> TextList;
  InterfaceRef<IScreenFlow> screens;
  InterfaceRef<ISaveNotices> notices;
  // After each write of a drawing's images: its name, the page kind when the write started,
  // and a sprite of the half-size image with stamps and texts.
  Signal<const std::string&, ColoringPageTypes, SpritePtr> OnColoringSaved;

  // The screen-change announcement: leaving the canvas saves.
  void OnBeforeScreenChange(ScreenType fromScreen, ScreenType toScreen);
  // Saves the drawing on the canvas, unless a save runs or nothing changed. The frame takes
  // the pictures and the records; encoding and writing go on on the writer thread, and the
  // outcome comes back in a later frame (`busySaving` stays set until then). A save asked for
  // while the files of the one before are still being written waits for them first.
  void SaveTotalDrawing();
  // Waits for the files of a save still being written and takes its outcome now.
  void FinishSaving();
  bool SavingInProgress() const { return pending_.has_value(); }
  // Fills the record lists from the live stamps and texts and queues their files.
  bool SaveStampsAndTexts(DrawingFileSet& files);
  // Captures the canvas without and with its stamps and texts and queues the images; the
  // half-size picture lands in `thumbnail` when its file is made.
  bool SaveDrawing(DrawingFileSet& files, ColoringPageTypes coloringPageTypes,
                   const std::shared_ptr<TexturePtr>& thumbnail);
  void onApplicationPause(bool paused) override;
  // On the desktop, a window that loses its focus has gone to the background too.
  void onApplicationFocus(bool focused) override {
    if (!focused) onApplicationPause(true);
  }
  // The app is about to end: the drawing on the canvas is saved as on going to the background.
  void SaveBeforeQuit();
  void update() override;
  // The scene ends: a save still writing is finished and its colour history stored.
  void onDestroy() override;

  // The name a save gives the drawing: a new one for a kind not saved yet, else `current`.
  static std::string NameForSave(ColoringPageTypes kind, const std::string& current, SystemTime now,
                                 const std::string& createdMandala);
  // NameForSave, and for a new drawing the first second from `now` on whose name no drawing
  // has and no other save holds: the name's ".claim" file, made here, holds it (across
  // processes too) until the save's files are in place or the save has failed. `claimed`
  // tells whether a claim was made.
  static std::string ClaimNameForSave(ColoringPageTypes kind, const std::string& current,
                                      SystemTime now, const std::string& createdMandala,
                                      bool* claimed);
  static constexpr std::string_view kClaimSuffix = ".claim";
  // "yy_MM_dd_HH_mm_ss" of the local time.
  static std::string Timestamp(SystemTime now);
  // The kind a successful save turns `kind` into.
  static ColoringPageTypes KindAfterSave(ColoringPageTypes kind);
  // The creator's lines alone, as "createdMandala/mandala_N.png" with its half-size thumbnail,
  // then in the page chooser; false (and the saving message) when they cannot be stored.
  bool SaveCreatedMandala();
  bool SaveCreatedMandala(const std::string& drawingName);
  // Encodes the created mandala's picture; replaceable so a failing encoder can be tried.
  std::function<std::vector<uint8_t>(const Texture&)> mandalaEncoder;
  // Told the stored mandala's name ("createdMandala/mandala_N") and its thumbnail.
  Signal<const std::string&, SpritePtr> OnCreatedMandalaSaved;
  std::string getNameForCreatedMandala();

 private:
  void capture(const Rect& rect, Texture& into);
  Routine shareRoutine(std::string mode);
  void aimAtCanvas(Camera& cam);
  // The canvas without its stamps and texts (picture 0) and with them (picture 1; when there is
  // only one, they are the same), drawn off this thread.
  OffscreenPictures captureCleanAndTotalLater();
  Camera* ensureCamera();
  void runSaveSteps();
  // `sameDrawing`: the drawing that failed is still the one on the canvas.
  void savingFailed(bool sameDrawing = true);
  // A save whose files the writer thread is still making.
  struct PendingSave {
    std::string name;
    std::string nameBefore;  // the page's name before this save named it
    bool claimed = false;    // the name's claim is this save's to let go
    ColoringPageTypes kind = ColoringPageTypes::CleanColoringPage;
    std::string historyKey, historyValue;  // the colour history, stored once the files are in
    std::shared_ptr<TexturePtr> thumbnail;
  };
  void takeOutcomes();
  void unnameAfterFailure(const PendingSave& save, Coloring* coloring);
  void saveAnswered(const DrawingFileSet::Outcome& outcome);
  std::optional<PendingSave> pending_;
  bool ending_ = false;  // the scene goes: nothing is told any more
  // Makes the drawing folders that are missing, before the first write of a run.
  void ensureFolders();
  bool foldersMade_ = false;
  std::unique_ptr<IColoringPageThumbnail> openedThumbnail_;
  DrawingFileSet::Outcomes outcomes_ = std::make_shared<Mailbox<DrawingFileSet::Outcome>>();
};

}  // namespace cb
