// The files of "My pages": names made from picture files that survive the round trip through a
// saved drawing's name, the pages stored beside their thumbnails, listed, and removed while
// their drawings keep the line art they reopen on.
#include "storage/my_pages_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "page/coloring.h"
#include "page/my_pages.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "storage/init_coloringpage_index.h"
#include "storage/save_load.h"
#include "temp_dir.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

TEST(MyPages, NamesFromPictureFilesReopenFromTheirDrawingsNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/me/Pictures/Square Outline.png", "square-outline"},
      {"C:\\pics\\Cat.JPG", "cat"},
      {"holiday_2024_07_01_10_30_00.jpeg", "holiday-2024-07-01-10-30-00"},
      {"clear sky mystery.png", "clear-sky-mystery"},
      {"F\xc3\xbc\xc3\x9f"
       "e.jpg",
       "f-e"},
      {".hidden", "hidden"},
      {"___.png", "picture"},
      {"", "picture"},
      {"a-very-long-name-of-a-picture-that-goes-on-and-on.png",
       "a-very-long-name-of-a-picture-that-goes"},
  };
  setTimeZone("UTC");
  const SystemTime t = *fromLocalDateTime(2024, 2, 14, 9, 30, 0);
  for (const auto& [file, bare] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(MyPages::BareNameFromFile(file), bare);
    const std::string page = MyPages::kPrefix + MyPages::BareNameFromFile(file);
    EXPECT_TRUE(MyPages::IsMyPage(page));
    const std::string drawing =
        SaveLoad::NameForSave(ColoringPageTypes::CleanColoringPage, page, t, "");
    EXPECT_EQ(drawing, page + "24_02_14_09_30_00");
    EXPECT_TRUE(SaveLoad::IsSafeDrawingName(drawing));
    EXPECT_EQ(Coloring::removeTimestampFromFilename(drawing), page);
    // Whatever words it holds, its drawing is one on a page.
    EXPECT_EQ(InitColoringpageIndex::KindFromDrawingName(drawing),
              ColoringPageTypes::LoadedColoringPage);
  }
  EXPECT_FALSE(MyPages::IsMyPage("myPages/"));
  EXPECT_FALSE(MyPages::IsMyPage("heart1"));
}

TEST(MyPagesStore, StoresListsAndRemovesPagesKeepingTheLineArtOfTheirDrawings) {
  setLogEcho(false);
  TempDir data("cb-mypages");
  setDataDirectory(data.path);
  Texture art(80, 40, TextureFormat::Alpha8);
  art.setPixel32(10, 5, {255, 255, 255, 255});
  EXPECT_TRUE(MyPagesStore::Names().empty()) << "no folder yet, no pages";

  EXPECT_EQ(MyPagesStore::Store(art, "/tmp/Cat.png"), "myPages/cat");
  EXPECT_EQ(MyPagesStore::Store(art, "/elsewhere/cat.jpg"), "myPages/cat-2");
  const fs::path folder = fs::path(data.path) / "myPages";
  const auto bytes = readFile((folder / "cat.png").string());
  ASSERT_TRUE(bytes);
  const TexturePtr back = decodeImage(*bytes, TextureFormat::Alpha8);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data(), art.data()) << "the lines in the alpha, as the shipped pages";
  const TexturePtr thumb = decodeImage(*readFile((folder / "cat_thumb.png").string()));
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->width(), 80);
  EXPECT_EQ(thumb->getPixel32(10, 5).r, 0) << "black lines on white";
  EXPECT_EQ(thumb->getPixel32(11, 5).r, 255);
  const std::vector<std::string> both = {"myPages/cat-2", "myPages/cat"};
  EXPECT_EQ(MyPagesStore::Names(), both);
  EXPECT_TRUE(MyPagesStore::Thumbnail("myPages/cat"));

  // A drawing of "cat-2" keeps its line art; "cat" has none and goes whole.
  std::ofstream(folder / "cat-224_01_01_10_00_00_total.jpg") << "x";
  EXPECT_EQ(MyPagesStore::DrawingsOf("myPages/cat-2"),
            std::vector<std::string>{"myPages/cat-224_01_01_10_00_00"});
  EXPECT_TRUE(MyPagesStore::DrawingsOf("myPages/cat").empty());
  MyPagesStore::Remove("myPages/cat");
  MyPagesStore::Remove("myPages/cat-2");
  EXPECT_FALSE(fs::exists(folder / "cat.png"));
  EXPECT_FALSE(fs::exists(folder / "cat_thumb.png"));
  EXPECT_TRUE(fs::exists(folder / "cat-2.png"));
  EXPECT_FALSE(fs::exists(folder / "cat-2_thumb.png"));
  EXPECT_TRUE(MyPagesStore::Names().empty());
  // The kept line art's name is not given again.
  EXPECT_EQ(MyPagesStore::Store(art, "cat-2.png"), "myPages/cat-2-2");
  // Its last drawing deleted, the removed page's line art goes too; a listed page's stays.
  std::ofstream(folder / "cat-2-224_01_01_10_00_00_total.jpg") << "x";
  fs::remove(folder / "cat-224_01_01_10_00_00_total.jpg");
  MyPagesStore::DrawingDeleted("myPages/cat-224_01_01_10_00_00");
  EXPECT_FALSE(fs::exists(folder / "cat-2.png"));
  fs::remove(folder / "cat-2-224_01_01_10_00_00_total.jpg");
  MyPagesStore::DrawingDeleted("myPages/cat-2-224_01_01_10_00_00");
  EXPECT_TRUE(fs::exists(folder / "cat-2-2.png"));
  waitForAllWrites();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb
