// Saving the drawing on the canvas: the names, both file sets, the records of the stamps and
// texts, and what a failing write leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "fake_parts.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "page/coloring.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/formats/xml_records.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/io/photo_gallery.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/ui/ui_canvas.h"
#include "scene_wiring.h"
#include "storage/drawing_file_set.h"
#include "storage/i_advert_state.h"
#include "storage/save_load.h"
#include "storage/veltro_image_utils.h"
#include "storage/veltro_io.h"
#include "temp_dir.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

struct FakeNotices : Component, ISaveNotices {
  std::vector<std::string> shown;
  int waitHidden = 0;
  // Files noticed, as their folder then the text.
  std::vector<std::pair<std::string, std::string>> files;
  void ShowNotification(const std::string& text) override { shown.push_back(text); }
  void ShowFileNotice(const std::string& text, const std::string& folder) override {
    files.emplace_back(folder, text);
  }
  void ShowWait(bool status) override { waitHidden += status ? 0 : 1; }
};

TexturePtr solid(int w, int h, Color32 c) {
  auto t = Texture::create(w, h);
  t->fill(c);
  t->setFilterMode(FilterMode::Point);
  return t;
}

// A canvas with a red square painted on it (a stand-in for a fill) and a blue stamp on the
// object layer; the drawing is a shipped page, "heart2", not saved yet.
class SaveScene : public ::testing::Test {
 protected:
  void build(int w, int h) {
    setLogEcho(false);
    setDataDirectory(dir.path);
    setTimeZone("UTC");
    setFakeNow(fromLocalDateTime(2024, 2, 14, 9, 30, 0));
    world.screen() = {w, h, 0};
    device = GraphicsDevice::createHeadless(w, h);
    world.setGraphics(device.get());
    Node* cam = world.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>()->setCamera();
    save = world.createNode("SaveLoad")->addComponent<SaveLoad>();
    coloring = world.createNode("Coloring")->addComponent<Coloring>();
    coloring->drawingStore = save;
    Node* frame = world.createNode("canvas");
    auto* bg = frame->addComponent<CanvasBackground>();
    bg->bottomPercentageFree = 20;
    bg->drawingStore = save;
    bg->pageLoader = coloring;
    Node* zoom = world.createNode("ZoomContainer", frame);
    zoom->addComponent<ZoomContainer>();
    Node* paint = world.createNode("fillObject_1", zoom);
    auto* r = paint->addComponent<SpriteRenderer>();
    r->setSprite(Sprite::create(solid(200, 200, {220, 30, 30, 255}), {0, 0, 200, 200}, {0, 0}, 1));
    r->setSortingLayer(sorting_layer::Background);
    layer = world.createNode("StampContainerParent", zoom);
    layer->setLayer(render_layer::Stamp);
    layer->addComponent<UICanvas>()->setSortingLayer(sorting_layer::Stamps);
    stamps = world.createNode("StampManager")->addComponent<StampManager>();
    stamps->stampContainerParent = layer->ref();
    SpritePtr blue =
        Sprite::create(solid(64, 64, {20, 40, 230, 255}), {0, 0, 64, 64}, {0.5f, 0.5f}, 1);
    blue->name = "blue";
    stamps->deprecatedSprites["blue"] = blue;
    texts = world.createNode("TextManager")->addComponent<TextManager>();
    texts->textContainerParent = layer->ref();
    dm = world.createNode("DrawerMain")->addComponent<DrawerMain>();
    screens = world.createNode("Screens")->addComponent<FakeScreenFlow>();
    screens->canvasShown = true;
    notices = world.createNode("Notices")->addComponent<FakeNotices>();
    save->screens = screens;
    save->notices = notices;
    wireCanvas(world);
    frames(2);
    paint->setPosition({100, 500, 0});  // the zoom is reset by now
    stamp = stamps->InstantiateStamp(StampSaveObject(0, 0, 150, 150, 0, 1, 1, "blue", 0));
    frames(4);
    stamp->node().setPosition({700, 900, -2});
    coloring->name = "heart2";
    coloring->currentType = ColoringPageTypes::CleanColoringPage;
    dm->boolCanvasClear = false;
    dm->boolSaveNecessary = true;
  }
  void SetUp() override { build(1080, 1920); }
  void TearDown() override {
    VeltroIO::SetWriteFault({});
    waitForAllWrites();
    world.destroyAll();
    world.setGraphics(nullptr);
    preferences().deleteAll();
    setFakeNow(std::nullopt);
    setTimeZone("");
    setDataDirectory("");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      world.stepFixed();
  }
  // One save, with its files written and its outcome taken.
  void saveNow() {
    save->SaveTotalDrawing();
    save->FinishSaving();
  }
  // The file names in a folder of the data directory, with their bytes.
  std::map<std::string, std::vector<uint8_t>> files(const std::string& folder = "") const {
    waitForAllWrites();
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& e : fs::directory_iterator(fs::path(dir.path) / folder))
      if (e.is_regular_file()) out[e.path().filename().string()] = *readFile(e.path().string());
    return out;
  }
  TexturePtr image(const std::string& name) const {
    waitForAllWrites();
    const auto bytes = readFile(dir / name);
    if (!bytes) return nullptr;
    if (name.ends_with(".raw"))
      return VeltroIO::ImportImageToTexture(name, VeltroIO::ImageEncoding::RAW);
    return decodeImage(*bytes);
  }
  // The picture's pixel at (x, y) of the canvas, counted from its bottom-left corner.
  static Color32 at(const Texture& t, int x, int y) { return t.getPixel32(x, y); }

  // Declared first and so destroyed last: the folder outlasts the world and the device.
  TempDir dir{"cb-save"};
  World world;
  std::unique_ptr<GraphicsDevice> device;
  SaveLoad* save = nullptr;
  Coloring* coloring = nullptr;
  StampManager* stamps = nullptr;
  TextManager* texts = nullptr;
  DrawerMain* dm = nullptr;
  FakeScreenFlow* screens = nullptr;
  FakeNotices* notices = nullptr;
  Node* layer = nullptr;
  StampObject* stamp = nullptr;
};

// Short names of the files and their contents, for messages of a readable length.
std::map<std::string, size_t> digest(const std::map<std::string, std::vector<uint8_t>>& files) {
  std::map<std::string, size_t> out;
  for (const auto& [n, bytes] : files)
    out[n] = std::hash<std::string>{}(std::string(bytes.begin(), bytes.end()));
  return out;
}

// The page name and the time are joined without a separator: heart2 and 24_02_14_09_30_00, the
// fixed clock of the fixture.
constexpr const char* kName = "heart224_02_14_09_30_00";

TEST(SaveNames, EachKindIsNamedAtTheClock) {
  setTimeZone("UTC");
  const SystemTime t = *fromLocalDateTime(2024, 2, 14, 9, 30, 0);
  struct Case {
    ColoringPageTypes kind;
    const char* current;
    const char* named;
    ColoringPageTypes after;
  };
  using K = ColoringPageTypes;
  // A page that was not saved before gets the time added, straight after a colouring page's name
  // and behind an underscore for the other kinds, and becomes a loaded kind; a loaded one keeps
  // its name and kind. A created mandala takes the last argument, mandala_7, whatever its current
  // name, while a reopened one keeps its own mandala_5 and changes folder.
  const Case cases[] = {
      {K::CleanColoringPage, "heart2", "heart224_02_14_09_30_00", K::LoadedColoringPage},
      {K::CleanClearPage, "clear", "clear/coloring_24_02_14_09_30_00", K::LoadedClearPage},
      {K::CleanMysteryPage, "heart2", "mystery/heart2_24_02_14_09_30_00", K::LoadedMysteryPage},
      {K::CleanCreatedMandala, "creator", "coloredMandala/mandala_7_24_02_14_09_30_00",
       K::ColoredLoadedMandala},
      {K::CleanLoadedMandala, "createdMandala/mandala_5",
       "coloredMandala/mandala_5_24_02_14_09_30_00", K::ColoredLoadedMandala},
      {K::LoadedColoringPage, "heart224_02_14_09_30_00", "heart224_02_14_09_30_00",
       K::LoadedColoringPage},
      {K::LoadedMysteryPage, "mystery/x_1", "mystery/x_1", K::LoadedMysteryPage},
      {K::ColoredLoadedMandala, "coloredMandala/m_1", "coloredMandala/m_1",
       K::ColoredLoadedMandala},
      // A page opened from a picture file is named after the file alone.
      {K::CleanColoringPage, "/home/me/../art/cat.png", "cat24_02_14_09_30_00",
       K::LoadedColoringPage},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveLoad::NameForSave(c.kind, c.current, t, "mandala_7"), c.named) << c.current;
    EXPECT_EQ(SaveLoad::KindAfterSave(c.kind), c.after) << c.current;
  }
  // 24-hour clock, two-digit year.
  EXPECT_EQ(SaveLoad::Timestamp(*fromLocalDateTime(2009, 12, 31, 21, 5, 9)), "09_12_31_21_05_09");
  setTimeZone("");
}

TEST_F(SaveScene, ThePngFormWritesFiveFilesAndTheShareImageAloneShowsTheStamp) {
  LogCapture log;
  saveNow();
  EXPECT_TRUE(log.has("SaveLoad: SaveTotalDrawing... Go!"));
  EXPECT_EQ(coloring->name, kName);
  EXPECT_EQ(coloring->currentType, ColoringPageTypes::LoadedColoringPage);
  EXPECT_FALSE(dm->boolSaveNecessary);
  EXPECT_FALSE(save->busySaving);
  const auto all = files();
  std::vector<std::string> names;
  for (const auto& [n, bytes] : all)
    names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{
                       std::string(kName) + ".xml", std::string(kName) + "_clean.png",
                       std::string(kName) + "_share.jpg", std::string(kName) + "_text.xml",
                       std::string(kName) + "_total.jpg"}));
  const TexturePtr clean = image(std::string(kName) + "_clean.png");
  const TexturePtr share = image(std::string(kName) + "_share.jpg");
  const TexturePtr total = image(std::string(kName) + "_total.jpg");
  ASSERT_TRUE(clean && share && total);
  // The canvas is 1080 by 1920 - 384 = 1536, and the total picture is half of that each way.
  EXPECT_EQ(clean->width(), 1080);
  EXPECT_EQ(clean->height(), 1536);
  EXPECT_EQ(share->width(), 1080);
  EXPECT_EQ(total->width(), 540);
  EXPECT_EQ(total->height(), 768);
  // The paint is in both; the stamp, at (700, 900) on the screen, only in the share image.
  const int stampY = 900 - 384;
  // The red is 220, 30, 30 and a JPEG file does not keep it exactly, so bounds are used. In the
  // PNG the white where the stamp would be is compared exactly.
  EXPECT_GT(at(*clean, 200, 600 - 384).r, 150);
  EXPECT_LT(at(*clean, 200, 600 - 384).g, 80);
  EXPECT_LT(at(*share, 200, 600 - 384).g, 80);
  EXPECT_EQ(at(*clean, 700, stampY), (Color32{255, 255, 255, 255}));
  EXPECT_GT(at(*share, 700, stampY).b, 180);
  EXPECT_LT(at(*share, 700, stampY).r, 80);
  // Halving the picture halves the place: (700, 516) becomes (350, 258).
  EXPECT_GT(at(*total, 350, stampY / 2).b, 180);
  EXPECT_LT(at(*total, 350, stampY / 2).r, 80);

  const auto stampsBack = xml::readStampRecords(std::string(
      all.at(std::string(kName) + ".xml").begin(), all.at(std::string(kName) + ".xml").end()));
  ASSERT_TRUE(stampsBack.has_value());
  ASSERT_EQ(stampsBack->size(), 1u);
  EXPECT_EQ((*stampsBack)[0], stamp->ToSaveObject(0));
  EXPECT_EQ((*stampsBack)[0].spriteName, "blue");

  // A later save of the drawing rewrites the same name.
  setFakeNow(fromLocalDateTime(2024, 2, 14, 10, 0, 0));
  // The first save lowered the flag. Without raising it again this save would write nothing, and
  // the checks would pass on the old files.
  dm->boolSaveNecessary = true;
  saveNow();
  EXPECT_EQ(coloring->name, kName);
  EXPECT_EQ(files().size(), 5u);
}

TEST_F(SaveScene, BlankAndMysteryPagesAreSavedInTheirFolders) {
  coloring->name = "clear";
  coloring->currentType = ColoringPageTypes::CleanClearPage;
  saveNow();
  EXPECT_EQ(coloring->name, "clear/coloring_24_02_14_09_30_00");
  EXPECT_EQ(coloring->currentType, ColoringPageTypes::LoadedClearPage);
  EXPECT_EQ(files("clear").size(), 5u);
  coloring->name = "heart2";
  coloring->currentType = ColoringPageTypes::CleanMysteryPage;
  dm->boolSaveNecessary = true;
  saveNow();
  EXPECT_EQ(files("mystery").size(), 5u);
  EXPECT_TRUE(fs::exists(fs::path(dir.path) / "mystery" / "heart2_24_02_14_09_30_00_clean.png"));
}

TEST_F(SaveScene, TheRawFormWritesThreeRawFilesAndRemovesThePictureFiles) {
  saveNow();
  ASSERT_EQ(files().size(), 5u);
  // False chooses the .raw files and true the PNG and JPEG ones, as the names below show. The flag
  // counts for each save anew, so a drawing can change its form between two saves, and then the
  // picture files of the other form have to go.
  save->save_as_raw = false;
  dm->boolSaveNecessary = true;
  saveNow();
  const auto all = files();
  std::vector<std::string> names;
  for (const auto& [n, bytes] : all)
    names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{
                       std::string(kName) + ".xml", std::string(kName) + "_clean.raw",
                       std::string(kName) + "_share.raw", std::string(kName) + "_text.xml",
                       std::string(kName) + "_total.raw"}));
  const TexturePtr clean = image(std::string(kName) + "_clean.raw");
  const TexturePtr total = image(std::string(kName) + "_total.raw");
  ASSERT_TRUE(clean && total);
  EXPECT_EQ(clean->format(), TextureFormat::ARGB32);
  EXPECT_EQ(clean->width(), 1080);
  EXPECT_EQ(clean->height(), 1536);
  EXPECT_EQ(total->width(), 540);
  EXPECT_EQ(total->height(), 768);
  EXPECT_EQ(at(*clean, 700, 900 - 384), (Color32{255, 255, 255, 255}));
  EXPECT_GT(at(*total, 350, (900 - 384) / 2).b, 180);
  EXPECT_LT(at(*total, 350, (900 - 384) / 2).r, 80);
}

TEST_F(SaveScene, NothingChangedOrABusySaveOrTheIndexWritesNothing) {
  LogCapture log;
  dm->boolSaveNecessary = false;
  saveNow();
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(coloring->name, "heart2");

  dm->boolSaveNecessary = true;
  // The flag is raised here with no write under way, so the call turns away with a log line. A
  // save that is really being written is treated otherwise: the next call waits for it first. The
  // flag is lowered by hand afterwards, as no outcome will come to do it.
  save->busySaving = true;
  save->SaveTotalDrawing();
  EXPECT_TRUE(log.has("SaveLoad: wait ... busy"));
  EXPECT_TRUE(files().empty());
  save->busySaving = false;

  // Going to the background saves on the canvas only, and only a drawing with something on it.
  screens->canvasShown = false;
  world.sendApplicationPause(true);
  EXPECT_TRUE(files().empty());
  screens->canvasShown = true;
  dm->boolCanvasClear = true;
  world.sendApplicationPause(true);
  EXPECT_TRUE(files().empty());
  dm->boolCanvasClear = false;
  world.sendApplicationPause(false);
  EXPECT_TRUE(files().empty());
  // Losing the focus saves too. No FinishSaving is needed here, as files waits for the writes. The
  // one hiding of the wait sign is counted over the whole test, the turned-away attempts included.
  world.sendApplicationFocus(false);
  EXPECT_EQ(files().size(), 5u);
  EXPECT_EQ(notices->waitHidden, 1);
}

// What the save wrote before it drew the stamps and texts over the clean picture and moved the
// encoding off the frame: the whole canvas rendered once without and once with them, read back
// in the stored format, encoded here.
std::map<std::string, std::vector<uint8_t>> filesOfTheWholeRenders(World& world, SaveLoad& save,
                                                                   GraphicsDevice& device,
                                                                   Node& layer, bool pictures) {
  Node* n = world.createNode("ReferenceCamera");
  auto* cam = n->addComponent<Camera>();
  cam->setEnabled(false);
  cam->setBackgroundColor(Color::white());
  cam->setCullingMask(SaveLoad::defaultCaptureMask());
  Node* main = world.find("Main Camera", true);
  n->setPosition(main->position());
  cam->setOrthographicSize(main->getComponent<Camera>()->orthographicSize());
  auto target = RenderTarget::create(world.screen().width, world.screen().height);
  cam->setTargetTexture(target);
  const Rect r = save.CanvasRectangle;
  auto grab = [&] {
    auto t = Texture::create(save.canvasSizeX, save.canvasSizeY, TextureFormat::ARGB32);
    cam->setEnabled(true);
    cam->render();
    cam->setEnabled(false);
    device.readPixels(target.get(),
                      {roundToInt(r.x), roundToInt(r.y), roundToInt(r.width), roundToInt(r.height)},
                      *t, 0, 0);
    return t;
  };
  layer.setActive(false);
  const TexturePtr clean = grab();
  layer.setActive(true);
  const TexturePtr total = grab();
  world.destroy(n);
  const int w2 = save.canvasSizeX / 2, h2 = save.canvasSizeY / 2;
  std::map<std::string, std::vector<uint8_t>> out;
  if (pictures) {
    out["_clean.png"] = encodePng(*clean, PngFilters::None);
    out["_share.jpg"] = encodeJpeg(*total, 100);
    Texture thumb(*total);
    out["_total.jpg"] = VeltroImageUtils::ThumbnailJpeg(thumb, w2, h2);
    return out;
  }
  auto raw = [](const Texture& t) {
    VeltroIO::RawTexture record;
    record.TextureRaw = t.data();
    record.Height = t.height();
    record.Width = t.width();
    record.RawTextureFormat = VeltroIO::formatCode(t.format());
    return VeltroIO::encodeRawFile(std::move(record), true);
  };
  out["_clean.raw"] = raw(*clean);
  out["_share.raw"] = raw(*total);
  total->scale(w2, h2);
  out["_total.raw"] = raw(*total);
  return out;
}

TEST_F(SaveScene, EveryPictureFileIsTheOneTwoWholeRendersOfTheCanvasGive) {
  // A turned, mirrored stamp over the first one and a styled text over both.
  StampObject* turned =
      stamps->InstantiateStamp(StampSaveObject(0, 0, 220, 140, 35, -1, 1, "blue", 1));
  TextObject* text = texts->InstantiateText(TextSaveObject(
      0, 0, 420, 120, -20, Color(0.1f, 0.6f, 0.2f, 1), "Comic Neue", "Bold", "Grüße 12", false, 2));
  ASSERT_NE(turned, nullptr);
  ASSERT_NE(text, nullptr);
  frames(4);
  turned->node().setPosition({760, 960, -2});
  text->node().setPosition({640, 1000, -2});
  // The picture pass comes first, so the raw files are the ones left on disk for the check after
  // the loop.
  for (const bool pictures : {true, false}) {
    SCOPED_TRACE(pictures ? "pictures" : "raw");
    save->save_as_raw = pictures;
    dm->boolSaveNecessary = true;
    saveNow();
    const auto written = files();
    const auto expected = filesOfTheWholeRenders(world, *save, *device, *layer, pictures);
    for (const auto& [suffix, bytes] : expected) {
      // Two failed encodings would both be empty and compare equal, so an empty reference ends the
      // test.
      ASSERT_FALSE(bytes.empty()) << suffix;
      ASSERT_TRUE(written.contains(kName + suffix)) << suffix;
      // Compared inside EXPECT_TRUE, so a difference is told by its suffix and not by printing
      // whole files.
      EXPECT_TRUE(written.at(kName + suffix) == bytes) << suffix << " differs";
    }
  }
  // The text and the turned stamp are in the share image: it is not the clean one.
  const TexturePtr clean = image(std::string(kName) + "_clean.raw");
  const TexturePtr share = image(std::string(kName) + "_share.raw");
  ASSERT_TRUE(clean && share);
  EXPECT_NE(at(*clean, 760, 960 - 384), at(*share, 760, 960 - 384));
}

// The pictures are drawn after the frame that saves, but from what that frame saw: a fill, a
// stamp's picture and its place changed at once do not reach the files.
TEST_F(SaveScene, TheFilesShowTheDrawingAsItWasWhenTheSaveWasAsked) {
  // References to the very textures the sprites use, so the fills below change pixels in place
  // under a save that may still be drawing.
  Texture& paint = *world.find("fillObject_1")->getComponent<SpriteRenderer>()->sprite()->texture;
  Texture& blue = *stamps->deprecatedSprites["blue"]->texture;
  uint8_t shade = 0;
  for (const bool pictures : {true, false}) {
    SCOPED_TRACE(pictures ? "pictures" : "raw");
    save->save_as_raw = pictures;
    dm->boolSaveNecessary = true;
    // The reference has to be made before the save and the changes; made later it would show the
    // new colours.
    const auto expected = filesOfTheWholeRenders(world, *save, *device, *layer, pictures);
    save->SaveTotalDrawing();
    shade = static_cast<uint8_t>(shade + 90);
    paint.fill({shade, 200, 40, 255});
    blue.setPixel32(10, 10, {shade, 0, 0, 255});
    blue.fill({250, 250, shade, 255});
    stamp->node().setPosition({300, 700, -2});
    frames(1);
    save->FinishSaving();
    const auto written = files();
    for (const auto& [suffix, bytes] : expected) {
      ASSERT_TRUE(written.contains(kName + suffix)) << suffix;
      EXPECT_TRUE(written.at(kName + suffix) == bytes) << suffix << " differs";
    }
  }
}

// The frame takes the pictures; the writer thread makes the files. Until its outcome is taken in
// a later frame the save is busy, and only then does the gallery get its tile.
TEST_F(SaveScene, TheOutcomeComesInALaterFrameWithTheGalleryTile) {
  std::vector<std::pair<std::string, SpritePtr>> tiles;
  std::vector<ColoringPageTypes> kinds;  // as each write started
  save->OnColoringSaved.add([&](const std::string& name, ColoringPageTypes kind, SpritePtr s) {
    kinds.push_back(kind);
    tiles.emplace_back(name, std::move(s));
  });
  save->SaveTotalDrawing();
  EXPECT_TRUE(save->busySaving);
  EXPECT_TRUE(save->SavingInProgress());
  EXPECT_TRUE(tiles.empty());
  EXPECT_EQ(coloring->name, kName);
  // Leaving for the canvas again does not end a save still writing.
  save->OnBeforeScreenChange(ScreenType::index, ScreenType::canvas);
  EXPECT_TRUE(save->busySaving);
  waitForAllWrites();
  frames(1);
  EXPECT_FALSE(save->busySaving);
  EXPECT_FALSE(save->SavingInProgress());
  EXPECT_EQ(coloring->currentType, ColoringPageTypes::LoadedColoringPage);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].first, kName);
  EXPECT_EQ(kinds[0], ColoringPageTypes::CleanColoringPage);
  ASSERT_TRUE(tiles[0].second && tiles[0].second->texture);
  EXPECT_EQ(tiles[0].second->texture->width(), 540);
  EXPECT_EQ(tiles[0].second->texture->height(), 768);

  // A change made while the files are written is saved by the next save, which first waits for
  // the one before: saves never overlap.
  dm->boolSaveNecessary = true;
  save->SaveTotalDrawing();
  stamp->node().setPosition({300, 1100, -2});
  dm->boolSaveNecessary = true;
  save->SaveTotalDrawing();
  EXPECT_EQ(tiles.size(), 2u);
  save->FinishSaving();
  EXPECT_EQ(tiles.size(), 3u);
  EXPECT_FALSE(dm->boolSaveNecessary);
  const auto written = files();
  const std::vector<uint8_t>& stampFile = written.at(std::string(kName) + ".xml");
  const auto records = xml::readStampRecords(std::string(stampFile.begin(), stampFile.end()));
  ASSERT_TRUE(records && records->size() == 1u);
  EXPECT_EQ((*records)[0], stamp->ToSaveObject(0));

  // The app's ends (closing, Ctrl+Q, a stop signal) wait for the files of the save they make.
  stamp->node().setPosition({500, 1000, -2});
  dm->boolSaveNecessary = true;
  save->SaveBeforeQuit();
  EXPECT_FALSE(save->SavingInProgress());
  EXPECT_EQ(pendingWriteCount(), 0u);
  EXPECT_EQ(tiles.size(), 4u);
}

// An advert on screen, or the photo gallery the app sent the user to, is not the user leaving.
struct FakeAdverts : Component, IAdvertState {
  bool shown = false;
  std::vector<bool> seen;  // the flag as each pause found it
  bool IsShowAds() const override { return shown; }
  // Records each call in order; a test that sets shown directly leaves no entry in seen.
  void IsShowAds(bool s) override {
    shown = s;
    seen.push_back(s);
  }
};

TEST_F(SaveScene, GoingToTheBackgroundUnderAnAdvertSavesNothing) {
  auto* ads = world.createNode("Adverts")->addComponent<FakeAdverts>();
  ads->shown = true;
  world.sendApplicationPause(true);
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(dm->boolSaveNecessary);
  ads->shown = false;
  world.sendApplicationPause(true);
  save->FinishSaving();
  EXPECT_EQ(files().size(), 5u);

  // The gallery export holds the flag while the gallery has the picture, and lets it go after.
  TempDir pictures("cb-gallery-ads");
  PhotoGallery::SetPicturesFolder(pictures.path);
  save->MakeScreenshotToGallery();
  EXPECT_EQ(ads->seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ads->shown);
  PhotoGallery::SetPicturesFolder("");
}

class SquareSaveScene : public SaveScene {
 protected:
  void SetUp() override { build(1080, 1350); }  // a canvas of 1080 × 1080
};

TEST_F(SquareSaveScene, ASquareCanvasGetsASquareThumbnail) {
  saveNow();
  const TexturePtr total = image(std::string(kName) + "_total.jpg");
  ASSERT_TRUE(total);
  EXPECT_EQ(total->width(), 540);
  EXPECT_EQ(total->height(), 540);
}

// A folder that even root cannot write into, until the guard goes.
struct ReadOnlyFolder {
  explicit ReadOnlyFolder(std::string p) : path(std::move(p)) {
    ::chmod(path.c_str(), 0555);
    // Mode bits do not stop root, so the folder is also made immutable. Where chattr is missing or
    // the file system refuses it, the flag stays false.
    if (::geteuid() == 0)
      immutable = std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0;
    const std::string probe = path + "/probe";
    // True when writing really fails: either access says so or the probe file cannot be opened.
    // The second half runs only when the first finds the folder writable, and the probe, if it
    // came to be, is removed.
    works = ::access(path.c_str(), W_OK) != 0 || !std::ofstream(probe).good();
    ::unlink(probe.c_str());
  }
  ~ReadOnlyFolder() {
    // The immutable mark has to go first, since the mode of a marked folder cannot be changed.
    // With 0755 back the temporary folder can be emptied.
    if (immutable) (void)std::system(("chattr -i '" + path + "'").c_str());
    ::chmod(path.c_str(), 0755);
  }
  std::string path;
  bool immutable = false, works = false;
};

TEST_F(SaveScene, AFailingSecondSaveLeavesTheFirstSaveAsItWasAndTheNextOneSucceeds) {
  struct Case {
    const char* what;
    bool raw;
    std::string failing;  // the suffix whose write fails; "" for the read-only folder
  };
  // The rows fail at different points: all writes, the last one, a small record, a raw file, and
  // the folder itself. The first save of a row is in the picture form, so in the raw row the
  // failing save also changes form, and the PNG and JPEG files it would have removed must still be
  // there.
  const Case cases[] = {
      {"every write", false, "*"},
      {"the gallery image, written last", false, "_total.jpg"},
      {"a record file", false, "_text.xml"},
      {"a raw file, off the main thread", true, "_share.raw"},
      {"a read-only folder", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    save->save_as_raw = true;
    coloring->name = "heart2";
    coloring->currentType = ColoringPageTypes::CleanColoringPage;
    dm->boolSaveNecessary = true;
    saveNow();
    const auto first = files();
    ASSERT_EQ(first.size(), 5u);

    // Changed, then saved again with the write failing.
    stamp->node().setPosition(stamp->node().position() + Vec3{-40, 30, 0});
    dm->boolSaveNecessary = true;
    save->save_as_raw = !c.raw;
    notices->shown.clear();
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (c.failing.empty()) {
      readOnly = std::make_unique<ReadOnlyFolder>(dir.path);
      if (!readOnly->works) {
        readOnly.reset();
        continue;  // this machine lets every process write everywhere
      }
    } else {
      const std::string failing = c.failing;
      VeltroIO::SetWriteFault(
          [failing](std::string_view path) { return failing == "*" || path.ends_with(failing); });
    }
    save->SaveTotalDrawing();
    // The outcome is not asked for with FinishSaving: the failure has to reach the user as it does
    // in the running app, through the next frame.
    waitForAllWrites();
    frames(1);  // a failure off the main thread is told in the next frame
    readOnly.reset();
    VeltroIO::SetWriteFault({});
    EXPECT_EQ(digest(files()), digest(first));
    EXPECT_EQ(notices->shown,
              (std::vector<std::string>{"Saving has failed. Is your storage full?"}));
    // Still raised, so the retry below needs no new change. The name stays as well, which makes
    // the retry write over the first save's files.
    EXPECT_TRUE(dm->boolSaveNecessary);
    EXPECT_FALSE(save->busySaving);
    EXPECT_EQ(coloring->name, kName);

    // The next save writes the changed drawing.
    save->SaveTotalDrawing();
    waitForAllWrites();
    frames(1);
    EXPECT_FALSE(dm->boolSaveNecessary);
    EXPECT_EQ(notices->shown.size(), 1u);
    const auto second = files();
    EXPECT_EQ(second.size(), 5u);
    EXPECT_NE(digest(second), digest(first));
    for (const auto& [n, bytes] : second)
      fs::remove(fs::path(dir.path) / n);
  }
}

// A first save that fails leaves the page fresh: the retry names the drawing once, and the
// name still leads to its page's lines.
TEST_F(SaveScene, AFailedFirstSaveLeavesThePageFreshAndTheRetryNamesItOnce) {
  resources().setRoot(CB_TEST_ASSET_DIR);
  const std::string n = kName;
  // A folder in the way of every file, the list of the moves included.
  const char* suffixes[] = {".xml",       "_text.xml",  "_clean.png",
                            "_share.jpg", "_total.jpg", ".saving"};
  for (const char* suffix : suffixes)
    fs::create_directories(fs::path(dir.path) / (n + suffix));
  save->SaveTotalDrawing();
  waitForAllWrites();
  frames(1);
  EXPECT_EQ(notices->shown, (std::vector<std::string>{SaveLoad::kSavingFailedText}));
  EXPECT_EQ(coloring->name, "heart2");
  EXPECT_EQ(coloring->currentType, ColoringPageTypes::CleanColoringPage);
  EXPECT_TRUE(dm->boolSaveNecessary);
  for (const char* suffix : suffixes)
    fs::remove(fs::path(dir.path) / (n + suffix));

  saveNow();
  EXPECT_EQ(coloring->name, kName);
  EXPECT_EQ(coloring->currentType, ColoringPageTypes::LoadedColoringPage);
  EXPECT_EQ(files().size(), 5u);
  EXPECT_EQ(Coloring::removeTimestampFromFilename(coloring->name), "heart2");
  EXPECT_GT(coloring->GetTextureOfDeliveredColoringPage(coloring->name, false, true)->width(), 1);
}

// A new drawing whose name is taken takes the next free second: by a drawing saved in that
// second (the page saved, opened fresh and saved again), or by another instance's save that
// holds its name.
TEST_F(SaveScene, ANewDrawingWhoseNameIsTakenTakesTheNextFreeSecond) {
  saveNow();
  const auto first = digest(files());
  ASSERT_EQ(first.size(), 5u);
  ASSERT_TRUE(writeFileAtomic(dir / "heart224_02_14_09_30_01.claim", std::string_view()));
  coloring->name = "heart2";
  coloring->currentType = ColoringPageTypes::CleanColoringPage;
  stamp->node().setPosition({300, 800, -2});
  dm->boolSaveNecessary = true;
  saveNow();
  EXPECT_EQ(coloring->name, "heart224_02_14_09_30_02");
  EXPECT_EQ(Coloring::removeTimestampFromFilename(coloring->name), "heart2");
  std::map<std::string, size_t> kept, made;
  for (const auto& [f, hash] : digest(files()))
    (f.starts_with(kName) ? kept : made)[f] = hash;
  EXPECT_EQ(kept, first);
  // The other save's claim is its own; this save's went once its files were in place.
  EXPECT_EQ(made.size(), 6u) << ::testing::PrintToString(made);
  EXPECT_TRUE(made.contains("heart224_02_14_09_30_01.claim"));
  EXPECT_TRUE(made.contains("heart224_02_14_09_30_02_clean.png"));
}

// Two instances on one data folder saving the same page in the same second keep both drawings.
TEST_F(SaveScene, TwoInstancesSavingOnePageInOneSecondKeepBothDrawings) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    saveNow();
    waitForAllWrites();
    _exit(coloring->currentType == ColoringPageTypes::LoadedColoringPage ? 0 : 1);
  }
  saveNow();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::set<std::string> drawings;
  size_t count = 0;
  for (const auto& [f, bytes] : files()) {
    if (isTemporaryFileName(f)) continue;
    ++count;
    if (f.ends_with("_clean.png")) drawings.insert(f.substr(0, f.size() - 10));
  }
  EXPECT_EQ(drawings,
            (std::set<std::string>{"heart224_02_14_09_30_00", "heart224_02_14_09_30_01"}));
  EXPECT_EQ(count, 10u);
}

TEST(SaveNames, TheGalleryNameHasTheDisplayNameAndATwelveHourClock) {
  setTimeZone("UTC");
  // The time comes first and the date after it, day before month. 21:30:05 becomes 09-30-05 and
  // seven past midnight 12-07-00. Nothing tells morning from evening, so 09:30 and 21:30 on one
  // day ask for the same name.
  EXPECT_EQ(SaveLoad::GalleryFileName(*fromLocalDateTime(2026, 12, 23, 21, 30, 5)),
            "Coloring Book_09-30-05_23-12-26.png");
  EXPECT_EQ(SaveLoad::GalleryFileName(*fromLocalDateTime(2026, 1, 2, 0, 7, 0)),
            "Coloring Book_12-07-00_02-01-26.png");
  setTimeZone("");
}

// The export goes into the pictures folder's album with the stamp in it; at 21:30 it does not
// replace the one made at 09:30; each one's notice names its file and offers the album, and a
// folder that cannot be made gives the error notice.
TEST_F(SaveScene, TheGalleryExportNeverReplacesAnEarlierOne) {
  TempDir pictures("cb-gallery");
  PhotoGallery::SetPicturesFolder(pictures.path);
  save->MakeScreenshotToGallery();
  setFakeNow(fromLocalDateTime(2024, 2, 14, 21, 30, 0));
  save->MakeScreenshotToGallery();
  const std::string album = pictures.path + "/Coloring Book";
  const auto first = decodeImage(*readFile(album + "/Coloring Book_09-30-00_14-02-24.png"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(fileExists(album + "/Coloring Book_09-30-00_14-02-24-2.png"));
  EXPECT_EQ(first->getPixel32(700, first->height() - 1 - (1920 - 900)),
            (Color32{20, 40, 230, 255}));
  ASSERT_EQ(notices->files.size(), 2u);
  EXPECT_EQ(notices->files[1].first, album);
  EXPECT_EQ(notices->files[1].second,
            PhotoGallery::SavedText("Your picture is saved in {0} as {1}",
                                    album + "/Coloring Book_09-30-00_14-02-24-2.png"));
  EXPECT_TRUE(notices->shown.empty());

  ASSERT_TRUE(writeFileAtomic(pictures.path + "/file", std::string_view("x")));
  PhotoGallery::SetPicturesFolder(pictures.path + "/file");
  save->MakeScreenshotToGallery();
  EXPECT_EQ(notices->files.size(), 2u);
  EXPECT_EQ(notices->shown, (std::vector<std::string>{SaveLoad::kPictureNotSavedText}));
  PhotoGallery::SetPicturesFolder("");
}

TEST(SaveLoadReopen, RecordsAreDrawnInTheirSavedStackingOrder) {
  auto stamp = [](int32_t order) {
    return StampSaveObject(0, 0, 10, 10, 0, 1, 1, "s" + std::to_string(order), order);
  };
  auto text = [](int32_t order) {
    return TextSaveObject(0, 0, 10, 10, 0, Color::black(), "f", "Normal", "t", false, order);
  };
  struct Case {
    const char* what;
    std::vector<StampSaveObject> stamps;
    std::vector<TextSaveObject> texts;
    std::string drawn;  // S or T with the index in its list
  };
  // Records are drawn by rising order number, and those without a kept order as they are listed.
  // In the fourth row S0 has 3, S1 has 1, T0 has 2 and T1 has 0, which gives T1 S1 T0 S0. In the
  // fifth the second stamp numbered 0 does not follow the first at once, as a stable sort would
  // have it: it comes after the text at 1, and before the stamp whose 9 lies beyond the four
  // records.
  const Case cases[] = {
      {"mixed", {stamp(0), stamp(2), stamp(3)}, {text(1)}, "S0 T0 S1 S2"},
      {"no order kept", {stamp(0), stamp(0)}, {}, "S0 S1"},
      {"one stamp", {stamp(4)}, {}, "S0"},
      {"stamps after their texts in the file",
       {stamp(3), stamp(1)},
       {text(2), text(0)},
       "T1 S1 T0 S0"},
      {"an order twice and one beyond the count",
       {stamp(0), stamp(0), stamp(9)},
       {text(1)},
       "S0 T0 S1 S2"},
      {"texts only", {}, {text(1), text(0)}, "T1 T0"},
  };
  for (const Case& c : cases) {
    std::string got;
    for (const SaveLoad::DrawStep& step : SaveLoad::DrawOrder(c.stamps, c.texts))
      got += std::string(got.empty() ? "" : " ") + (step.text ? "T" : "S") +
             std::to_string(step.index);
    EXPECT_EQ(got, c.drawn) << c.what;
  }
}

// A name is either a bare one or a known folder, a slash and a single further part. An empty part,
// a leading dot, a backslash, a second slash and an unknown folder are refused, which also shuts
// out absolute paths and climbing with two dots.
TEST(SaveLoadReopen, NamesFromOutsideStayInsideTheDataDirectory) {
  for (const char* good : {"heart124_02_14_09_30_00", "clear/coloring_24_02_14_09_30_00",
                           "mystery/heart2_24_02_14_09_30_00", "coloredMandala/mandala_5_1"})
    EXPECT_TRUE(SaveLoad::IsSafeDrawingName(good)) << good;
  for (const char* bad : {"", "..", "../heart1", "/etc/passwd", "clear/../../x", "clear/a/b",
                          "other/heart1", "clear/", ".hidden", "a\\b", "clear/.."})
    EXPECT_FALSE(SaveLoad::IsSafeDrawingName(bad)) << bad;
}

std::vector<uint8_t> fixture(const std::string& name) {
  // CB_FIXTURE_DIR comes from the build. The named file has to exist, as the result is used
  // directly.
  return *readFile(std::string(CB_FIXTURE_DIR) + "/serializers/" + name);
}

TEST_F(SaveScene, AReopenedDrawingShowsItsCleanImageAndItsStampsAgain) {
  saveNow();
  // Taken before the stamps are cleared, since the object is gone after that and its pointer is
  // set to null. The frame in between lets the removal happen before the layer is counted.
  const StampSaveObject saved = stamp->ToSaveObject(0);
  stamps->ClearObjects();
  stamp = nullptr;
  frames(1);
  ASSERT_EQ(layer->childCount(), 0u);
  auto* loaded = world.createNode("LoadedDrawing")->addComponent<SpriteRenderer>();
  save->loadedDrawingRenderer = loaded->ref<SpriteRenderer>();
  LogCapture log;
  save->LoadSavedColoringPageWithStamps(kName);
  EXPECT_TRUE(log.has("SaveLoad: LoadSavedColoringPage clean png"));
  ASSERT_TRUE(loaded->sprite());
  EXPECT_EQ(loaded->sprite()->texture->width(), 1080);
  EXPECT_EQ(loaded->sprite()->texture->height(), 1536);
  frames(4);
  ASSERT_EQ(layer->childCount(), 1u);
  auto* back = layer->child(0)->getComponent<StampObject>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ToSaveObject(0), saved);

  // Both forms on disk: the PNG wins. Without it, the raw file.
  const std::string n = kName;
  // The raw save below removes the PNG, so a copy is set aside and put back to have both forms on
  // disk at once.
  fs::copy_file(fs::path(dir.path) / (n + "_clean.png"), fs::path(dir.path) / "keep.png");
  save->save_as_raw = false;
  dm->boolSaveNecessary = true;
  save->SaveTotalDrawing();
  waitForAllWrites();
  fs::copy_file(fs::path(dir.path) / "keep.png", fs::path(dir.path) / (n + "_clean.png"));
  log.clear();
  save->LoadSavedColoringPageWithStamps(kName);
  EXPECT_TRUE(log.has("SaveLoad: LoadSavedColoringPage clean png"));
  fs::remove(fs::path(dir.path) / (n + "_clean.png"));
  log.clear();
  save->LoadSavedColoringPageWithStamps(kName);
  EXPECT_TRUE(log.has("SaveLoad: LoadSavedColoringPage clean raw"));
  EXPECT_EQ(loaded->sprite()->texture->width(), 1080);

  // A name from outside the data directory is refused before any file is touched.
  log.clear();
  save->LoadSavedColoringPageWithStamps("../" + n);
  EXPECT_TRUE(log.contains("is not the name of a saved drawing"));
  EXPECT_FALSE(log.contains("clean png"));
}

TEST_F(SaveScene, StampsComeFromTheXmlFileBeforeTheLegacyStream) {
  const std::string n = "legacy";
  // With the legacy file alone its five stamps are read. Once the XML file lies beside it the list
  // is the XML file's, replacing the five instead of adding to them.
  writeFileAtomic(dir / (n + ".csl"), fixture("stamps.csl"));
  ASSERT_TRUE(save->LoadStamps(n));
  ASSERT_EQ(save->StampList.size(), 5u);
  EXPECT_EQ(save->StampList[0].spriteName, "Animals_cat");
  writeFileAtomic(dir / (n + ".xml"), fixture("stamps.xml"));
  const auto fromXml = xml::readStampRecords(std::string_view(
      reinterpret_cast<const char*>(fixture("stamps.xml").data()), fixture("stamps.xml").size()));
  ASSERT_TRUE(save->LoadStamps(n));
  ASSERT_TRUE(fromXml.has_value());
  ASSERT_EQ(save->StampList.size(), fromXml->size());
  for (size_t i = 0; i < fromXml->size(); ++i)
    EXPECT_EQ(save->StampList[i], (*fromXml)[i]);
  // Texts from a file XmlSerializer wrote.
  writeFileAtomic(dir / (n + "_text.xml"), fixture("texts.xml"));
  const auto textsXml = fixture("texts.xml");
  const auto textRecords = xml::readTextRecords(
      std::string_view(reinterpret_cast<const char*>(textsXml.data()), textsXml.size()));
  ASSERT_TRUE(save->LoadTexts(n));
  ASSERT_TRUE(textRecords.has_value());
  ASSERT_FALSE(textRecords->empty());
  ASSERT_EQ(save->TextList.size(), textRecords->size());
  for (size_t i = 0; i < textRecords->size(); ++i)
    EXPECT_EQ(save->TextList[i], (*textRecords)[i]);
  // A damaged record file ends the reopening with a logged line and no records.
  writeFileAtomic(dir / (n + ".xml"), std::string_view("<ArrayOfStampSaveObject><oops"));
  LogCapture log;
  // The legacy file is still there, so this also shows that a damaged XML file does not fall back
  // to it, and that the records of the earlier call are dropped.
  EXPECT_FALSE(save->LoadStamps(n));
  EXPECT_TRUE(save->StampList.empty());
  EXPECT_TRUE(log.contains("Error....: legacy.xml"));
}

// The text between the tags, without the layout around them.
std::string withoutLayout(std::string_view xml) {
  // White space behind a closing bracket is dropped when an opening bracket comes next and kept
  // when text does, and the space before the slash of an empty element goes too. Two tags on
  // separate, indented lines thus end up side by side. An element with nothing but spaces in it
  // loses them as well, while white space after the last tag stays.
  std::string out;
  for (size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '>') {
      size_t j = i + 1;
      while (j < xml.size() && std::isspace(static_cast<unsigned char>(xml[j])) != 0)
        ++j;
      out += '>';
      if (j < xml.size() && xml[j] == '<') {
        i = j - 1;
        continue;
      }
      continue;
    }
    if (xml.substr(i, 3) == " />") {
      out += "/>";
      i += 2;
      continue;
    }
    out += xml[i];
  }
  return out;
}

std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A drawing whose records .NET's XmlSerializer and BinaryFormatter wrote (see make_fixtures.cs)
// reopens with its stamps and texts in their stacking order; the XML file outranks the legacy
// stream; and what we write for the same records is what XmlSerializer wrote.
TEST_F(SaveScene, ADrawingWrittenByTheOriginalSerializersReopensWithItsStampsAndTexts) {
  const std::string n = "heart1_24_02_14_09_30_00";
  for (const char* suffix : {".xml", "_text.xml", ".csl"})
    ASSERT_TRUE(writeFileAtomic(dir / (n + suffix), fixture(n + suffix))) << suffix;
  // The fixtures used here hold records alone; the picture is made on the spot, in one colour that
  // is recognised after the reopening.
  ASSERT_TRUE(writeFileAtomic(dir / (n + "_clean.png"),
                              encodePng(*solid(1080, 1536, {250, 240, 230, 255}))));
  for (const char* name : {"Hearts_big", "Animals_cat", "Flowers_tulip"}) {
    SpritePtr s =
        Sprite::create(solid(40, 40, {200, 20, 20, 255}), {0, 0, 40, 40}, {0.5f, 0.5f}, 1);
    s->name = name;
    stamps->deprecatedSprites[name] = s;
  }
  stamps->ClearObjects();
  stamp = nullptr;
  frames(1);
  auto* loaded = world.createNode("LoadedDrawing")->addComponent<SpriteRenderer>();
  save->loadedDrawingRenderer = loaded->ref<SpriteRenderer>();
  save->LoadSavedColoringPageWithStamps(n);
  frames(8);
  ASSERT_TRUE(loaded->sprite());
  EXPECT_EQ(loaded->sprite()->texture->getPixel32(10, 10), (Color32{250, 240, 230, 255}));

  // Stamps and texts alternate, as their orders 0 to 5 say.
  ASSERT_EQ(layer->childCount(), 6u);
  std::vector<StampSaveObject> stampsBack;
  std::vector<TextSaveObject> textsBack;
  for (size_t i = 0; i < 6; ++i) {
    Node* child = layer->child(i);
    // The children lie in drawing order, so an even place must hold a stamp and an odd one a text.
    // The loop index is handed back as the order, and each record goes to the list of its kind.
    if (i % 2 == 0) {
      auto* s = child->getComponent<StampObject>();
      ASSERT_NE(s, nullptr) << i;
      stampsBack.push_back(s->ToSaveObject(static_cast<int32_t>(i)));
    } else {
      auto* t = child->getComponent<TextObject>();
      ASSERT_NE(t, nullptr) << i;
      textsBack.push_back(t->ToSaveObject(static_cast<int32_t>(i)));
    }
  }
  const auto& s0 = stampsBack[0];
  EXPECT_FLOAT_EQ(s0.posX, 310.5f);
  EXPECT_FLOAT_EQ(s0.posY, 820.25f);
  EXPECT_FLOAT_EQ(s0.width, 180);
  EXPECT_FLOAT_EQ(s0.height, 160);
  EXPECT_FLOAT_EQ(s0.rotZ.value_or(0), 30);
  EXPECT_FLOAT_EQ(s0.flipX.value_or(0), -1);
  EXPECT_FLOAT_EQ(s0.flipY.value_or(0), 1);
  EXPECT_EQ(s0.spriteName, "Hearts_big");
  EXPECT_FLOAT_EQ(stampsBack[1].flipY.value_or(0), -1);
  EXPECT_FLOAT_EQ(stampsBack[1].posY, 1100.75f);
  EXPECT_FLOAT_EQ(stampsBack[2].rotZ.value_or(0), 315.5f);
  EXPECT_EQ(stampsBack[2].spriteName, "Flowers_tulip");
  struct Text {
    float x, y, w, h, rot;
    const char *color, *font, *style, *text;
  };
  // The colour is text of four parts divided by slashes. The style is compared as text too, so one
  // kept as 7 has to come back as 7.
  const Text wanted[] = {
      {420, 980.5f, 400, 120, 15, "0.8/0.1/0.3/1", "Comic Neue", "Bold", "Grüße aus Köln"},
      {640, 700, 360, 110, -22.5f, "0.1/0.4/0.9/0.75", "Lobster Two", "7", "Été ★ noël"},
      {500, 1300, 300, 100, 0, "0/0.5/0/1", "Quicksand", "Underline", "Hello"},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(wanted[i].text);
    const TextSaveObject& t = textsBack[i];
    EXPECT_FLOAT_EQ(t.posX, wanted[i].x);
    EXPECT_FLOAT_EQ(t.posY, wanted[i].y);
    // The box shrinks to the letters it holds once they are laid out in it.
    EXPECT_GT(t.width, 0);
    EXPECT_GT(t.height, 0);
    EXPECT_LE(t.width, wanted[i].w + 1);
    EXPECT_LE(t.height, wanted[i].h + 1);
    // Turns read back as angles from 0 to 360.
    EXPECT_NEAR(std::fmod(t.rotZ - wanted[i].rot + 360.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_EQ(t.color, wanted[i].color);
    EXPECT_EQ(t.font, wanted[i].font);
    EXPECT_EQ(t.fontStyle, wanted[i].style);
    EXPECT_EQ(t.text, wanted[i].text);
    EXPECT_FALSE(t.isNonLatin);
  }

  // Without the XML file the legacy stream gives its own single stamp.
  fs::remove(fs::path(dir.path) / (n + ".xml"));
  ASSERT_TRUE(save->LoadStamps(n));
  ASSERT_EQ(save->StampList.size(), 1u);
  EXPECT_EQ(save->StampList[0].spriteName, "Animals_cat");
  // The legacy record has no turn at all, which is kept apart from a turn of 0.
  EXPECT_FALSE(save->StampList[0].rotZ.has_value());

  // Our writer, given the records our reader took from XmlSerializer's files, writes what it
  // wrote (but for the layout) and reads back equal.
  const auto stampFile = fixture(n + ".xml");
  const auto textFile = fixture(n + "_text.xml");
  const auto stampRecords = xml::readStampRecords(textOf(stampFile));
  const auto textRecords = xml::readTextRecords(textOf(textFile));
  ASSERT_TRUE(stampRecords && textRecords);
  const auto ourStamps = xml::writeStampRecords(*stampRecords);
  const auto ourTexts = xml::writeTextRecords(*textRecords);
  ASSERT_TRUE(ourStamps && ourTexts);
  EXPECT_EQ(xml::readStampRecords(*ourStamps), stampRecords);
  EXPECT_EQ(xml::readTextRecords(*ourTexts), textRecords);
  // Reading our own text back would also pass if writer and reader shared a mistake; the
  // comparison with the serializer's text catches that.
  EXPECT_EQ(withoutLayout(*ourStamps), withoutLayout(textOf(stampFile)));
  EXPECT_EQ(withoutLayout(*ourTexts), withoutLayout(textOf(textFile)));
}

TEST_F(SaveScene, AReopeningRightAfterARawSaveWaitsForItsFiles) {
  save->save_as_raw = false;
  // No FinishSaving and no frame follow, so the reopening itself has to wait for the raw files; it
  // could otherwise find them missing.
  save->SaveTotalDrawing();
  auto* loaded = world.createNode("LoadedDrawing")->addComponent<SpriteRenderer>();
  save->loadedDrawingRenderer = loaded->ref<SpriteRenderer>();
  LogCapture log;
  save->LoadSavedColoringPageWithStamps(kName);
  EXPECT_TRUE(log.has("SaveLoad: LoadSavedColoringPage clean raw"));
  EXPECT_FALSE(log.contains("Error"));
  ASSERT_TRUE(loaded->sprite());
  EXPECT_EQ(loaded->sprite()->texture->height(), 1536);
}

TEST(DrawingFileSetRecover, AnInterruptedPutInPlaceIsFinishedAndStaysInItsFolder) {
  TempDir dir("cb-recover");
  setLogEcho(false);
  setDataDirectory(dir.path);
  fs::create_directories(fs::path(dir.path) / "clear");
  // Moved already: the clean image; still to move: the records; to delete: an old raw file.
  writeFileAtomic(dir / "clear/d_clean.png", std::string_view("new png"));
  writeFileAtomic(dir / "clear/.~1-2.partial", std::string_view("new xml"));
  writeFileAtomic(dir / "clear/d_clean.raw", std::string_view("old raw"));
  writeFileAtomic(dir / "outside.txt", std::string_view("keep"));
  // Each line is a move, from and to divided by a tab, or a deletion when the first part is a
  // dash. Line one has no partial file any more and counts as done, leaving the new png; line two
  // gives d.xml its content; line three deletes the raw file. The last two point out of the folder
  // and must be passed over, so outside.txt stays.
  writeFileAtomic(dir / "clear/d.saving",
                  std::string_view(".~1-1.partial\td_clean.png\n.~1-2.partial\td.xml\n"
                                   "-\td_clean.raw\n-\t../outside.txt\n../x\t../y\n"));
  DrawingFileSet::Recover("clear");
  EXPECT_EQ(*readFile(dir / "clear/d_clean.png"),
            (std::vector<uint8_t>{'n', 'e', 'w', ' ', 'p', 'n', 'g'}));
  EXPECT_TRUE(fs::exists(fs::path(dir.path) / "clear/d.xml"));
  EXPECT_FALSE(fs::exists(fs::path(dir.path) / "clear/d_clean.raw"));
  // The list is gone once its lines are carried out, so the next run does not repeat them.
  EXPECT_FALSE(fs::exists(fs::path(dir.path) / "clear/d.saving"));
  EXPECT_TRUE(fs::exists(fs::path(dir.path) / "outside.txt"));
  setDataDirectory("");
}

// What a start finds: the temporary files of runs that ended in the middle of a write go, in
// every folder; those an interrupted save names go in place first; those written since the
// start, or by an instance that still runs, stay.
TEST(DrawingFileSetTidy, AStartRemovesTheTemporaryFilesThatEarlierRunsLeft) {
  TempDir dir("cb-tidy");
  setLogEcho(false);
  setDataDirectory(dir.path);
  fs::create_directories(fs::path(dir.path) / "clear");
  fs::create_directories(fs::path(dir.path) / "tempshare");
  const auto started = std::chrono::system_clock::now();
  // A process id no process has.
  const std::string gone = ".~2147483000-";
  const std::string alive = ".~" + std::to_string(::getppid()) + "-";
  struct File {
    std::string path;
    int minutes;  // written this long before the start (negative: after it)
    bool stays;
  };
  const File cases[] = {
      {gone + "1.partial", 60, false},
      {"clear/" + gone + "2.partial", 1, false},
      {"tempshare/" + gone + "3.partial", 600, false},
      {gone + "4.partial", -1, true},
      {alive + "5.partial", 60, true},
      {"kept.partial", 60, true},  // not a name the writer gives
  };
  for (const File& f : cases) {
    ASSERT_TRUE(writeFileAtomic(dir / f.path, std::string_view("x")));
    fs::last_write_time(fs::path(dir / f.path),
                        fs::file_time_type::clock::now() - std::chrono::minutes(f.minutes));
  }
  writeFileAtomic(dir / "clear/d.saving", std::string_view(gone + "9.partial\td.xml\n"));
  writeFileAtomic(dir / ("clear/" + gone + "9.partial"), std::string_view("records"));
  fs::last_write_time(fs::path(dir / ("clear/" + gone + "9.partial")),
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  LogCapture log;
  DrawingFileSet::TidyAtStart(started);
  for (const File& f : cases)
    EXPECT_EQ(fs::exists(fs::path(dir / f.path)), f.stays) << f.path;
  EXPECT_EQ(*readFile(dir / "clear/d.xml"),
            (std::vector<uint8_t>{'r', 'e', 'c', 'o', 'r', 'd', 's'}));
  EXPECT_TRUE(log.has("SaveLoad: removed 3 unfinished files of earlier runs"));
  setDataDirectory("");
}

// A record file far beyond a drawing made by hand opens with its first objects and says so.
TEST_F(SaveScene, AHugeRecordFileLoadsItsFirstObjectsAndSaysSo) {
  const auto stampsOf = [](size_t n) {
    return std::vector<StampSaveRecord>(n, StampSaveObject(300, 400, 150, 150, 0, 1, 1, "blue", 0));
  };
  const std::vector<TextSaveRecord> manyTexts(
      SaveLoad::kMaxLoadedObjects + 1,
      TextSaveObject(0, 0, 10, 10, 0, Color::black(), "f", "Normal", "t", false, 0));
  writeFileAtomic(dir / "big.xml", *xml::writeStampRecords(stampsOf(20000)));
  writeFileAtomic(dir / "big_text.xml", *xml::writeTextRecords(manyTexts));
  writeFileAtomic(dir / "full.xml", *xml::writeStampRecords(stampsOf(SaveLoad::kMaxLoadedObjects)));
  LogCapture log;
  ASSERT_TRUE(save->LoadStamps("big"));
  ASSERT_TRUE(save->LoadTexts("big"));
  EXPECT_EQ(save->StampList.size(), SaveLoad::kMaxLoadedObjects);
  EXPECT_EQ(save->TextList.size(), SaveLoad::kMaxLoadedObjects);
  EXPECT_TRUE(log.has("SaveLoad: big.xml holds 20000 stamps; only the first 5000 are loaded"));
  EXPECT_TRUE(log.has("SaveLoad: big_text.xml holds 5001 texts; only the first 5000 are loaded"));
  log.clear();
  ASSERT_TRUE(save->LoadStamps("full"));
  EXPECT_EQ(save->StampList.size(), SaveLoad::kMaxLoadedObjects);
  EXPECT_FALSE(log.contains("only the first"));
}

class SmallSaveScene : public SaveScene {
 protected:
  // At 540 × 960 a fifth is 192, the number taken off below, and the canvas is 540 × 768.
  void SetUp() override { build(540, 960); }
  // Saves version v of the drawing: the stamp stands left or right, in either form.
  void saveVersion(int v) {
    // Even versions stand at 150 and odd ones at 400; multiples of three are raw. Versions 0 to 3
    // already bring all four pairs of side and form.
    stamp->node().setPosition({v % 2 == 0 ? 150.0f : 400.0f, 500, -2});
    save->save_as_raw = v % 3 != 0;
    dm->boolSaveNecessary = true;
    save->SaveTotalDrawing();
    waitForAllWrites();
  }
};

TEST_F(SmallSaveScene, AProcessKilledWhileItSavesLeavesOneWholeVersionOfTheDrawing) {
  setLogEcho(false);
  // An earlier drawing, which no save of another one may touch.
  coloring->name = "clear";
  coloring->currentType = ColoringPageTypes::CleanClearPage;
  saveVersion(0);
  const auto earlier = digest(files("clear"));
  ASSERT_EQ(earlier.size(), 5u);
  coloring->name = "heart2";
  coloring->currentType = ColoringPageTypes::CleanColoringPage;
  saveVersion(0);
  // The second save is the one timed, since it replaces files as those in the loop do.
  const auto started = std::chrono::steady_clock::now();
  saveVersion(1);
  const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  const std::string n = coloring->name;
  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves without end until it is killed, so the child does not return into the test runner.
      // It starts at the round's own version, so the stamp's side and the form vary between
      // rounds.
      for (int v = round;; ++v)
        saveVersion(v);
    }
    // A wait between nothing and one and a half saves: the kill can come before the first save has
    // written, in the middle of it or during the second.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (oneSave.count() * 3 / 2 + 1)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // What the next run finds once it has finished an interrupted save.
    DrawingFileSet::Recover("");
    std::vector<std::string> names;
    // Partial files of the killed save may remain and are no part of the drawing, so temporary
    // names are passed over.
    for (const auto& e : fs::directory_iterator(dir.path))
      if (e.is_regular_file() && !isTemporaryFileName(e.path().filename().string()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> png = {n + ".xml", n + "_clean.png", n + "_share.jpg",
                                          n + "_text.xml", n + "_total.jpg"};
    const std::vector<std::string> raw = {n + ".xml", n + "_clean.raw", n + "_share.raw",
                                          n + "_text.xml", n + "_total.raw"};
    // All five of one form: a mixture, or fewer, would mean that the save was left half done.
    ASSERT_TRUE(names == png || names == raw) << ::testing::PrintToString(names);
    // The records and the share image are of one version: the stamp stands where its record
    // says.
    const auto xml = readFile(dir / (n + ".xml"));
    ASSERT_TRUE(xml);
    const auto records = xml::readStampRecords(std::string(xml->begin(), xml->end()));
    ASSERT_TRUE(records && records->size() == 1u);
    const TexturePtr share = image(n + (names == png ? "_share.jpg" : "_share.raw"));
    ASSERT_TRUE(share);
    // The record holds the stamp's middle on the screen, so 192 is taken off for the row in the
    // picture. With a picture of the version before or after, the stamp would stand at the other
    // side and this pixel would not be blue.
    const Color32 c = at(*share, static_cast<int>((*records)[0].posX),
                         static_cast<int>((*records)[0].posY) - 192);
    EXPECT_GT(c.b, 180);
    EXPECT_LT(c.r, 80);
  }
  EXPECT_EQ(digest(files("clear")), earlier);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// The creator's lines alone become the design's picture; a failed encoding fails the save,
// says so, leaves no file, and gives the saving camera back its layers on both paths.
TEST_F(SaveScene, ACreatedMandalaIsItsLinesAloneAndAFailedEncodingLeavesTheCameraWhole) {
  Node* line = world.createNode("FreeHandMandalaLine-0-0", &save->node());
  line->setLayer(render_layer::CreatedColoringPage);
  auto* r = line->addComponent<SpriteRenderer>();
  r->setSprite(Sprite::create(solid(40, 40, {0, 0, 0, 255}), {0, 0, 40, 40}, {0, 0}, 1));
  line->setPosition({500, 1000, 0});
  frames(1);
  Camera* cam = save->savingCamera.get();
  ASSERT_NE(cam, nullptr);
  const uint32_t mask = cam->cullingMask();

  struct Case {
    bool encodes;
    const char* name;
  };
  for (const Case c :
       {Case{false, "createdMandala/mandala_1"}, Case{true, "createdMandala/mandala_2"}}) {
    SCOPED_TRACE(c.name);
    notices->shown.clear();
    if (c.encodes)
      save->mandalaEncoder = nullptr;
    else
      save->mandalaEncoder = [](const Texture&) { return std::vector<uint8_t>(); };
    EXPECT_EQ(save->SaveCreatedMandala(c.name), c.encodes);
    EXPECT_EQ(cam->cullingMask(), mask);
    EXPECT_FALSE(cam->enabled());
    EXPECT_EQ(fs::exists(dir / (std::string(c.name) + ".png")), c.encodes);
    EXPECT_EQ(fs::exists(dir / (std::string(c.name) + "_thumb.jpg")), c.encodes);
    EXPECT_EQ(notices->shown.size(), c.encodes ? 0u : 1u);
  }
  // The stored picture holds the line in its alpha, as a shipped page does; the red square of
  // the page is not there.
  const TexturePtr png =
      VeltroIO::ImportImageToTexture("createdMandala/mandala_2.png", VeltroIO::ImageEncoding::Any);
  ASSERT_TRUE(png);
  const int minY = save->canvasMinY;
  const Color32 onLine = png->getPixel32(520, 1020 - minY);
  const Color32 onFill = png->getPixel32(200, 600 - minY);
  EXPECT_GT(onLine.a, 200);
  EXPECT_LT(onFill.a, 40);
}

}  // namespace
}  // namespace cb
