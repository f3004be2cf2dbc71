#include "storage/save_load.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <future>
#include <iterator>
#include <random>
#include <string>

#include "colour/color_history_notation.h"
#include "colour/complex_colorbar.h"
#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "page/line_art_converter.h"
#include "page/my_pages.h"
#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/formats/nrbf.h"
#include "platform/formats/xml_records.h"
#include "platform/io/photo_gallery.h"
#include "platform/io/preferences.h"
#include "platform/render/graphics.h"
#include "platform/text/translate.h"
#include "storage/i_advert_state.h"
#include "storage/veltro_image_utils.h"
#include "storage/veltro_io.h"

namespace cb {
namespace {
float nearest(float v) {
  return static_cast<float>(roundToInt(v));
}

constexpr int kShareQuality = 100;

// The files of the other form, removed once a save of this form is in place.
const std::vector<std::string> kLeftByPngForm = {"_clean.raw", "_share.raw", "_total.raw",
                                                 "_share.png", "_total.png"};
// These lists have to follow the suffixes SaveDrawing writes. A file left from the other form
// would stay beside the new one, and getSavedDrawingFileNames, which matches "_total" with
// whatever extension, would list the drawing twice.
const std::vector<std::string> kLeftByRawForm = {"_clean.png", "_share.png", "_share.jpg",
                                                 "_total.png", "_total.jpg"};

// A page name that came from a file path keeps only its bare name: drawings live below the
// data directory.
std::string pageNameForFiles(const std::string& page) {
  // A page of the user's keeps its folder: its drawings lie beside it.
  if (MyPages::IsMyPage(page) &&
      page.find('/', std::string_view(MyPages::kPrefix).size()) == std::string::npos)
    return page;
  // "pages/cat.png" becomes "cat". A dot in first place is not taken for an extension, so ".cat"
  // stays whole. ".." loses its last dot, is then "." and ends as "page", so the name cannot step
  // out of its folder.
  std::string n = page;
  if (const size_t slash = n.rfind('/'); slash != std::string::npos) n = n.substr(slash + 1);
  if (const size_t dot = n.rfind('.'); dot != std::string::npos && dot > 0) n = n.substr(0, dot);
  if (n.empty() || n == "." || n == "..") n = "page";
  return n;
}
}  // namespace

// The UI layer is left out, so buttons and panels on it do not get into saved pictures.
uint32_t SaveLoad::defaultCaptureMask() {
  return render_layer::kEverything & ~layerBit(render_layer::UI);
}

TexturePtr SaveLoad::GetTextureFromDisk(const std::string& fileName) {
  return VeltroIO::ImportImageToTexture(fileName, VeltroIO::ImageEncoding::Any,
                                        TextureFormat::ARGB32);
}

// Made on first use as a child of this node, and left disabled: it draws only when capture calls
// render on it, not with the ordinary frames.
Camera* SaveLoad::ensureCamera() {
  if (Camera* c = savingCamera.get()) return c;
  Node* n = world().createNode("SavingCamera", &node());
  auto* cam = n->addComponent<Camera>();
  cam->setBackgroundColor(Color::white());
  cam->setCullingMask(defaultCaptureMask());
  cam->setEnabled(false);
  savingCamera = cam->ref<Camera>();
  return cam;
}

void SaveLoad::handleCanvasSizeChange() {
  log("SaveLoad: handleCanvasSizeChange");
  CanvasBackground* bg = CanvasBackground::Instance();
  const int screenW = world().drawingScreen().width;
  const int screenH = world().drawingScreen().height;
  canvasMinY = bg != nullptr ? bg->canvasMinY : 0;
  canvasSizeY = bg != nullptr ? bg->canvasHeight : screenH;
  canvasSizeX = screenW;
  canvasMinX = 0;
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  const float minY = static_cast<float>(canvasMinY);
  const float sx = static_cast<float>(canvasSizeX), sy = static_cast<float>(canvasSizeY);

  CanvasRectangle = {0, minY, sx, sy};
  if (world().device().operatingSystem.rfind("Windows", 0) == 0) CanvasRectangle.y = -1;
  CanvasShareRectangle = {nearest(0.02f * sx), minY, nearest(0.96f * w),
                          nearest(0.973f * h - minY)};
  if (sy < sx) {
    const float m = std::min(0.02f * sx, 0.5f * (sx - sy));
    CanvasPuzzleRectangle = {nearest(m), minY, nearest(w - 2 * m), h - minY};
  } else if (sy / sx < 1.05f) {
    const float m = std::min(0.02f * h, sy - sx);
    CanvasPuzzleRectangle = {0, minY, w, sy - nearest(m)};
  } else {
    CanvasPuzzleRectangle = {0, minY + nearest(0.01f * h), w, sy - nearest(0.04f * h)};
  }

  savingTextureClean = Texture::create(canvasSizeX, std::max(canvasSizeY, 1), TextureFormat::RGB24);
  savingTextureClean->setFilterMode(FilterMode::Point);
  sharingTexture = Texture::create(roundToInt(CanvasShareRectangle.width),
                                   roundToInt(CanvasShareRectangle.height), TextureFormat::RGB24);
  puzzleTexture = Texture::create(roundToInt(CanvasPuzzleRectangle.width),
                                  roundToInt(CanvasPuzzleRectangle.height), TextureFormat::RGB24);
  renderTexture = RenderTarget::create(screenW, screenH);
  ensureCamera()->setTargetTexture(renderTexture);
}

// Looks at the drawing's screen one pixel to one unit, whatever the window shows of it.
void SaveLoad::aimAtCanvas(Camera& cam) {
  const Screen& drawing = world().drawingScreen();
  CameraControl::aimAtScreen(cam, drawing.width, drawing.height);
}

namespace {
RectInt pixelsOf(const Rect& rect) {
  return {roundToInt(rect.x), roundToInt(rect.y), roundToInt(rect.width), roundToInt(rect.height)};
}
}  // namespace

void SaveLoad::capture(const Rect& rect, Texture& into) {
  Camera* cam = ensureCamera();
  GraphicsDevice* device = world().graphics();
  if (device == nullptr || !renderTexture) return;
  aimAtCanvas(*cam);
  cam->setTargetTexture(renderTexture);
  cam->setEnabled(true);
  cam->render();
  device->readPixels(renderTexture.get(), pixelsOf(rect), into, 0, 0);
  into.apply();
  cam->setEnabled(false);
}

void SaveLoad::fetchTextureClean() {
  if (savingTextureClean) capture(CanvasRectangle, *savingTextureClean);
}

void SaveLoad::fetchTextureFullShare() {
  if (sharingTexture) capture(CanvasShareRectangle, *sharingTexture);
}

void SaveLoad::fetchTextureFullPuzzle() {
  if (puzzleTexture) capture(CanvasPuzzleRectangle, *puzzleTexture);
}

// The stamps and texts lie above everything else the capture sees, so the total is the clean
// picture with them drawn over it: they are drawn once more onto the clean render instead of
// drawing the whole canvas twice. That holds only while the renderers of the whole canvas are
// those of the clean one followed by theirs; otherwise the canvas is drawn again.
//
// What the camera sees is taken now; the pixels are drawn on the device's own thread, so the
// frame that saves does not wait for them.
OffscreenPictures SaveLoad::captureCleanAndTotalLater() {
  const int w = std::max(canvasSizeX, 1), h = std::max(canvasSizeY, 1);
  GraphicsDevice* device = world().graphics();
  if (device == nullptr || !renderTexture) {
    // Nothing draws: the pictures stay transparent black, as a capture leaves them then.
    std::promise<std::vector<TexturePtr>> blank;
    blank.set_value({Texture::create(w, h, TextureFormat::RGBA32)});
    return blank.get_future().share();
  }
  Camera* cam = ensureCamera();
  aimAtCanvas(*cam);
  const RectInt rect = pixelsOf(CanvasRectangle);
  const int tw = renderTexture->width(), th = renderTexture->height();
  StampManager* stamps = cachedInstance<StampManager>();
  TextManager* texts = cachedInstance<TextManager>();
  Node* stampLayer = stamps != nullptr ? stamps->StampContainerParent() : nullptr;
  Node* textLayer = texts != nullptr ? texts->TextContainerParent() : nullptr;
  if (stampLayer != nullptr && !stampLayer->activeSelf()) stampLayer = nullptr;
  if (textLayer != nullptr && !textLayer->activeSelf()) textLayer = nullptr;
  // One walk of the world; the clean canvas is what the camera sees outside the two layers'
  // trees, the objects what it sees inside them.
  const std::vector<const Renderer*> allDrawn = visibleRenderers(world(), cam->cullingMask());
  auto inLayers = [&](const Renderer* r) {
    for (const Node* n = &r->node(); n != nullptr; n = n->parent())
      if (n == stampLayer || n == textLayer) return true;
    return false;
  };
  std::vector<const Renderer*> cleanDrawn, objectsDrawn;
  for (const Renderer* r : allDrawn)
    (inLayers(r) ? objectsDrawn : cleanDrawn).push_back(r);
  const bool overlay = std::equal(cleanDrawn.begin(), cleanDrawn.end(), allDrawn.begin());
  std::vector<OffscreenPass> passes;
  passes.push_back({CameraView::take(cleanDrawn, *cam, tw, th), rect, w, h});
  // Without stamps and texts there is one picture: the total is the clean one.
  if (!overlay) {
    passes.push_back({CameraView::take(allDrawn, *cam, tw, th), rect, w, h});
  } else if (!objectsDrawn.empty()) {
    passes.push_back({CameraView::take(objectsDrawn, *cam, tw, th), rect, w, h});
    passes.back().view.clear = false;
  }
  return device->renderOffscreen(std::move(passes));
}

// Keys are paths below the data directory including suffix and extension, such as
// "clear/coloring_..._total.jpg", and sort by name; whoever wants the newest first has to sort by
// the times. A folder that cannot be listed is passed over. "createdMandala" is not searched, as
// it holds designs rather than coloured drawings.
std::map<std::string, FileTime> SaveLoad::getSavedDrawingFileNames() {
  std::map<std::string, FileTime> out;
  for (const char* folder : {"clear", "coloredMandala", "", "mystery", MyPages::kFolder}) {
    const std::string prefix = folder[0] != 0 ? std::string(folder) + "/" : std::string();
    // A folder not made yet holds no drawing.
    if (folder[0] != 0 && !VeltroIO::DirectoryExists(folder)) continue;
    const auto files = VeltroIO::GetFileList(folder, "*_total.*");
    if (!files) continue;
    for (const std::string& f : *files)
      out[prefix + f] = VeltroIO::GetLastWriteTime(prefix + f);
  }
  return out;
}

SpritePtr SaveLoad::LoadSavedColoringThumbnail(const std::string& coloringPageName,
                                               const std::string& subExtension) {
  const std::string name = coloringPageName + subExtension;
  TexturePtr tex = VeltroIO::ImportImageToTexture(name, VeltroIO::ImageEncoding::Any);
  if (!tex) {
    log("SaveLoad: empty texture: " + name);
    return nullptr;
  }
  log("SaveLoad: Returning thumb: " + name);
  return Sprite::create(tex, {0.5f, 0.5f}, 1, coloringPageName);
}

std::string SaveLoad::GalleryFileName(SystemTime now) {
  const LocalDateTime t = toLocalDateTime(now);
  // The 12-hour clock has no hour 0: hours 0 and 12 both give 12, and 15 gives 03.
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "_%02d-%02d-%02d_%02d-%02d-%02d.png", hour12, t.minute, t.second,
                t.day, t.month, t.year % 100);
  return std::string(kDisplayName) + buf;
}

void SaveLoad::MakeScreenshotToGallery() {
  // No frame or handle of an edited object goes into the picture.
  if (StampManager* stamps = StampManager::Instance()) stamps->DeactivateStampEditMode(false);
  if (TextManager* texts = TextManager::Instance()) texts->DeactivateTextEditMode(false);
  // Taken anew even when ShareDrawing has just filled sharingTexture, because that capture may
  // still show the frame of an object being edited.
  fetchTextureFullShare();
  SaveImage();
}

// Gives the caller a texture of its own, so the ones kept for saving and sharing are not
// overwritten. Before the canvas has a size the answer is null.
TexturePtr SaveLoad::CaptureCanvas() {
  if (canvasSizeX <= 0 || canvasSizeY <= 0) return nullptr;
  if (StampManager* stamps = StampManager::Instance()) stamps->DeactivateStampEditMode(false);
  if (TextManager* texts = TextManager::Instance()) texts->DeactivateTextEditMode(false);
  auto out = Texture::create(canvasSizeX, canvasSizeY, TextureFormat::RGB24);
  capture(CanvasRectangle, *out);
  return out;
}

void SaveLoad::SaveImage() {
  // While the gallery has the picture, the app going to the background is not the user leaving.
  IAdvertState* ads = world().findObjectOfType<IAdvertState>(true);
  if (ads != nullptr) ads->IsShowAds(true);
  std::string path;
  const std::string error = sharingTexture
                                ? PhotoGallery::SaveImage(*sharingTexture, kDisplayName,
                                                          GalleryFileName(systemNow()), &path)
                                : std::string("there is no picture to save");
  if (ads != nullptr) ads->IsShowAds(false);
  log("=======> Done save screenshot");
  if (!error.empty()) logWarning("SaveLoad: the picture was not saved: " + error);
  ISaveNotices* n = notices.get();
  if (n == nullptr) return;
  // A notice inside the window: the app goes on while it is read.
  if (error.empty())
    n->ShowFileNotice(PhotoGallery::SavedText(tr("Your picture is saved in {0} as {1}"), path),
                      PhotoGallery::FolderOf(path));
  else
    n->ShowNotification(kPictureNotSavedText);
}

}  // namespace cb

namespace cb {

// ---- names ----

std::string SaveLoad::Timestamp(SystemTime now) {
  // Two digits per field, from year down to second, so that within a century the stamps sort as
  // text in order of time. Two calls in the same second give the same stamp.
  const LocalDateTime t = toLocalDateTime(now);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d_%02d_%02d_%02d_%02d_%02d", t.year % 100, t.month, t.day,
                t.hour, t.minute, t.second);
  return buf;
}

// Gives a page not saved before a new name, and leaves a loaded drawing its own, so that saving it
// again replaces its files. "pages/cat.png" gives "cat" directly followed by the stamp, as a
// mystery page "mystery/cat_" and the stamp. A page of the user's keeps its folder. createdMandala
// matters only for the creator's pages.
std::string SaveLoad::NameForSave(ColoringPageTypes kind, const std::string& current,
                                  SystemTime now, const std::string& createdMandala) {
  const std::string stamp = Timestamp(now);
  switch (kind) {
    case ColoringPageTypes::CleanColoringPage:
      return pageNameForFiles(current) + stamp;
    case ColoringPageTypes::CleanClearPage:
      return "clear/coloring_" + stamp;
    case ColoringPageTypes::CleanMysteryPage:
      return "mystery/" + pageNameForFiles(current) + "_" + stamp;
    case ColoringPageTypes::CleanCreatedMandala:
      return "coloredMandala/" + createdMandala + "_" + stamp;
    case ColoringPageTypes::CleanLoadedMandala: {
      std::string n = current;
      constexpr std::string_view from = "createdMandala", to = "coloredMandala";
      // "createdMandala/mandala_5" becomes "coloredMandala/mandala_5", so the coloured drawing
      // lies apart from its design and does not overwrite it. The search resumes behind the text
      // just put in.
      for (size_t at = n.find(from); at != std::string::npos; at = n.find(from, at + to.size()))
        n.replace(at, from.size(), to);
      return n + "_" + stamp;
    }
    default:
      return current;
  }
}

namespace {
// Any file of a drawing of that name, its interrupted put-in-place included.
bool drawingExists(const std::string& name) {
  static constexpr std::string_view kSuffixes[] = {
      "_clean.png", "_clean.raw", "_share.jpg", "_share.png", "_share.raw", "_total.jpg",
      "_total.png", "_total.raw", ".xml",       ".csl",       "_text.xml",  ".saving"};
  return std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                     [&](std::string_view s) { return VeltroIO::Exists(name + std::string(s)); });
}
}  // namespace

std::string SaveLoad::ClaimNameForSave(ColoringPageTypes kind, const std::string& current,
                                       SystemTime now, const std::string& createdMandala,
                                       bool* claimed) {
  *claimed = false;
  std::string name = NameForSave(kind, current, now, createdMandala);
  if (name == current) return name;  // saved before: it keeps its name
  // An hour of seconds taken is no real use; past it the last one is used as it is.
  constexpr int kSecondsTried = 3600;
  for (int s = 1; s <= kSecondsTried; ++s) {
    const std::string claim = VeltroIO::fullPath(name + std::string(kClaimSuffix));
    bool taken = false;
    std::string why;
    // Claimed before looking: a save that put its files in place let its claim go only after.
    if (claimFileName(claim, &why, &taken)) {
      if (!drawingExists(name)) {
        *claimed = true;
        return name;
      }
      deleteFile(claim);
    } else if (!taken) {
      // The folder takes no file: the save fails by itself and says so.
      logWarning("SaveLoad: cannot claim the name " + name + ": " + why);
      return name;
    }
    if (s < kSecondsTried)
      name = NameForSave(kind, current, now + std::chrono::seconds(s), createdMandala);
  }
  return name;
}

// Once stored, a clean page counts as a loaded one. NameForSave then returns its current name, so
// the next save goes to the same files instead of making a second drawing.
ColoringPageTypes SaveLoad::KindAfterSave(ColoringPageTypes kind) {
  using K = ColoringPageTypes;
  switch (kind) {
    case K::CleanColoringPage:
      return K::LoadedColoringPage;
    case K::CleanClearPage:
      return K::LoadedClearPage;
    case K::CleanMysteryPage:
      return K::LoadedMysteryPage;
    case K::CleanCreatedMandala:
    case K::CleanLoadedMandala:
      return K::ColoredLoadedMandala;
    default:
      return kind;
  }
}

bool SaveLoad::SaveCreatedMandala() {
  log("Save Create Mandala without knowing name");
  return SaveCreatedMandala("createdMandala/" + getNameForCreatedMandala());
}

bool SaveLoad::SaveCreatedMandala(const std::string& drawingName) {
  log("Save Created Mandala 1: " + drawingName);
  log("Save Created Mandala 2: " + drawingName);
  if (ZoomContainer* zoom = cachedInstance<ZoomContainer>()) zoom->ResetZoom();
  ensureFolders();
  const int w = std::max(canvasSizeX, 1), h = std::max(canvasSizeY, 1);
  const int w2 = std::max(canvasSizeX / 2, 1), h2 = std::max(canvasSizeY / 2, 1);
  Texture picture(w, h, TextureFormat::RGBA32);
  Camera* cam = ensureCamera();
  const uint32_t mask = cam->cullingMask();
  cam->setCullingMask(layerBit(render_layer::CreatedColoringPage));
  capture(CanvasRectangle, picture);
  // Every way out gives the camera back its layers, or the canvas would show the lines only.
  cam->setCullingMask(mask);
  cam->setEnabled(false);
  // Stored as the shipped pages hold theirs, lines in the alpha: the page tints its lines black,
  // so an opaque picture would open all black. The thumbnail keeps the white paper.
  const TexturePtr lines = LineArtConverter::FromLineArt(picture);
  const std::vector<uint8_t> png = mandalaEncoder ? mandalaEncoder(*lines) : encodePng(*lines);
  const VeltroImageUtils::Thumbnail thumb = png.empty()
                                                ? VeltroImageUtils::Thumbnail{}
                                                : VeltroImageUtils::MakeThumbnail(picture, w2, h2);
  if (png.empty() || thumb.jpeg.empty() || !VeltroIO::WriteBytes(drawingName + ".png", png) ||
      !VeltroIO::WriteBytes(drawingName + "_thumb.jpg", thumb.jpeg)) {
    VeltroIO::Delete(drawingName + ".png");
    VeltroIO::Delete(drawingName + "_thumb.jpg");
    logError("SaveLoad: the created mandala " + drawingName + " could not be stored");
    if (ISaveNotices* n = notices.get()) n->ShowNotification(kSavingFailedText);
    return false;
  }
  if (thumb.picture) {
    const Rect whole{0, 0, static_cast<float>(thumb.picture->width()),
                     static_cast<float>(thumb.picture->height())};
    OnCreatedMandalaSaved(drawingName, Sprite::create(thumb.picture, whole, Vec2{0.5f, 0.5f}, 1));
  }
  log("Save Created Mandala 3: " + drawingName);
  return true;
}

// A random whole number from 0 to 1000000000 after "mandala_". The generator is seeded once per
// thread and then carried on, so calls in quick succession do not start from the same seed.
std::string SaveLoad::getNameForCreatedMandala() {
  static thread_local std::mt19937 random{std::random_device{}()};
  const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  return "mandala_" + std::to_string(static_cast<long long>(std::llround(r * 1000000000.0)));
}

// ---- saving ----

void SaveLoad::ensureFolders() {
  if (foldersMade_) return;
  // Set first and then combined with each result: one folder that cannot be made turns it back to
  // false, and the next save tries again. CreateDirectory stands before the flag in that test, so
  // a failure does not keep the remaining folders from being tried.
  foldersMade_ = true;
  DrawingFileSet::Recover("");
  for (const char* folder : {"clear", "mystery", "createdMandala", "coloredMandala"}) {
    if (!VeltroIO::DirectoryExists(folder))
      foldersMade_ = VeltroIO::CreateDirectory(folder) && foldersMade_;
    else
      DrawingFileSet::Recover(folder);
  }
  // Made with the first picture taken in, not before.
  if (VeltroIO::DirectoryExists(MyPages::kFolder)) DrawingFileSet::Recover(MyPages::kFolder);
}

void SaveLoad::OnBeforeScreenChange(ScreenType fromScreen, ScreenType toScreen) {
  // A value cast from outside the list is logged as its number.
  const auto number = static_cast<int32_t>(fromScreen);
  const bool known = number >= 0 && number < static_cast<int32_t>(kScreenTypes.size());
  log(std::string("SaveLoad: OnScreenChange from: ") +
      (known ? std::string(screenTypeName(fromScreen)) : std::to_string(number)));
  if (fromScreen == ScreenType::canvas) {
    log("SaveLoad: Start Saving from OnScreenChange");
    SaveTotalDrawing();
  }
  // A save still writing clears the flag when it is answered.
  if (toScreen == ScreenType::canvas && !pending_) busySaving = false;
}

// Starts a save and returns while its files are still being written. busySaving goes up here;
// runSaveSteps lowers it when it stops early, and saveAnswered lowers it for a save handed to the
// writer.
void SaveLoad::SaveTotalDrawing() {
  // Saves never overlap: the one before is answered first (its files are short to finish).
  if (pending_) FinishSaving();
  if (busySaving) {
    log("SaveLoad: wait ... busy");
    return;
  }
  log("SaveLoad: SaveTotalDrawing... Go!");
  busySaving = true;
  savingSuccess = true;
  runSaveSteps();
}

void SaveLoad::runSaveSteps() {
  DrawerMain* dm = cachedInstance<DrawerMain>();
  Coloring* coloring = cachedInstance<Coloring>();
  if (dm == nullptr || coloring == nullptr) {
    busySaving = false;
    return;
  }
  const ColoringPageTypes kind = coloring->CurrentType();
  if (!dm->boolSaveNecessary && kind != ColoringPageTypes::CleanCreatedMandala) {
    busySaving = false;
    return;
  }
  // The records are taken at zoom 1, and an object still being edited is saved as it looks.
  // (At rest, a reset would only lay every stamp and text out again as they are.)
  if (ZoomContainer* zoom = cachedInstance<ZoomContainer>(); zoom != nullptr && !zoom->AtRest())
    zoom->ResetZoom();
  if (StampManager* stamps = cachedInstance<StampManager>()) stamps->DeactivateStampEditMode(false);
  if (TextManager* texts = cachedInstance<TextManager>()) texts->DeactivateTextEditMode(false);
  if (static_cast<int32_t>(kind) > 8) {
    dm->markNothingToSave();
    busySaving = false;
    return;
  }
  const std::string mandala =
      kind == ColoringPageTypes::CleanCreatedMandala ? getNameForCreatedMandala() : std::string();
  ensureFolders();
  PendingSave save;
  save.nameBefore = coloring->Name();
  const std::string name =
      ClaimNameForSave(kind, save.nameBefore, systemNow(), mandala, &save.claimed);
  coloring->Name(name);

  save.name = name;
  save.kind = kind;
  save.thumbnail = std::make_shared<TexturePtr>();
  DrawingFileSet files(name);
  // A page made in the creator keeps its line art as a design of its own.
  if (!SaveStampsAndTexts(files) || !SaveDrawing(files, kind, save.thumbnail) ||
      (!mandala.empty() && !SaveCreatedMandala("createdMandala/" + mandala))) {
    savingSuccess = false;
    files.Discard();
    unnameAfterFailure(save, coloring);
    savingFailed();
    busySaving = false;
    return;
  }
  // The colour history as it is now, stored once the files are in place.
  if (ComplexColorbar* bar = cachedInstance<ComplexColorbar>()) {
    const std::vector<Color> colors = bar->HistoryColors();
    if (!colors.empty()) {
      save.historyKey = ColorHistoryNotation::Key(name);
      save.historyValue = ColorHistoryNotation::Encode(colors);
    }
  }
  // Changes from here on make the drawing worth saving again; a failure says so too.
  dm->markNothingToSave();
  std::vector<std::string> obsolete = save_as_raw ? kLeftByPngForm : kLeftByRawForm;
  // The files in place hold the name from then on.
  if (save.claimed) obsolete.emplace_back(kClaimSuffix);
  files.CommitInBackground(obsolete, outcomes_);
  pending_ = std::move(save);
}

// Blocks until the pending writes in the drawing's folder are done, then handles the answer at
// once. For "clear/coloring_1" that is the folder "clear". Afterwards pending_ is empty, with or
// without an answer, so a new save can start.
void SaveLoad::FinishSaving() {
  if (!pending_) return;
  // Refers into pending_, which takeOutcomes may empty; it must not be used after that call.
  const std::string& name = pending_->name;
  const size_t slash = name.rfind('/');
  VeltroIO::WaitForPendingWrites(slash == std::string::npos ? std::string()
                                                            : name.substr(0, slash));
  takeOutcomes();
  if (pending_) {
    // Its answer cannot come any more: the writes ended without one.
    saveAnswered({pending_->name, false, "the writes ended without an answer"});
  }
}

void SaveLoad::saveAnswered(const DrawingFileSet::Outcome& outcome) {
  PendingSave save = std::move(*pending_);
  pending_.reset();
  busySaving = false;
  Coloring* coloring = ending_ ? nullptr : cachedInstance<Coloring>();
  const bool sameDrawing = coloring != nullptr && coloring->Name() == save.name;
  if (!outcome.ok) {
    logError("SaveLoad: the files of " + save.name + " could not be written: " + outcome.error);
    savingSuccess = false;
    unnameAfterFailure(save, coloring);
    if (!ending_) savingFailed(sameDrawing);
    return;
  }
  if (save.historyValue.size() > 1) preferences().setString(save.historyKey, save.historyValue);
  if (sameDrawing && coloring->CurrentType() == save.kind)
    coloring->CurrentType(KindAfterSave(save.kind));
  if (ending_) return;
  if (const TexturePtr& thumb = *save.thumbnail) {
    const Rect whole{0, 0, static_cast<float>(thumb->width()), static_cast<float>(thumb->height())};
    OnColoringSaved(save.name, save.kind, Sprite::create(thumb, whole, Vec2{0.5f, 0.5f}, 1));
  }
}

// A drawing whose first save failed is still the fresh page it was: the next save names it
// anew, from the page's own name.
void SaveLoad::unnameAfterFailure(const PendingSave& save, Coloring* coloring) {
  if (save.claimed) VeltroIO::Delete(save.name + std::string(kClaimSuffix));
  if (coloring != nullptr && coloring->Name() == save.name && coloring->CurrentType() == save.kind)
    coloring->Name(save.nameBefore);
}

// Hands the outcome of the pending save to saveAnswered. A failure under another name is still
// shown to the user, but with false, since the open drawing is not the one that failed.
void SaveLoad::takeOutcomes() {
  for (const DrawingFileSet::Outcome& o : outcomes_->take()) {
    if (pending_ && o.name == pending_->name) {
      saveAnswered(o);
    } else if (!o.ok) {
      logError("SaveLoad: the files of " + o.name + " could not be written: " + o.error);
      savingFailed(false);
    }
  }
}

void SaveLoad::savingFailed(bool sameDrawing) {
  log("SaveLoad: Cleanup Saving Mandala");
  // The next way out tries again.
  if (DrawerMain* dm = cachedInstance<DrawerMain>(); dm != nullptr && sameDrawing)
    dm->markSaveNecessary();
  if (ISaveNotices* n = notices.get()) n->ShowNotification(kSavingFailedText);
  logError(std::string("SaveLoad: ") + kSavingFailedText);
}

// Outcomes are fetched here rather than acted on by the writer, so the drawing, the notices and
// the listeners are touched from this thread only.
void SaveLoad::update() {
  takeOutcomes();
}

void SaveLoad::onDestroy() {
  // Has to be set before the wait: saveAnswered then looks up no other object and shows no notice,
  // but still stores the colour history of a finished save.
  ending_ = true;
  FinishSaving();
}

namespace {
// The bytes of a ".raw" file of these pixels, in the stored format (32-bit ARGB).
std::optional<std::vector<uint8_t>> rawFileOf(const Texture& picture, std::string* error) {
  // The record carries both the pixel bytes and a format code, so the picture is brought to ARGB32
  // first and the two agree. Working on a copy leaves the shared capture unchanged for the other
  // tasks.
  const Texture argb = picture.format() == TextureFormat::ARGB32
                           ? Texture(picture)
                           : picture.converted(TextureFormat::ARGB32);
  VeltroIO::RawTexture record;
  record.TextureRaw = argb.data();
  record.Height = argb.height();
  record.Width = argb.width();
  record.RawTextureFormat = VeltroIO::formatCode(argb.format());
  std::vector<uint8_t> bytes = VeltroIO::encodeRawFile(std::move(record), true, error);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

// Four bytes per pixel: 1080 × 1500 is logged as 6480000 bytes. The factors are widened before
// multiplying, so a large picture does not overflow int. SaveDrawing calls this when it queues the
// file, not when the file is written.
void logRawWrite(int width, int height) {
  log("VeltroIO: SaveTextureBinary: height " + std::to_string(height) + ", width " +
      std::to_string(width) + ", " +
      std::to_string(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) + " bytes");
}
}  // namespace

bool SaveLoad::SaveStampsAndTexts(DrawingFileSet& files) {
  StampList.clear();
  TextList.clear();
  // One counter runs through stamps and texts together, so the numbers show how the two kinds lie
  // among each other. A stamp, a text and a stamp get 0, 1 and 2, and DrawOrder rebuilds that
  // sequence on loading.
  int32_t order = 0;
  StampManager* stamps = cachedInstance<StampManager>();
  TextManager* texts = cachedInstance<TextManager>();
  Node* stampLayer = stamps != nullptr ? stamps->StampContainerParent() : nullptr;
  Node* textLayer = texts != nullptr ? texts->TextContainerParent() : nullptr;
  const size_t count = stampLayer != nullptr ? stampLayer->childCount() : 0;
  for (size_t i = 0; i < count; ++i) {
    Node* child = stampLayer->child(i);
    if (child == nullptr || !child->activeInHierarchy()) continue;
    if (auto* stamp = child->getComponent<StampObject>())
      StampList.push_back(stamp->ToSaveObject(order++));
    // Stamps and texts may share one layer, and then the child itself is asked for a text. With
    // two layers, the text at the same index is taken, if there is one.
    Node* textChild = textLayer == stampLayer                               ? child
                      : textLayer != nullptr && i < textLayer->childCount() ? textLayer->child(i)
                                                                            : nullptr;
    if (textChild != nullptr)
      if (auto* text = textChild->getComponent<TextObject>())
        TextList.push_back(text->ToSaveObject(order++));
  }
  // Written as text on the writer thread; a record that cannot be written fails the save there.
  files.WriteInBackground(
      ".xml",
      [records = std::vector<StampSaveRecord>(StampList.begin(), StampList.end())](
          std::string* error) -> std::optional<std::vector<uint8_t>> {
        const auto xml = xml::writeStampRecords(records, error);
        if (!xml) return std::nullopt;
        return std::vector<uint8_t>(xml->begin(), xml->end());
      });
  // The task owns a copy of the records. StampList and TextList are members that the next load or
  // save clears, possibly while the writer is still at work.
  files.WriteInBackground("_text.xml",
                          [records = std::vector<TextSaveRecord>(TextList.begin(), TextList.end())](
                              std::string* error) -> std::optional<std::vector<uint8_t>> {
                            const auto xml = xml::writeTextRecords(records, error);
                            if (!xml) return std::nullopt;
                            return std::vector<uint8_t>(xml->begin(), xml->end());
                          });
  // Says only that the work was queued. An error in writing the records comes later, through the
  // outcome of the whole set.
  return true;
}

namespace {
// A picture of the capture once it is drawn (the last one when there are fewer); nothing, and
// the reason, when it could not be drawn.
std::shared_ptr<const Texture> pictureOf(const OffscreenPictures& pictures, size_t i,
                                         std::string* error) {
  // get waits until the pictures are drawn, and throws here if drawing failed. The tasks of one
  // save share the same future, so they see the same pictures. The catch turns the exception into
  // a reason, which the file set can report as a failed save.
  try {
    const std::vector<TexturePtr>& all = pictures.get();
    if (!all.empty()) return all[std::min(i, all.size() - 1)];
  } catch (const std::exception& e) {
    *error = std::string("the drawing cannot be drawn: ") + e.what();
    return nullptr;
  }
  *error = "the drawing cannot be drawn";
  return nullptr;
}
}  // namespace

bool SaveLoad::SaveDrawing(DrawingFileSet& files, ColoringPageTypes /*coloringPageTypes*/,
                           const std::shared_ptr<TexturePtr>& thumbnail) {
  const int w = std::max(canvasSizeX, 1), h = std::max(canvasSizeY, 1);
  const int w2 = std::max(canvasSizeX / 2, 1), h2 = std::max(canvasSizeY / 2, 1);
  // Drawn in the renderer's own byte order (a plain copy); the writer thread turns them into
  // the stored format.
  const OffscreenPictures pictures = captureCleanAndTotalLater();
  constexpr size_t kClean = 0, kTotal = 1;

  if (save_as_raw) {
    files.WriteInBackground("_clean.png", [pictures](std::string* error) {
      const auto clean = pictureOf(pictures, kClean, error);
      if (!clean) return std::optional<std::vector<uint8_t>>();
      // The page, its fills and strokes are flat colours: unfiltered rows pack them best.
      std::vector<uint8_t> png = encodePng(*clean, PngFilters::None);
      if (png.empty()) *error = "the clean image cannot be encoded";
      return png.empty() ? std::nullopt : std::optional(std::move(png));
    });
    files.WriteInBackground("_share.jpg", [pictures](std::string* error) {
      const auto total = pictureOf(pictures, kTotal, error);
      if (!total) return std::optional<std::vector<uint8_t>>();
      std::vector<uint8_t> jpeg = encodeJpeg(*total, kShareQuality);
      if (jpeg.empty()) *error = "the share image cannot be encoded";
      return jpeg.empty() ? std::nullopt : std::optional(std::move(jpeg));
    });
    files.WriteInBackground(
        "_total.jpg",
        [pictures, thumbnail, w2, h2](std::string* error) -> std::optional<std::vector<uint8_t>> {
          const auto total = pictureOf(pictures, kTotal, error);
          if (!total) return std::nullopt;
          VeltroImageUtils::Thumbnail thumb = VeltroImageUtils::MakeThumbnail(*total, w2, h2);
          if (thumb.jpeg.empty()) {
            *error = "the thumbnail cannot be made";
            return std::nullopt;
          }
          *thumbnail = std::move(thumb.picture);
          return std::move(thumb.jpeg);
        });
  } else {
    logRawWrite(w, h);
    files.WriteInBackground("_clean.raw", [pictures](std::string* error) {
      const auto clean = pictureOf(pictures, kClean, error);
      return clean ? rawFileOf(*clean, error) : std::nullopt;
    });
    logRawWrite(w, h);
    files.WriteInBackground("_share.raw", [pictures](std::string* error) {
      const auto total = pictureOf(pictures, kTotal, error);
      return total ? rawFileOf(*total, error) : std::nullopt;
    });
    logRawWrite(w2, h2);
    files.WriteInBackground("_total.raw", [pictures, thumbnail, w2, h2](std::string* error) {
      const auto total = pictureOf(pictures, kTotal, error);
      if (!total) return std::optional<std::vector<uint8_t>>();
      auto half = std::make_shared<Texture>(total->scaled(w2, h2));
      auto bytes = rawFileOf(*half, error);
      if (bytes) *thumbnail = std::move(half);
      return bytes;
    });
  }
  return true;
}

// Saves when the app goes to the background, but only from a canvas that is on screen and not
// marked clear. While an advert or the gallery has the focus the pause is ignored, as SaveImage
// arranges through IsShowAds.
void SaveLoad::onApplicationPause(bool paused) {
  if (!paused) return;
  DrawerMain* dm = cachedInstance<DrawerMain>();
  IScreenFlow* flow = screens.get();
  const IAdvertState* ads = world().findObjectOfType<IAdvertState>(true);
  if (dm == nullptr || dm->boolCanvasClear || (ads != nullptr && ads->IsShowAds()) ||
      flow == nullptr || !flow->IsCanvasScreenShown())
    return;
  SaveTotalDrawing();
  if (ISaveNotices* n = notices.get()) n->ShowWait(false);
}

void SaveLoad::SaveBeforeQuit() {
  log("SaveLoad: saving before the app ends");
  // A save still writing is answered first: a failed one leaves the drawing to save again.
  FinishSaving();
  // Goes through the same conditions as a pause, so nothing is saved away from the canvas. The
  // wait that follows is needed because no later update can be counted on to fetch the answer.
  onApplicationPause(true);
  FinishSaving();
}

}  // namespace cb

namespace cb {

// ---- reopening ----

namespace {

// The folders IsSafeDrawingName accepts. A new folder in NameForSave has to be added here too, or
// its drawings are refused on opening; ensureFolders and getSavedDrawingFileNames hold lists of
// their own.
constexpr std::string_view kDrawingFolders[] = {"clear", "mystery", "coloredMandala",
                                                "createdMandala", MyPages::kFolder};

// What the gallery's tile of a saved drawing tells the page loader.
class SavedDrawingTile : public IColoringPageThumbnail {
 public:
  explicit SavedDrawingTile(std::string name) : name_(std::move(name)) {}
  std::string coloringPageName() const override { return name_; }
  // The kind is read from the folder that NameForSave chose. "mystery/cat_1" is both a colouring
  // page and a mystery page, "cat1" a colouring page only, and "clear/coloring_1" neither.
  bool isColoringPage() const override { return !name_.starts_with("clear/"); }
  bool isSavedDrawing() const override { return true; }
  bool isMysteryColoringPage() const override { return name_.starts_with("mystery/"); }
  bool isCreatedMandala() const override { return name_.starts_with("coloredMandala/"); }
  std::string objectName() const override { return name_; }
  void ShowClick() override {}
  void ResetClick() override {}

 private:
  std::string name_;
};

}  // namespace

bool SaveLoad::IsSafeDrawingName(const std::string& drawingName) {
  if (drawingName.empty() || drawingName.find('\\') != std::string::npos ||
      drawingName.find('\0') != std::string::npos)
    return false;
  const size_t slash = drawingName.find('/');
  const std::string_view base = slash == std::string::npos
                                    ? std::string_view(drawingName)
                                    : std::string_view(drawingName).substr(slash + 1);
  if (base.empty() || base.find('/') != std::string_view::npos || base == "." || base == ".." ||
      base.starts_with("."))
    return false;
  if (slash == std::string::npos) return true;
  const std::string_view folder = std::string_view(drawingName).substr(0, slash);
  for (std::string_view f : kDrawingFolders)
    if (folder == f) return true;
  return false;
}

bool SaveLoad::OpenSavedDrawing(const std::string& drawingName) {
  if (!IsSafeDrawingName(drawingName)) {
    logError("SaveLoad: \"" + drawingName + "\" is not the name of a saved drawing; skipped");
    return false;
  }
  const size_t slash = drawingName.rfind('/');
  DrawingFileSet::Recover(slash == std::string::npos ? std::string()
                                                     : drawingName.substr(0, slash));
  if (!VeltroIO::Exists(drawingName + "_clean.png") &&
      !VeltroIO::Exists(drawingName + "_clean.raw")) {
    logError("SaveLoad: there is no saved drawing named \"" + drawingName + "\"");
    return false;
  }
  Coloring* coloring = cachedInstance<Coloring>();
  if (coloring == nullptr) return false;
  openedThumbnail_ = std::make_unique<SavedDrawingTile>(drawingName);
  coloring->loadKleurplaatFromImage(openedThumbnail_.get());
  return true;
}

TexturePtr SaveLoad::readCleanImage(const std::string& drawingName) {
  if (peekedClean_ && peekedName_ == drawingName) {
    TexturePtr kept = std::move(peekedClean_);
    peekedName_.clear();
    return kept;
  }
  // A save of this drawing a moment ago may still be writing its files.
  const size_t slash = drawingName.rfind('/');
  VeltroIO::WaitForPendingWrites(slash == std::string::npos ? std::string()
                                                            : drawingName.substr(0, slash));
  TexturePtr clean;
  if (VeltroIO::Exists(drawingName + "_clean.png")) {
    log("SaveLoad: LoadSavedColoringPage clean png");
    clean = VeltroIO::ImportImageToTexture(drawingName + "_clean.png", VeltroIO::ImageEncoding::PNG,
                                           TextureFormat::ARGB32);
    // A picture that could not be decoded stays the neutral 1 × 1 texture.
    if (clean && clean->width() <= 1 && clean->height() <= 1) clean = nullptr;
  } else {
    log("SaveLoad: LoadSavedColoringPage clean raw");
    clean = VeltroIO::ImportImageToTexture(drawingName + "_clean.raw", VeltroIO::ImageEncoding::RAW,
                                           TextureFormat::ARGB32);
    if (clean && clean->width() <= 1 && clean->height() <= 1) clean = nullptr;
  }
  return clean;
}

RectInt SaveLoad::SavedDrawingSize(const std::string& drawingName) {
  peekedClean_.reset();
  peekedName_.clear();
  if (!IsSafeDrawingName(drawingName)) return {};
  TexturePtr clean = readCleanImage(drawingName);
  if (!clean) return {};
  peekedName_ = drawingName;
  peekedClean_ = clean;
  return {0, 0, clean->width(), clean->height()};
}

void SaveLoad::LoadSavedColoringPageWithStamps(const std::string& drawingName) {
  log("SaveLoad: LoadSavedColoringPageWithStamps");
  if (!IsSafeDrawingName(drawingName)) {
    logError("Error....: \"" + drawingName + "\" is not the name of a saved drawing");
    return;
  }
  const int w = std::max(canvasSizeX, 1), h = std::max(canvasSizeY, 1);
  TexturePtr clean = readCleanImage(drawingName);
  float shownHeight = static_cast<float>(h);
  // A raw picture keeps its own shape across the canvas's width.
  if (clean && !VeltroIO::Exists(drawingName + "_clean.png"))
    shownHeight = static_cast<float>(w) * static_cast<float>(clean->height()) /
                  static_cast<float>(clean->width());
  if (!clean) {
    logError("Error....: the clean image of " + drawingName + " cannot be read");
    return;
  }
  clean->setFilterMode(FilterMode::Bilinear);
  loadingTextureClean = clean;
  const Rect whole{0, 0, static_cast<float>(clean->width()), static_cast<float>(clean->height())};
  backgroundImage = Sprite::create(clean, whole, Vec2{0.5f, 0.5f}, 1);
  if (SpriteRenderer* r = loadedDrawingRenderer.get()) {
    r->setSprite(backgroundImage);
    Node& n = r->node();
    n.setLocalScale({static_cast<float>(w) / whole.width, shownHeight / whole.height, 1});
    n.setPosition({static_cast<float>(w) / 2, static_cast<float>(canvasMinY) + shownHeight / 2,
                   n.position().z});
  }
  if (!LoadStamps(drawingName) || !LoadTexts(drawingName)) return;
  DrawLoadedObjects();
}

namespace {
// A record file far beyond any drawing made by hand (a damaged or a made-up one) opens with
// its first objects, so the canvas does not wait minutes for the rest.
template <class Records>
void keepFirstObjects(Records& records, const std::string& file, const char* what) {
  if (records.size() <= SaveLoad::kMaxLoadedObjects) return;
  logWarning("SaveLoad: " + file + " holds " + std::to_string(records.size()) + " " + what +
             "; only the first " + std::to_string(SaveLoad::kMaxLoadedObjects) + " are loaded");
  records.resize(SaveLoad::kMaxLoadedObjects);
}
}  // namespace

bool SaveLoad::LoadStamps(const std::string& fileName) {
  log("SaveLoad:  Stamps");
  StampList.clear();
  const bool xmlFile = VeltroIO::Exists(fileName + ".xml");
  if (!xmlFile && !VeltroIO::Exists(fileName + ".csl")) return true;
  const std::string file = fileName + (xmlFile ? ".xml" : ".csl");
  const auto bytes = VeltroIO::ReadBytes(file);
  std::string why = "the file cannot be read";
  std::optional<std::vector<StampSaveRecord>> records;
  if (bytes && xmlFile)
    records = xml::readStampRecords(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  else if (bytes)
    records = nrbf::readStampList(*bytes, &why);
  if (!records) {
    logError("Error....: " + file + ": " + why);
    return false;
  }
  keepFirstObjects(*records, file, "stamps");
  StampList.reserve(records->size());
  for (const StampSaveRecord& r : *records)
    StampList.emplace_back(r);
  return true;
}

bool SaveLoad::LoadTexts(const std::string& fileName) {
  log("SaveLoad: Load Text");
  TextList.clear();
  const std::string file = fileName + "_text.xml";
  if (!VeltroIO::Exists(file)) return true;
  const auto bytes = VeltroIO::ReadBytes(file);
  std::string why = "the file cannot be read";
  std::optional<std::vector<TextSaveRecord>> records;
  if (bytes)
    records = xml::readTextRecords(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!records) {
    logError("Error....: " + file + ": " + why);
    return false;
  }
  keepFirstObjects(*records, file, "texts");
  TextList.reserve(records->size());
  for (const TextSaveRecord& r : *records)
    TextList.emplace_back(r);
  return true;
}

std::vector<SaveLoad::DrawStep> SaveLoad::DrawOrder(const std::vector<StampSaveObject>& stamps,
                                                    const std::vector<TextSaveObject>& texts) {
  std::vector<DrawStep> out;
  const bool noOrderKept =
      texts.empty() && (stamps.size() <= 1 ||
                        std::all_of(stamps.begin(), stamps.end(),
                                    [](const StampSaveObject& s) { return s.sortingOrder == 0; }));
  if (noOrderKept) {
    for (size_t i = 0; i < stamps.size(); ++i)
      out.push_back({false, i});
    return out;
  }
  const size_t n = stamps.size() + texts.size();
  out.reserve(n);
  // The first record of each order, found in one pass over each list.
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t> stampAt(n, kNone), textAt(n, kNone);
  const auto index = [n](std::vector<size_t>& at, size_t i, int32_t order) {
    if (order >= 0 && static_cast<size_t>(order) < n && at[static_cast<size_t>(order)] == kNone)
      at[static_cast<size_t>(order)] = i;
  };
  for (size_t i = 0; i < stamps.size(); ++i)
    index(stampAt, i, stamps[i].sortingOrder);
  for (size_t i = 0; i < texts.size(); ++i)
    index(textAt, i, texts[i].sortingOrder);
  std::vector<bool> stampDrawn(stamps.size(), false), textDrawn(texts.size(), false);
  for (size_t k = 0; k < n; ++k) {
    if (stampAt[k] != kNone) {
      out.push_back({false, stampAt[k]});
      stampDrawn[stampAt[k]] = true;
    }
    if (textAt[k] != kNone) {
      out.push_back({true, textAt[k]});
      textDrawn[textAt[k]] = true;
    }
  }
  // Records whose order is taken twice or lies beyond the count (a damaged file) are not
  // lost: they come last, in file order.
  for (size_t i = 0; i < stamps.size(); ++i)
    if (!stampDrawn[i]) out.push_back({false, i});
  for (size_t i = 0; i < texts.size(); ++i)
    if (!textDrawn[i]) out.push_back({true, i});
  return out;
}

void SaveLoad::DrawLoadedObjects() {
  log("SaveLoad: Draw Text/Stamp objects");
  if (StampList.empty() && TextList.empty()) {
    log("SaveLoad: No Stamps/Texts available");
    return;
  }
  StampManager* stamps = cachedInstance<StampManager>();
  TextManager* texts = cachedInstance<TextManager>();
  // Walking the merged order, rather than one list after the other, lets a text that lay between
  // two stamps come back between them. If one manager is missing, its records are skipped and the
  // others are still made.
  for (const DrawStep& step : DrawOrder(StampList, TextList)) {
    if (step.text) {
      if (texts != nullptr) texts->InstantiateText(TextList[step.index]);
    } else if (stamps != nullptr) {
      stamps->InstantiateStamp(StampList[step.index]);
    }
  }
}

}  // namespace cb

namespace cb {

// ---- sharing ----

void SaveLoad::ShareOnNextFrame(const std::string& mode) {
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ResetZoom();
  startRoutine(shareRoutine(mode));
}

// The mode is taken by value because the routine goes on after its caller has returned; a
// reference to the caller's string could be dangling by then. The frame in between lets the closed
// popups and the wait notice take effect before the capture.
Routine SaveLoad::shareRoutine(std::string mode) {
  if (IPopups* p = popups.get()) p->CloseAllPopups();
  if (ISaveNotices* n = notices.get()) n->ShowWait(true);
  co_await NextFrame();
  ShareDrawing(mode);
}

// Raises the wait notice itself, so it also shows when this is called without the routine. The
// picture is captured before the mode is looked at further; an unknown mode therefore captures but
// sends nothing.
void SaveLoad::ShareDrawing(const std::string& mode) {
  if (ISaveNotices* n = notices.get()) n->ShowWait(true);
  if (mode == "puzzle")
    fetchTextureFullPuzzle();
  else
    fetchTextureFullShare();
  log("SaveLoad: ShareMode: " + mode);
  IArtworkSharing* to = sharing.get();
  const auto share = [&](const std::string& message, const TexturePtr& picture,
                         sharingMethods method) {
    if (to != nullptr && picture)
      to->ShareImageTextureOnAndroidWithMethod(message, *picture, method);
  };
  if (mode == "share") {
    if (to != nullptr && sharingTexture)
      to->ShareWithShareSheet(*sharingTexture, "screenshot", "Nice Coloring", "");
  } else if (mode == "save") {
    MakeScreenshotToGallery();
    // The desktop's save is done when it returns, and no other app took the focus.
    if (ISaveNotices* n = notices.get()) n->ShowWait(false);
  } else if (mode == "face") {
    // The helper checks the receiver as well, but StoreIdentifier is called before the helper
    // runs, so the test is needed here. The same holds for ShareMessage below.
    if (to != nullptr) share(to->StoreIdentifier(), sharingTexture, sharingMethods::Facebook);
  } else if (mode == "all" || mode == "twit" || mode == "whatsapp" || mode == "mail") {
    const sharingMethods method = mode == "all"        ? sharingMethods::General
                                  : mode == "twit"     ? sharingMethods::Twitter
                                  : mode == "whatsapp" ? sharingMethods::Whatsapp
                                                       : sharingMethods::Email;
    if (to != nullptr) share(to->ShareMessage(), sharingTexture, method);
  } else if (mode == "puzzle") {
    if (to != nullptr) share(to->ShareMessage(), puzzleTexture, sharingMethods::Puzzle);
  }
}

}  // namespace cb
