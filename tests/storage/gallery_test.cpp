// The gallery of saved drawings: deleting a drawing with its files, and the pictures read off
// the main thread as their tiles come into view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/gallery_thumbnail_loader.h"
#include "storage/init_coloringpage_index.h"
#include "temp_dir.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using Catalogue = InitColoringpageIndex;
using Picture = ColoringPageThumbnail::Picture;

struct Screens : Component, IScreenFlow {
  std::vector<std::string> switches;
  void ShowColoringCanvasBackground(bool) override {}
  bool IsCanvasScreenShown() const override { return false; }
  void SwitchToPage(ScreenType screen) override {
    switches.push_back(std::string(screenTypeName(screen)));
  }
  void ActivateDrawingToolButton(const std::string&, bool) override {}
  void SetButtonbackgroundsOnWhiteColor(bool) override {}
  void ShowStampScrollExample() override {}
  void ShowTextScrollExample() override {}
};

struct Popups : Component, IGalleryPopups {
  int deleteAsked = 0;
  void ShowDeleteDrawingFromGallery(bool show) override { deleteAsked += show ? 1 : 0; }
  void ShowDeleteCreatedMandala(bool) override {}
};

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> jpeg(int w, int h) {
  Texture t(w, h);
  t.fill({200, 40, 40, 255});
  return encodeJpeg(t, 80);
}

// A data folder, a catalogue over a gallery grid inside a 400 × 600 window (tiles 100 × 100,
// four a row), and its tile template with the picture, the damaged notice and the delete button.
struct GalleryWorld : ::testing::Test {
  TempDir dir{"cb-gallery"};
  World world;
  Catalogue* catalogue = nullptr;
  Screens* screens = nullptr;
  Popups* popups = nullptr;
  Node* grid = nullptr;
  Node* view = nullptr;
  std::vector<bool> button;

  void SetUp() override {
    setDataDirectory(dir.path);
    world.screen() = {400, 600, 0};
    catalogue = world.createNode("InitColoringpageIndex")->addComponent<Catalogue>();
    screens = world.createNode("Screens")->addComponent<Screens>();
    popups = world.createNode("Popups")->addComponent<Popups>();
    catalogue->screens = screens;
    catalogue->popups = popups;
    Node* canvas = world.createNode("canvas");
    canvas->addComponent<UICanvas>();
    view = world.createNode("viewport", canvas);
    rectOf(*view).stretch();
    grid = world.createNode("SavedDrawingsLayoutGroup", view);
    rectOf(*grid).set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* layout = grid->addComponent<LayoutGroup>(LayoutKind::Grid);
    layout->setCellSize({100, 100});
    layout->setColumns(4);
    layout->setFitContent(true);
    Node* tile = world.createNode("tile", canvas);
    rectOf(*tile).setSizeDelta({100, 100});
    tile->addComponent<Image>();
    Node* picture = world.createNode("picture", tile);
    rectOf(*picture).stretch();
    picture->addComponent<Image>();
    world.createNode("damaged", tile)->setActive(false);
    world.createNode("delete", tile);
    tile->setActive(false);
    catalogue->SavedDrawingsLayoutGroup = grid->ref();
    catalogue->savedDrawingThumbnailTemplate = tile->ref();
    catalogue->OnGalleryButtonActive.add([this](bool on) { button.push_back(on); });
  }
  void TearDown() override {
    // The decoders end with the world, before the data folder goes.
    world.destroyAll();
    setDataDirectory("");
  }

  GalleryThumbnailLoader* addLoader() {
    auto* loader = world.createNode("loader")->addComponent<GalleryThumbnailLoader>();
    loader->viewport = rectOf(*view).ref<RectTransform>();
    loader->tiles = grid->ref();
    catalogue->thumbnailLoader = loader->ref<GalleryThumbnailLoader>();
    return loader;
  }
  ColoringPageThumbnail* tile(const std::string& name) {
    const auto it = catalogue->savedDrawingThumbnails.find(name);
    return it == catalogue->savedDrawingThumbnails.end() ? nullptr : it->second.get();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      world.stepFixed();
  }
};

TEST_F(GalleryWorld, DeletingRemovesEveryFileOfTheDrawingAndTheLastOneGoesHome) {
  const std::vector<std::string> kept = {"heart2_b_total.jpg", "heart2_b_clean.png",
                                         "heart1_a_total.jpg.bak"};
  for (const char* suffix : Catalogue::kDrawingFileSuffixes)
    writeBytes(dir / (std::string("heart1_a") + suffix), {1, 2, 3});
  for (const std::string& f : kept)
    writeBytes(dir / f, {1});
  const auto picture = [] { return Sprite::create(Texture::create(4, 4)); };
  catalogue->OnColoringSaved("heart2_b", ColoringPageTypes::CleanColoringPage, picture());
  catalogue->OnColoringSaved("heart1_a", ColoringPageTypes::CleanColoringPage, picture());

  // The tile's delete button asks first; only the confirm deletes.
  ColoringPageThumbnail* first = tile("heart1_a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->node().find("delete"), nullptr);
  ASSERT_NE(first->node().find("delete:heart1_a"), nullptr);
  first->DeleteDrawing();
  EXPECT_EQ(popups->deleteAsked, 1);
  EXPECT_EQ(ColoringPageThumbnail::activeThumbnail(), first);
  EXPECT_TRUE(fs::exists(dir / "heart1_a_total.jpg"));

  catalogue->DeleteSavedDrawingFromGallery();
  for (const char* suffix : Catalogue::kDrawingFileSuffixes)
    EXPECT_FALSE(fs::exists(dir / (std::string("heart1_a") + suffix))) << suffix;
  for (const std::string& f : kept)
    EXPECT_TRUE(fs::exists(dir / f)) << f;
  EXPECT_FALSE(first->node().activeSelf());
  EXPECT_EQ(tile("heart1_a"), nullptr);
  EXPECT_EQ(ColoringPageThumbnail::activeThumbnail(), nullptr);
  EXPECT_TRUE(button.back());
  EXPECT_TRUE(screens->switches.empty());
  // A second confirm with no active tile does nothing.
  catalogue->DeleteSavedDrawingFromGallery();
  EXPECT_TRUE(screens->switches.empty());

  // The last drawing, whose files are only partly there: the gallery is empty and goes home.
  tile("heart2_b")->DeleteDrawing();
  catalogue->DeleteSavedDrawingFromGallery();
  EXPECT_FALSE(fs::exists(dir / "heart2_b_total.jpg"));
  EXPECT_FALSE(button.back());
  EXPECT_EQ(screens->switches, std::vector<std::string>{"index"});
  EXPECT_TRUE(catalogue->savedDrawingThumbnails.empty());
}

// Deleting a created mandala takes its thumbnails and leaves its line art.
TEST_F(GalleryWorld, DeletingACreatedMandalaKeepsItsLineArt) {
  for (const char* f :
       {"mandala_3.png", "mandala_3_thumb.png", "mandala_3_thumb.jpg", "mandala_3_thumb.raw"})
    writeBytes(dir / (std::string("createdMandala/") + f), {1});
  Node* t = world.createNode("createdMandala/mandala_3", grid);
  auto* thumb = t->addComponent<ColoringPageThumbnail>();
  thumb->pageName = "createdMandala/mandala_3";
  catalogue->coloringThumbNails[thumb->pageName] = thumb->ref<ColoringPageThumbnail>();
  thumb->DeleteCreatedMandala();
  catalogue->RemoveCreatedMandalaFromGallery();
  EXPECT_TRUE(fs::exists(dir / "createdMandala/mandala_3.png"));
  for (const char* f : {"mandala_3_thumb.png", "mandala_3_thumb.jpg", "mandala_3_thumb.raw"})
    EXPECT_FALSE(fs::exists(dir / (std::string("createdMandala/") + f))) << f;
  EXPECT_FALSE(t->activeSelf());
  EXPECT_TRUE(catalogue->coloringThumbNails.empty());
}

// 200 drawings: the gallery lists them all at once, the pictures of the tiles in view (and half
// a window below) arrive by the next frames, and scrolling far gives the first ones back.
TEST_F(GalleryWorld, PicturesComeForTheTilesInViewAndGoFarOffScreen) {
  GalleryThumbnailLoader* loader = addLoader();
  const std::vector<uint8_t> picture = jpeg(90, 160);
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) {
    names.push_back("page" + std::to_string(1000 + i) + "_24_01_01_10_00_00");
    writeBytes(dir / (names.back() + "_total.jpg"), picture);
  }
  for (const std::string& n : names)
    catalogue->AddSavedThumb(n, ColoringPageTypes::LoadedColoringPage, false, nullptr);
  ASSERT_EQ(catalogue->savedDrawingThumbnails.size(), 200u);
  EXPECT_EQ(loader->picturesHeld(), 0u);
  EXPECT_TRUE(button.back());
  frames(3);
  // Six rows in view, three more within half a window: 36 pictures, each no larger than its
  // tile and keeping its aspect.
  EXPECT_EQ(loader->picturesHeld(), 36u);
  EXPECT_EQ(loader->pending(), 0u);
  EXPECT_EQ(tile(names[0])->picture, Picture::Shown);
  EXPECT_EQ(tile(names[40])->picture, Picture::None);
  const SpritePtr& shown = tile(names[0])->thumbnail.get()->sprite();
  ASSERT_TRUE(shown);
  EXPECT_LE(shown->texture->height(), 100);
  EXPECT_NEAR(
      static_cast<float>(shown->texture->width()) / static_cast<float>(shown->texture->height()),
      90.0f / 160, 0.02f);
  EXPECT_LE(loader->bytesHeld(), 36u * 100 * 100 * 4);
  // Tiles more than a window away draw nothing; their places in the grid stay.
  EXPECT_FALSE(tile(names[20])->culled());
  EXPECT_TRUE(tile(names[60])->culled());
  EXPECT_FALSE(tile(names[60])->background.get()->enabled());
  EXPECT_FALSE(tile(names[60])->thumbnail.get()->node().activeSelf());

  // Scrolled to the end: the last rows come, the first go.
  RectTransform& content = rectOf(*grid);
  content.setAnchoredPosition({0, 50 * 100 - 600});
  frames(3);
  EXPECT_EQ(tile(names[0])->picture, Picture::None);
  EXPECT_FALSE(tile(names[0])->thumbnail.get()->sprite());
  EXPECT_EQ(tile(names[199])->picture, Picture::Shown);
  EXPECT_TRUE(tile(names[0])->culled());
  EXPECT_FALSE(tile(names[199])->culled());
  EXPECT_TRUE(tile(names[199])->thumbnail.get()->node().activeSelf());
  EXPECT_TRUE(tile(names[199])->node().find("delete:" + names[199])->activeSelf());
  EXPECT_LE(loader->picturesHeld(), 60u);
}

// A damaged, a half-written and a missing picture each give a tile that says so; the others
// show theirs.
TEST_F(GalleryWorld, AnUnreadablePictureGivesATileThatSaysSo) {
  addLoader();
  const std::vector<uint8_t> good = jpeg(90, 160);
  writeBytes(dir / "a_total.jpg", good);
  writeBytes(dir / "b_total.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
  writeBytes(dir / "c_total.png",
             std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 3)));
  writeBytes(dir / "d_total.raw", {0, 1, 0, 0, 0, 255, 255});
  writeBytes(dir / "e_total.jpg", good);
  for (const char* n : {"a", "b", "c", "d", "e", "f"})
    catalogue->AddSavedThumb(n, ColoringPageTypes::LoadedColoringPage, false, nullptr);
  frames(3);
  for (const char* n : {"a", "e"}) {
    EXPECT_EQ(tile(n)->picture, Picture::Shown) << n;
    EXPECT_FALSE(tile(n)->damagedNotice.get()->activeSelf()) << n;
  }
  for (const char* n : {"b", "c", "d", "f"}) {
    EXPECT_EQ(tile(n)->picture, Picture::Damaged) << n;
    EXPECT_TRUE(tile(n)->damagedNotice.get()->activeSelf()) << n;
    EXPECT_FALSE(tile(n)->thumbnail.get()->node().activeSelf()) << n;
  }
  EXPECT_EQ(catalogue->savedDrawingThumbnails.size(), 6u);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST(GalleryPicture, TheWhiteRoundThePageIsCutDownToASquareOfThreeFifthsOfTheShorterSide) {
  struct Case {
    const char* what;
    int w, h;        // the saved picture
    int x, y, size;  // a dark square drawn on it (size 0: none)
    int cropW, cropH;
  };
  const Case cases[] = {
      {"a page in a landscape picture", 640, 336, 270, 118, 100, 201, 201},
      {"a dot keeps its surroundings", 640, 336, 300, 160, 4, 201, 201},
      {"a page in a portrait picture", 540, 960, 20, 200, 500, 540, 566},
      {"a blank picture stays whole", 640, 336, 0, 0, 0, 640, 336},
      {"a drawing to the edges stays whole", 300, 200, 0, 0, 300, 300, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TexturePtr t = Texture::create(c.w, c.h, TextureFormat::RGBA32);
    t->fill({255, 255, 255, 255});
    for (int y = c.y; y < c.y + c.size && y < c.h; ++y)
      for (int x = c.x; x < c.x + c.size && x < c.w; ++x)
        t->setPixel32(x, y, {20, 20, 20, 255});
    const TexturePtr part = GalleryThumbnailLoader::cropToDrawing(t);
    EXPECT_EQ(part->width(), c.cropW);
    EXPECT_EQ(part->height(), c.cropH);
    // The drawing stays in the middle of what is kept.
    if (c.size > 0 && part != t) {
      const Color32 mid = part->getPixel32(part->width() / 2, part->height() / 2);
      EXPECT_LT(mid.r, 100);
    }
  }
}

}  // namespace
}  // namespace cb
