/*
 * Runs Resources against a throwaway asset tree on disk, from path lookup through raw bytes,
 * decoded textures, sprites and sheets to listings, root changes and the default root. AssetTree
 * is declared before the Resources that reads it, so the files outlive their reader and are
 * deleted when the test ends. The pictures differ in size or colour, which lets a width or a
 * single pixel tell which file was served. LogCapture separates a missing file, which stays
 * silent, from a damaged one, which leaves a message.
 */
#include "platform/io/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"

namespace cb {
namespace {
namespace fs = std::filesystem;

std::vector<uint8_t> pngOf(int w, int h, Color32 c) {
  auto t = Texture::create(w, h);
  t->fill(c);
  return encodePng(*t);
}

// A small asset tree in the shapes the app looks things up by.
struct AssetTree {
  std::string root;
  AssetTree() {
    // The process id and a random number keep the trees of tests running at the same time apart.
    root = (fs::temp_directory_path() / ("cb-assets-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}())))
               .string();
    put("LineTextures/thickline.png", pngOf(4, 2, {255, 0, 0}));
    put("LineTextures/glow.png", pngOf(2, 2, {0, 255, 0}));
    // PNG content under a name that does not say so; only the bytes themselves tell the decoder
    // what it is.
    put("ColoringPages/1024/heart1.bytes", pngOf(3, 3, {0, 0, 0, 128}));
    put("Stampsheet/Common/star.png", pngOf(5, 5, {1, 1, 1}));
    put("Stampsheet/Common/Apple.png", pngOf(6, 6, {2, 2, 2}));
    // Has a picture's extension but no picture inside, so it can be listed and found yet fails to
    // decode.
    put("Stampsheet/Common/broken.png", std::vector<uint8_t>{'n', 'o', 'p', 'e'});
    put("Stampsheet/Common/readme.txt", std::vector<uint8_t>{'h', 'i'});
    // Two files share the stem "level", so a request without an extension is ambiguous and the
    // kind of call has to decide.
    put("Data/level.json", std::vector<uint8_t>{'{', '}'});
    put("Data/level.png", pngOf(1, 1, {9, 9, 9}));
  }
  ~AssetTree() { fs::remove_all(root); }
  void put(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    const std::string path = root + "/" + rel;
    createDirectories(fs::path(path).parent_path().string());
    writeFileAtomic(path, bytes);
  }
};

}  // namespace

TEST(Resources, LookupIgnoresCaseAndExtension) {
  AssetTree a;
  Resources r(a.root);
  struct Case {
    const char* path;
    const char* found;  // relative to the root, nullptr: nothing
  };
  // Slashes at the front, doubled or at the end are dropped, so "/LineTextures//glow/" is looked
  // up as LineTextures/glow.
  const Case cases[] = {
      {"LineTextures/Thickline", "LineTextures/thickline.png"},
      {"linetextures/THICKLINE", "LineTextures/thickline.png"},
      {"LineTextures/thickline.PNG", "LineTextures/thickline.png"},
      {"/LineTextures//glow/", "LineTextures/glow.png"},
      {"ColoringPages/1024/heart1", "ColoringPages/1024/heart1.bytes"},
      {"stampsheet/common/apple", "Stampsheet/Common/Apple.png"},
      {"LineTextures/missing", nullptr},
      {"LineTextures", nullptr},  // a folder is no resource
      {"Nowhere/glow", nullptr},
      {"", nullptr},
      {"LineTextures/../LineTextures/glow", nullptr},  // never above the root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto got = r.resolve(c.path);
    if (c.found) {
      ASSERT_TRUE(got);
      // The answer carries the spelling on disk, not the one asked for: "linetextures/THICKLINE"
      // gives thickline.png in LineTextures.
      EXPECT_EQ(*got, a.root + "/" + c.found);
    } else {
      EXPECT_FALSE(got);
    }
    EXPECT_EQ(r.exists(c.path), c.found != nullptr);
  }
}

TEST(Resources, BytesAndPicturesPreferTheirOwnKind) {
  AssetTree a;
  Resources r(a.root);
  const auto data = r.bytes("data/level");
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "{}");
  auto pic = r.texture("data/level");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->getPixel32(0, 0), Color32(9, 9, 9));

  // A page stored as raw bytes decodes by its signature.
  const auto page = r.bytes("ColoringPages/1024/heart1");
  ASSERT_TRUE(page);
  auto decoded = decodeImage(*page, TextureFormat::Alpha8);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 3);
  // The folder is part of the lookup: heart1 under 1024 does not answer for 480.
  EXPECT_FALSE(r.bytes("ColoringPages/480/heart1"));
}

TEST(Resources, TexturesAndSprites) {
  AssetTree a;
  Resources r(a.root);
  LogCapture logs;
  auto t = r.texture("LineTextures/Thickline");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 4);
  // The name comes from the file, so the capital T of the request is gone.
  EXPECT_EQ(t->name(), "thickline");
  EXPECT_EQ(r.texture("linetextures/thickline"), t);  // shared while held
  // The Alpha8 request must be honoured even though t, loaded from the same file without naming a
  // format, is still held.
  auto alpha = r.texture("LineTextures/thickline", TextureFormat::Alpha8);
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->format(), TextureFormat::Alpha8);

  auto s = r.sprite("Stampsheet/Common/star", {0, 0}, 100);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "star");
  EXPECT_EQ(s->texture->width(), 5);
  EXPECT_EQ(s->pivot, Vec2(0, 0));
  EXPECT_EQ(s->pixelsPerUnit, 100);
  EXPECT_TRUE(logs.lines().empty());

  EXPECT_FALSE(r.texture("LineTextures/none"));
  EXPECT_FALSE(r.sprite("LineTextures/none"));
  EXPECT_TRUE(logs.lines().empty());  // missing is not an error

  // The file exists but cannot be decoded: the result is null as for a missing one, but this time
  // with exactly one message.
  EXPECT_FALSE(r.texture("Stampsheet/Common/broken"));
  EXPECT_EQ(logs.count("broken.png"), 1u);
}

TEST(Resources, SheetsAndListings) {
  AssetTree a;
  Resources r(a.root);
  LogCapture logs;
  std::vector<std::string> names;
  for (const SpritePtr& s : r.sheet("Stampsheet/common/"))
    names.push_back(s->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Apple", "star"}));  // pictures only, by name
  EXPECT_EQ(logs.count("broken.png"), 1u);

  EXPECT_TRUE(r.sheet("Stampsheet/Theme").empty());
  ASSERT_EQ(r.sheet("LineTextures/glow").size(), 1u);  // one picture is a sheet of one

  // Listing goes by file name without decoding, so broken and readme appear here although the
  // sheet leaves them out.
  EXPECT_EQ(r.list("stampsheet/COMMON"),
            (std::vector<std::string>{"Apple", "broken", "readme", "star"}));
  // level.json and level.png fold into one entry.
  EXPECT_EQ(r.list("data"), std::vector<std::string>{"level"});
  EXPECT_TRUE(r.list("none").empty());
}

TEST(Resources, RootChangesAndRefresh) {
  AssetTree a;
  Resources r("/nonexistent/assets");
  EXPECT_FALSE(r.exists("LineTextures/glow"));
  EXPECT_TRUE(r.sheet("Stampsheet/Common").empty());
  // The lookups above came back empty under the old root; a new root must not keep those answers,
  // and its trailing slash must do no harm.
  r.setRoot(a.root + "/");
  EXPECT_TRUE(r.exists("LineTextures/glow"));

  a.put("LineTextures/new.png", pngOf(1, 1, {}));
  EXPECT_FALSE(r.exists("LineTextures/new"));  // the index is cached
  r.refresh();
  EXPECT_TRUE(r.exists("LineTextures/new"));
}

TEST(Resources, DefaultRootAndNeutralTexture) {
  Resources r;
  // Compared only where the folder is present; equivalent looks at the folder itself, so two
  // spellings of its path still match.
  if (fs::exists(CB_TEST_ASSET_DIR)) {
    EXPECT_TRUE(fs::equivalent(r.root(), CB_TEST_ASSET_DIR));
  }

  auto one = Resources::texture1x1();
  auto other = Resources::texture1x1(TextureFormat::Alpha8);
  EXPECT_EQ(one->width(), 1);
  EXPECT_EQ(one->height(), 1);
  EXPECT_EQ(other->format(), TextureFormat::Alpha8);
  EXPECT_NE(one, Resources::texture1x1());  // callers may change theirs
}

}  // namespace cb
