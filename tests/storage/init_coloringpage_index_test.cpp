/*
 * Checks which coloring pages the catalogue offers, in what order and under which category, and
 * how saved drawings enter the gallery. Most tests call static functions that work out their
 * answer from a CatalogueConfig (the tables), a CatalogueState (screen height, days since the
 * first start, scheduled release on or off) and the names of the shipped pages, so they need no
 * World. The last test builds a small World instead, because saving a drawing creates and moves
 * tile nodes under a layout group.
 */
#include "storage/init_coloringpage_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/image.h"

namespace cb {
namespace {

using Catalogue = InitColoringpageIndex;

// Reduces entries to their names in list order, so one comparison checks both the selection and
// the order.
std::vector<std::string> namesOf(const std::vector<Catalogue::Entry>& entries) {
  std::vector<std::string> out;
  for (const Catalogue::Entry& e : entries)
    out.push_back(e.name);
  return out;
}

// A height of 1920 is well above the 900 pixel limit, so no page is dropped for its size and a
// test sees only the rule it is about.
CatalogueState tall() {
  return {.screenHeight = 1920, .daysSinceFirstStart = 0, .useScheduledRelease = true};
}

// Mandalas keep the order they are passed in, and pages without a sorted place keep the shipped
// order: car stays before boat, so the rest is not sorted by name.
TEST(InitColoringpageIndex, WithEmptyTablesTheListIsMandalasThenTheSortedPagesThenTheRest) {
  CatalogueConfig c;
  c.sortedColoringPages = {"owl", "heart1", "retired"};  // a sorted name not shipped is skipped
  const std::vector<std::string> shipped = {"heart1", "car", "owl", "boat"};
  const std::vector<std::string> mandalas = {"createdMandala/mandala_2",
                                             "createdMandala/mandala_1"};
  const auto list = Catalogue::singleList(c, tall(), mandalas, shipped);
  EXPECT_EQ(namesOf(list),
            (std::vector<std::string>{"createdMandala/mandala_2", "createdMandala/mandala_1", "owl",
                                      "heart1", "car", "boat"}));
  EXPECT_TRUE(list[0].isCreatedMandala && list[1].isCreatedMandala);
  for (size_t i = 2; i < list.size(); ++i)
    EXPECT_FALSE(list[i].isCreatedMandala || list[i].isNew) << list[i].name;
  // Nothing shipped, nothing made: an empty list.
  EXPECT_TRUE(Catalogue::singleList(c, tall(), {}, {}).empty());
}

// Below 900 pixels the list stops at 59 pages; at most 900 the detailed pages are left out.
TEST(InitColoringpageIndex, SmallScreensLoseTheDetailedPagesAndStopAt59) {
  CatalogueConfig c;
  c.sortedColoringPages = {"p0", "p1", "p2"};
  c.notSuitedForSmallScreensColoringPages = {"p1", "p40"};
  std::vector<std::string> shipped;
  for (int i = 0; i < 70; ++i)
    shipped.push_back("p" + std::to_string(i));
  // Of 70 shipped pages, p1 and p40 are the detailed ones. At 900 both go and 68 remain; at 899
  // the same 68 are then cut to 59; at 901 neither rule applies and all 70 stay.
  struct Case {
    int height;
    size_t pages;
    bool detailedShown;
  };
  for (const Case k :
       {Case{800, 59, false}, Case{899, 59, false}, Case{900, 68, false}, Case{901, 70, true}}) {
    SCOPED_TRACE(k.height);
    CatalogueState s = tall();
    s.screenHeight = k.height;
    const auto names = namesOf(Catalogue::singleList(c, s, {}, shipped));
    EXPECT_EQ(names.size(), k.pages);
    // p1 has a place in the sorted list and p40 has none, so being sorted does not protect a page
    // from the size rule.
    EXPECT_EQ(std::count(names.begin(), names.end(), "p1") == 1, k.detailedShown);
    EXPECT_EQ(Catalogue::IsColoringPageSuitableForDevice(c, s, "p40"), k.detailedShown);
    EXPECT_TRUE(Catalogue::IsColoringPageSuitableForDevice(c, s, "p3"));
  }
}

// Batch 1 is released on day 10, so its pages are held back while the day is below 10 and count as
// new up to and including day 30 (10 + 20). The two answers are independent: on day 9.5 owl is
// already new yet still blocked.
TEST(InitColoringpageIndex, ABatchShowsFromItsReleaseDayAndIsNewForTwentyDaysMore) {
  CatalogueConfig c;
  c.sortedColoringPages = {"heart1", "owl", "car"};
  c.ColoringPagesInBatch = {{"owl", 1}, {"car", 1}};
  c.DaysBeforeReleaseBatchOffColoringPages = {{1, 10}};
  const std::vector<std::string> shipped = {"heart1", "owl", "car"};
  struct Case {
    float day;
    bool scheduled;
    std::vector<std::string> shown;
    bool owlNew;
  };
  const Case cases[] = {
      {9.5f, true, {"heart1"}, true},  // new, but not shown yet
      {10, true, {"heart1", "owl", "car"}, true},
      {30, true, {"heart1", "owl", "car"}, true},
      {30.5f, true, {"heart1", "owl", "car"}, false},
      // Without the scheduled release nothing is held back or new.
      {9.5f, false, {"heart1", "owl", "car"}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.day) + (k.scheduled ? " scheduled" : " not scheduled"));
    const CatalogueState s{
        .screenHeight = 1920, .daysSinceFirstStart = k.day, .useScheduledRelease = k.scheduled};
    const auto list = Catalogue::singleList(c, s, {}, shipped);
    EXPECT_EQ(namesOf(list), k.shown);
    EXPECT_EQ(Catalogue::isColoringPageStillBlocked(c, s, "owl"), k.day < 10 && k.scheduled);
    EXPECT_EQ(Catalogue::isColoringPageNew(c, s, "owl"), k.owlNew);
    // On day 9.5 the scheduled list holds only heart1, so the new flag of owl is then seen only
    // through isColoringPageNew above.
    for (const Catalogue::Entry& e : list)
      EXPECT_EQ(e.isNew, e.name != "heart1" && k.owlNew) << e.name;
    // heart1 is in no batch, so it has no release day and is not new on any of these days.
    EXPECT_FALSE(Catalogue::isColoringPageNew(c, s, "heart1"));
  }
  // One page in batches is no release at all.
  c.ColoringPagesInBatch = {{"owl", 1}};
  // Day 1 is well before the release on day 10, so owl is open here only because the batch table
  // has a single entry.
  EXPECT_FALSE(Catalogue::isColoringPageStillBlocked(
      c, {.screenHeight = 1920, .daysSinceFirstStart = 1, .useScheduledRelease = true}, "owl"));
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// A page is listed in one category at a time: while new it stands under New and is missing from
// its own category. A category left with no pages is dropped, and the shipped list decides what
// counts, so the unshipped page gone does not keep Animals alive.
TEST(InitColoringpageIndex, CategoriesKeepTheirOrderAndNewPagesGoToNewInFront) {
  CatalogueConfig c;
  c.ColoringPagesInCategory = {{"heart1", "Hearts"},
                               {"owl", "Animals"},
                               {"heart2", "Hearts"},
                               {"cat", "Animals"},
                               {"gone", "Animals"}};
  c.ColoringPagesInBatch = {{"owl", 1}, {"cat", 1}};
  c.DaysBeforeReleaseBatchOffColoringPages = {{1, 10}};
  const std::vector<std::string> shipped = {"heart1", "heart2", "owl", "cat"};
  struct Case {
    float day;
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;  // name, pages
  };
  // With release on day 10, owl and cat are blocked on day 5, new on day 15 and ordinary on day
  // 40. They then return to Animals, which follows Hearts because Hearts comes first in the table.
  const Case cases[] = {
      {5, {{"Hearts", {"heart1", "heart2"}}}},
      {15, {{"New", {"owl", "cat"}}, {"Hearts", {"heart1", "heart2"}}}},
      {40, {{"Hearts", {"heart1", "heart2"}}, {"Animals", {"owl", "cat"}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.day);
    const CatalogueState s{
        .screenHeight = 1920, .daysSinceFirstStart = k.day, .useScheduledRelease = true};
    std::vector<std::pair<std::string, std::vector<std::string>>> got;
    for (const Catalogue::Category& cat : Catalogue::categoryList(c, s, shipped)) {
      got.emplace_back(cat.name, cat.pages);
      EXPECT_EQ(cat.picture, cat.pages.front());  // the first page gives the tile's picture
    }
    EXPECT_EQ(got, k.shown);
  }
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// The folder in front of the slash decides the kind, and a name without a folder is a loaded
// coloring page.
TEST(InitColoringpageIndex, AGalleryNameTellsItsKind) {
  const std::pair<const char*, ColoringPageTypes> cases[] = {
      {"heart124_02_14_09_30_00", ColoringPageTypes::LoadedColoringPage},
      {"clear/coloring_24_02_14_09_30_00", ColoringPageTypes::LoadedClearPage},
      {"mystery/heart1_24_02_14_09_30_00", ColoringPageTypes::LoadedMysteryPage},
      {"coloredMandala/mandala_3_24_02_14_09_30_00", ColoringPageTypes::ColoredLoadedMandala},
  };
  for (const auto& [name, kind] : cases)
    EXPECT_EQ(Catalogue::KindFromDrawingName(name), kind) << name;
}

// A new save's tile goes first; a later save of a listed drawing moves its tile first, and the
// gallery button is on from the first tile.
TEST(InitColoringpageIndex, SavesPutTheirTilesFirst) {
  World w;
  auto* catalogue = w.createNode("InitColoringpageIndex")->addComponent<Catalogue>();
  Node* group = w.createNode("SavedDrawingsLayoutGroup");
  // The template stays outside the group and inactive, so the child counts below cover only the
  // tiles made by saves.
  Node* tile = w.createNode("tile");
  w.createNode("picture", tile)->addComponent<Image>();
  tile->setActive(false);
  catalogue->SavedDrawingsLayoutGroup = group->ref();
  catalogue->savedDrawingThumbnailTemplate = tile->ref();
  std::vector<bool> button;
  catalogue->OnGalleryButtonActive.add([&](bool on) { button.push_back(on); });
  const auto picture = [] { return Sprite::create(Texture::create(4, 4)); };
  catalogue->OnColoringSaved("heart1_a", ColoringPageTypes::CleanColoringPage, picture());
  catalogue->OnColoringSaved("heart2_b", ColoringPageTypes::CleanColoringPage, picture());
  ASSERT_EQ(group->childCount(), 2u);
  EXPECT_EQ(group->children()[0]->name(), "heart2_b");
  // The name identifies the drawing: saving heart1_a again with another page type still reuses its
  // tile, so the count stays at 2 and only the order changes.
  catalogue->OnColoringSaved("heart1_a", ColoringPageTypes::LoadedColoringPage, picture());
  ASSERT_EQ(group->childCount(), 2u);
  EXPECT_EQ(group->children()[0]->name(), "heart1_a");
  ASSERT_FALSE(button.empty());
  EXPECT_TRUE(button.back());
  // A save without a picture adds no tile.
  catalogue->OnColoringSaved("heart3_c", ColoringPageTypes::CleanColoringPage, nullptr);
  EXPECT_EQ(group->childCount(), 2u);
}

}  // namespace
}  // namespace cb
