// With categories on, the user's designs stand in "My Designs", first in the overview; a new
// design joins it; and once its last design is deleted, the category leaves the overview.
#include <gtest/gtest.h>

#include <memory>

#include "category_scene.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"
#include "shell/settings_theme.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/init_coloringpage_index.h"
#include "storage/persistive_settings.h"
#include "temp_dir.h"

namespace cb {
namespace {

// A design's thumbnail as the creator stores it: a dark ring on white.
void writeDesign(const std::string& dir, const std::string& name) {
  TexturePtr t = Texture::create(120, 120, TextureFormat::RGBA32);
  t->fill({255, 255, 255, 255});
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      const int d = (x - 60) * (x - 60) + (y - 60) * (y - 60);
      if (d > 30 * 30 && d < 36 * 36) t->setPixel32(x, y, {0, 0, 0, 255});
    }
  ASSERT_TRUE(writeFileAtomic(dir + "/createdMandala/" + name + "_thumb.png", encodePng(*t)));
  ASSERT_TRUE(writeFileAtomic(dir + "/createdMandala/" + name + ".png", encodePng(*t)));
}

TEST(MyDesigns, StandFirstAmongTheCategoriesTakeNewDesignsAndLeaveWithTheirLast) {
  setLogEcho(false);
  TempDir dir;
  setDataDirectory(dir.path);
  resources().setRoot(CB_TEST_ASSET_DIR);
  ASSERT_TRUE(createDirectories(dir.path + "/createdMandala"));
  writeDesign(dir.path, "mandala_1");
  {
    CategoryScene scene;
    World& w = scene.w;
    InitColoringpageIndex* catalogue = scene.catalogue;
    const auto frames = [&](int n) { scene.frames(n); };
    frames(30);
    ASSERT_TRUE(catalogue->thumbnailsLoaded());
    Node* myDesigns = w.find("CatMy Designs", true);
    ASSERT_NE(myDesigns, nullptr);
    EXPECT_EQ(myDesigns->siblingIndex(), 0);
    Node* first = w.find("createdMandala/mandala_1", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(),
              catalogue->categoryPanels["My Designs"].get()->find(
                  "ClearColoringPagesScroll/viewport/ClearColoringpageLayoutGroup"));

    // A new design joins the category, first.
    writeDesign(dir.path, "mandala_2");
    catalogue->AddCreatedMandalaToIndex("createdMandala/mandala_2", nullptr);
    Node* second = w.find("createdMandala/mandala_2", true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), first->parent());
    EXPECT_EQ(second->siblingIndex(), 0);

    // Deleting one keeps the category; deleting the last removes it after its animation.
    for (Node* tile : {first, second}) {
      ColoringPageThumbnail::setActiveThumbnail(tile->getComponent<ColoringPageThumbnail>());
      catalogue->RemoveCreatedMandalaFromGallery();
      frames(45);
    }
    EXPECT_EQ(w.find("CatMy Designs", true), nullptr);
    EXPECT_FALSE(catalogue->categoryPanels.contains("My Designs"));
    EXPECT_NE(w.find("CatHearts", true), nullptr);
    // The line art stays.
    EXPECT_TRUE(fileExists(dir.path + "/createdMandala/mandala_1.png"));
  }
  preferences().deleteAll();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb
