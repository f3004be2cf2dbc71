#include "shell/picture_import_screen.h"

#include <algorithm>
#include <cmath>

#include "colour/main_color_bar_controller.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "page/line_art_converter.h"
#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/text/translate.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_canvas.h"
#include "shell/coloring_screen.h"
#include "shell/popup_manager.h"
#include "shell/popup_panels.h"
#include "shell/popup_screen.h"
#include "shell/ui_parts.h"
#include "shell/window_manager.h"
#include "storage/init_coloringpage_index.h"
#include "storage/my_pages_store.h"
#include "storage/save_load.h"

namespace cb {

// Takes the place of a chooser tile, so the loader can be given a bare page name through the
// interface it expects. There is nothing on screen to mark, hence the empty click methods.
class PictureImportScreen::PageTile : public IColoringPageThumbnail {
 public:
  explicit PageTile(std::string page) : page_(std::move(page)) {}
  std::string coloringPageName() const override { return page_; }
  bool isColoringPage() const override { return true; }
  bool isSavedDrawing() const override { return false; }
  bool isMysteryColoringPage() const override { return false; }
  bool isCreatedMandala() const override { return false; }
  std::string objectName() const override { return page_; }
  void ShowClick() override {}
  void ResetClick() override {}

 private:
  std::string page_;
};

namespace {

using namespace ui_parts;

constexpr float kMaxPanelW = 640, kMaxPanelH = 760;
// The slider counts whole steps and the converter takes a share of this number: step 7 means a
// detail of 0.7.
constexpr int kDetailSteps = 10;

// The canvas band the page will fill: a picture larger than it is scaled down as it is read.
void canvasBand(const World& world, int& w, int& h) {
  const CanvasBackground* bg = CanvasBackground::Instance();
  if (bg != nullptr && bg->ReferenceCanvasHeight() > 0) {
    w = bg->referenceScreenWidth;
    h = bg->ReferenceCanvasHeight();
    return;
  }
  w = world.drawingScreen().width;
  h = world.drawingScreen().height;
  if (bg != nullptr && bg->canvasHeight > 0) h = bg->canvasHeight;
}

// The slider of the amount of detail, whole steps from 0 to kDetailSteps.
Slider* makeDetailSlider(World& world, Node* parent) {
  // The slider is 240 narrower than the row, which leaves 120 at each end for a caption 110 wide.
  Node* sl = ui_parts::node(world, "PictureDetail", parent, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                            {0, 0}, {-240, 44});
  image(sl, {0, 0, 0, 0});  // takes the taps beside the track
  Node* track =
      ui_parts::node(world, "track", sl, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-24, 10});
  image(track, kLit, 5)->setRaycastTarget(false);
  Node* fillArea =
      ui_parts::node(world, "fillArea", sl, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-24, 10});
  Node* fill = world.createNode("fill", fillArea);
  rectOf(*fill).stretch();
  image(fill, kAccent, 5)->setRaycastTarget(false);
  // Inset by 12 at both sides like the track, so the middle of the handle travels exactly from one
  // end of the track to the other.
  Node* handleArea =
      ui_parts::node(world, "handleArea", sl, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0});
  Node* handle = ui_parts::node(world, "handle", handleArea, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f},
                                {0, 0}, {34, 34});
  image(handle, Color::white(), 17)->setRaycastTarget(false);
  Node* dot = ui_parts::node(world, "dot", handle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {16, 16});
  image(dot, kAccent, 8)->setRaycastTarget(false);
  auto* slider = sl->addComponent<Slider>();
  slider->setRange(0, kDetailSteps);
  slider->setWholeNumbers(true);
  slider->setFillRect(&rectOf(*fill));
  slider->setHandleRect(&rectOf(*handle));
  // The default is a share from 0 to 1, so it is multiplied up into steps here, as detail divides
  // it back.
  slider->setValueWithoutNotify(LineArtConverter::kDefaultDetail * kDetailSteps);
  return slider;
}

// A caption beside the slider, at one of its ends.
void sliderEnd(World& world, Node* row, const std::string& text, float anchorX) {
  // One number serves as anchor and pivot: 0 sets the caption's left edge on the row's left edge,
  // 1 its right edge on the right.
  Node* n = ui_parts::node(world, "caption", row, {anchorX, 0.5f}, {anchorX, 0.5f}, {anchorX, 0.5f},
                           {0, 0}, {110, 44});
  caption(world, n, text, "Quicksand", 18, kInk);
}

}  // namespace

PictureImportScreen* PictureImportScreen::instance() {
  return cachedInstance<PictureImportScreen>();
}

PictureImportScreen* PictureImportScreen::build(World& world) {
  Node* root = world.createNode("PictureImportGUICanvas");
  auto* c = root->addComponent<UICanvas>();
  c->setSortingOrder(49);  // above the screens, with the other popups
  c->setScaleFactor(ColoringScreen::scaleFor(world.screen().width, world.screen().height));
  auto* screen = root->addComponent<PictureImportScreen>();
  screen->canvas = c->ref<UICanvas>();
  PopupManager* popups = PopupManager::instance();
  PictureImportScreen* s = screen;

  // The preview: the page as it will look, the detail slider, the two answers.
  Node* body = nullptr;
  PopupPanels::panel(world, root, "PicturePopup", PopupType::PictureImport, {420, 640}, &body);
  screen->panel = body->ref();
  Node* title =
      ui_parts::node(world, "title", body, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-48, 48});
  caption(world, title, tr("Your picture as a page"), "Comic Neue", 26, kAccent);
  Node* frame = world.createNode("PictureFrame", body);
  rectOf(*frame).stretch(24, 168, 24, 72);
  image(frame, {0.96f, 0.95f, 1.0f, 1}, 16)->setRaycastTarget(false);
  Node* picture = world.createNode("PicturePreview", frame);
  rectOf(*picture).stretch(10, 10, 10, 10);
  Image* shown = image(picture, Color::white());
  shown->setPreserveAspect(true);
  shown->setRaycastTarget(false);
  screen->preview = shown->ref<Image>();
  Node* row = ui_parts::node(world, "PictureDetailRow", body, {0, 0}, {1, 0}, {0.5f, 0}, {0, 96},
                             {-32, 56});
  sliderEnd(world, row, tr("Fewer lines"), 0);
  sliderEnd(world, row, tr("More lines"), 1);
  screen->detailSlider = makeDetailSlider(world, row)->ref<Slider>();
  PopupPanels::textButton(world, "PictureCancel", body, {24, 24, 150, 56}, tr("Cancel"),
                          PopupPanels::kLit, PopupPanels::kAccent)
      ->onClick.add([s] { s->Cancel(); });
  Button* accept = PopupPanels::textButton(world, "PictureAccept", body, {0, 24, 200, 56},
                                           tr("Color it"), PopupPanels::kAccent, Color::white());
  rectOf(accept->node()).set({1, 0}, {1, 0}, {1, 0}, {-24, 24}, {200, 56});
  accept->onClick.add([s] { s->Accept(); });

  // The question before one of "My pages" leaves the chooser.
  Node* question = nullptr;
  PopupPanels::panel(world, root, "DeleteMyPagePopup", PopupType::DeleteMyPage, {380, 220},
                     &question);
  PopupPanels::text(world, question, tr("Delete this page? Drawings colored on it stay."), 22,
                    PopupPanels::kInk, {24, 100, 332, 100});
  PopupPanels::textButton(world, "DeleteMyPageNo", question, {24, 24, 158, 56}, tr("Keep"),
                          PopupPanels::kLit, PopupPanels::kAccent)
      ->onClick.add([popups] {
        if (popups != nullptr) popups->ClosePopup(PopupType::DeleteMyPage);
      });
  PopupPanels::textButton(world, "DeleteMyPageYes", question, {198, 24, 158, 56}, tr("Delete"),
                          PopupPanels::kDanger, Color::white())
      ->onClick.add([popups] {
        if (popups != nullptr) popups->ClosePopup(PopupType::DeleteMyPage);
        if (InitColoringpageIndex* index = InitColoringpageIndex::instance())
          index->RemoveMyPageFromIndex();
      });
  if (InitColoringpageIndex* index = InitColoringpageIndex::instance())
    index->OnDeleteMyPageAsked.add([popups] {
      if (popups == nullptr) return;
      popups->OpenPopup(PopupType::DeleteMyPage);
      log("PictureImport: asks DeleteMyPage");
    });
  screen->fitPanel();
  return screen;
}

float PictureImportScreen::detail() const {
  const Slider* s = detailSlider.get();
  return s != nullptr ? s->value() / kDetailSteps : LineArtConverter::kDefaultDetail;
}

// Works in canvas units: the window divided by the scale, less a margin, then capped, then held
// above a floor. At scale 2 a window of 1200 by 1600 gives 568 by 720. In a small window the floor
// of 360 by 420 wins over the margin.
void PictureImportScreen::fitPanel() {
  const Screen& s = world().screen();
  const float scale = ColoringScreen::scaleFor(s.width, s.height);
  if (UICanvas* c = canvas.get()) c->setScaleFactor(scale);
  Node* p = panel.get();
  if (p == nullptr || scale <= 0) return;
  const float w = std::min(kMaxPanelW, static_cast<float>(s.width) / scale - 32);
  const float h = std::min(kMaxPanelH, static_cast<float>(s.height) / scale - 80);
  rectOf(*p).setSizeDelta({std::max(w, 360.0f), std::max(h, 420.0f)});
}

void PictureImportScreen::update() {
  const Screen& s = world().screen();
  // The remembered size starts at 0 by 0, so the first frame fits the panel as well.
  if (s.width != width_ || s.height != height_) {
    width_ = s.width;
    height_ = s.height;
    fitPanel();
  }
  takeDropped();
  // The slider's step, once a frame at most: a drag redraws as the step changes.
  if (picture_ && std::abs(detail() - convertedDetail_) > 1e-4f) convert();
}

void PictureImportScreen::takeDropped() {
  const std::vector<std::string>& dropped = world().input().droppedFiles();
  if (dropped.empty()) return;
  // The first opens; the others become pages that wait in the chooser (a second preview would
  // replace the first), a photo's at the default amount of detail.
  for (size_t i = 1; i < dropped.size(); ++i)
    storeOnly(dropped[i]);
  Take(dropped.front());
}

// The picture at `path`, fitted to the canvas band; null (and a warning) when it is none.
TexturePtr PictureImportScreen::readPicture(const std::string& path) const {
  int w = 0, h = 0;
  canvasBand(world(), w, h);
  std::string error;
  TexturePtr picture;
  if (auto bytes = readFile(path, &error))
    picture = decodeImageFitting(*bytes, w, h, TextureFormat::RGBA32, &error);
  if (!picture) logWarning("PictureImport: " + path + " is not a picture: " + error);
  return picture;
}

void PictureImportScreen::storeOnly(const std::string& path) {
  TexturePtr picture = readPicture(path);
  if (!picture) {
    return;
  }
  const bool lineArt = LineArtConverter::Classify(*picture) == LineArtConverter::Kind::LineArt;
  const TexturePtr page =
      lineArt ? LineArtConverter::FromLineArt(*picture)
              : LineArtConverter::FromPhoto(*picture, LineArtConverter::kDefaultDetail);
  const std::string stored = page ? store(*page, path) : std::string();
  if (!stored.empty()) log("PictureImport: " + path + " waits in the chooser as " + stored);
}

PictureImportScreen::Outcome PictureImportScreen::Take(const std::string& path, bool openHere) {
  log("PictureImport: taking " + path);
  PopupManager* popups = PopupManager::instance();
  TexturePtr picture = readPicture(path);
  if (!picture) {
    // The start's caller opens a blank page instead and says why.
    if (!openHere && popups != nullptr) popups->ShowNotification(kNotAPictureText);
    return Outcome::NotAPicture;
  }
  if (LineArtConverter::Classify(*picture) == LineArtConverter::Kind::LineArt) {
    log("PictureImport: " + path + " is line art");
    const std::string page = store(*LineArtConverter::FromLineArt(*picture), path);
    if (page.empty()) return Outcome::NotStored;
    openStored(page, openHere);
    return Outcome::Opened;
  }
  log("PictureImport: " + path + " is a photo; its outlines are drawn");
  // A preview already open goes first, and with it its picture.
  if (popups != nullptr) popups->CloseAllPopups();
  picture_ = std::move(picture);
  file_ = path;
  if (Slider* s = detailSlider.get())
    s->setValueWithoutNotify(LineArtConverter::kDefaultDetail * kDetailSteps);
  showPreview();
  return Outcome::InPreview;
}

// Starts from the kept photo each time, not from the last page, so moving the slider back and
// forth loses nothing. The detail is noted before the work, and update stays quiet until the
// slider leaves it.
void PictureImportScreen::convert() {
  if (!picture_) return;
  convertedDetail_ = detail();
  page_ = LineArtConverter::FromPhoto(*picture_, convertedDetail_);
  if (Image* p = preview.get())
    p->setSprite(Sprite::create(LineArtConverter::Preview(*page_), {0.5f, 0.5f}, 1, "preview"));
}

void PictureImportScreen::showPreview() {
  // Converted before the popup opens, so the frame already holds a page when it appears.
  convert();
  PopupManager* popups = PopupManager::instance();
  if (popups == nullptr) return;
  accepted_ = false;
  // The action holds a Ref and not a plain pointer, since the popup manager keeps it until some
  // later close and the screen may be gone by then.
  popups->OpenPopup(PopupType::PictureImport, [self = ref<PictureImportScreen>()] {
    if (PictureImportScreen* s = self.get()) s->closed();
  });
  log("PictureImport: the preview is ready");
}

void PictureImportScreen::Accept() {
  // Has to be set before ClosePopup, which runs closed within the same call; set afterwards, the
  // page would be dropped as if cancelled.
  accepted_ = true;
  if (PopupManager* popups = PopupManager::instance())
    popups->ClosePopup(PopupType::PictureImport);
  else
    closed();
}

void PictureImportScreen::Cancel() {
  accepted_ = false;
  if (PopupManager* popups = PopupManager::instance())
    popups->ClosePopup(PopupType::PictureImport);
  else
    closed();
}

// However the preview closes (its answers, the back key, another popup), the picture goes;
// only an accept keeps its page.
void PictureImportScreen::closed() {
  // What is still needed moves into locals, so the preview's members are cleared before store or
  // openStored can put up a notice.
  TexturePtr page = std::move(page_);
  const std::string file = std::move(file_);
  const bool accepted = accepted_;
  picture_.reset();
  page_.reset();
  // The slider yields 0 to 1, so -1 stands for nothing converted yet.
  convertedDetail_ = -1;
  accepted_ = false;
  if (Image* p = preview.get()) p->setSprite(nullptr);
  if (!accepted || !page) {
    log("PictureImport: the picture was not taken");
    return;
  }
  const std::string stored = store(*page, file);
  if (!stored.empty()) openStored(stored, false);
}

std::string PictureImportScreen::store(const Texture& lineArt, const std::string& file) {
  std::string page = MyPagesStore::Store(lineArt, file);
  if (page.empty()) {
    if (PopupManager* popups = PopupManager::instance()) popups->ShowNotification(kNotStoredText);
    return {};
  }
  if (InitColoringpageIndex* index = InitColoringpageIndex::instance())
    index->AddMyPageToIndex(page);
  return page;
}

void PictureImportScreen::openStored(const std::string& page, bool openHere) {
  if (openHere) {
    // The start's first page: as a shipped page opens at start.
    Coloring* coloring = Coloring::Instance();
    DrawerMain* dm = DrawerMain::Instance();
    // The page is stored by now, so giving up here loses no more than its opening.
    if (coloring == nullptr || dm == nullptr) return;
    dm->ClearCanvas();
    MainColorBarController* bars = MainColorBarController::Instance();
    if (bars != nullptr) bars->ResetColorBar();
    coloring->name = page;
    coloring->currentType = ColoringPageTypes::CleanColoringPage;
    coloring->loadKleurplaat(page, false, false, false);
    if (bars != nullptr) bars->ShowColorScrollExample();
    return;
  }
  // A design being drawn is not thrown away: the page waits in the chooser.
  const WindowManager* screens = WindowManager::instance();
  if (screens != nullptr && screens->ActiveScreen == WindowManager::ScreenType::MandalCreator) {
    if (PopupManager* popups = PopupManager::instance()) popups->ShowNotification(kStoredText);
    return;
  }
  // The routine takes its own copy of the name, as the caller's string may be gone before it
  // resumes.
  startRoutine(openWhenFree(page));
}

// Opened as a tile of the chooser opens its page, once no page is loading and the brush has
// warmed up; the drawing on the canvas is saved first.
Routine PictureImportScreen::openWhenFree(std::string page) {
  // Brush and loader are looked up afresh each frame, as either may appear or go during the wait.
  // A missing brush counts as warm, a missing loader as not ready.
  for (;;) {
    const LineDrawer* brush = world().findObjectOfType<LineDrawer>(true);
    const Coloring* coloring = Coloring::Instance();
    const bool warm = brush == nullptr || brush->RendererWarmUpDone;
    if (warm && coloring != nullptr && !coloring->BusyLoadingColoringPage()) break;
    co_await NextFrame();
  }
  // Needs no null check: the loop ends with a loader present, and nothing is awaited in between.
  Coloring* coloring = Coloring::Instance();
  const WindowManager* screens = WindowManager::instance();
  // The screen is asked after the wait and not before it, because the user may have moved
  // elsewhere meanwhile.
  if (screens != nullptr && screens->ActiveScreen == WindowManager::ScreenType::canvas)
    if (SaveLoad* store = cachedInstance<SaveLoad>()) store->SaveTotalDrawing();
  log("PictureImport: opening " + page);
  // The loader gets a plain pointer, so the tile lives in a member and outlasts this routine; the
  // next opening replaces it.
  tile_ = std::make_unique<PageTile>(page);
  coloring->loadKleurplaatFromImage(tile_.get());
}

}  // namespace cb
