/*
 * Checks VeltroIO, VeltroImageUtils and ZeroriPath on real files: each fixture test gets its own
 * temporary folder as data directory, so short relative names and full paths under root reach the
 * same files. Texture saves and background writes are queued, and much of the checking is about
 * order: a read waits for the pending write of its own file, while existence checks, lists and
 * deletes take pending writes into account. Failures show as false or empty answers, and
 * LogCapture checks the log lines that go with them, or that there are none.
 */
#include "storage/veltro_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/file_writer.h"
#include "platform/io/preferences.h"
#include "platform/ui/image.h"
#include "storage/veltro_image_utils.h"
#include "storage/zerori_path.h"
#include "temp_dir.h"

namespace cb {
namespace {
namespace fs = std::filesystem;
using Enc = VeltroIO::ImageEncoding;

// gtest builds a new fixture object for each test, so neither root nor any file carries over from
// one test to the next.
class VeltroIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = makeTempDir("cb-veltro");
    setDataDirectory(root);
  }
  // Queued writes must finish before the folder goes: a late one would otherwise run while the
  // folder is being removed, or after it is gone.
  void TearDown() override {
    waitForAllWrites();
    setDataDirectory("");
    fs::remove_all(root);
  }
  std::string at(const std::string& rel) const { return root + "/" + rel; }
  // Writes straight to disk, bypassing the code under test, and makes the parent folders, which
  // WriteBytes does not do. The temporary stream closes at the end of the statement, so the
  // content is on file when put returns.
  void put(const std::string& rel, std::string_view content) {
    fs::create_directories(fs::path(at(rel)).parent_path());
    std::ofstream(at(rel), std::ios::binary) << content;
  }
  // Gives pixels that vary along both axes, so swapped sides, flipped rows or mixed channels
  // change the data. The casts wrap at 256: at x = 37 red is 259 - 256 = 3. Alpha runs from 200 to
  // 249, so a lost alpha channel shows as well.
  static TexturePtr patterned(int w, int h, TextureFormat f = TextureFormat::ARGB32) {
    TexturePtr t = Texture::create(w, h, f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        t->setPixel32(x, y,
                      {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5),
                       static_cast<uint8_t>(x + y), static_cast<uint8_t>(200 + (x % 50))});
    return t;
  }
  // Returns void because ASSERT_TRUE needs that. A failed assert leaves this helper only; the
  // calling test runs on.
  void putImage(const std::string& rel, const Texture& t, bool png) {
    const auto bytes = png ? encodePng(t) : encodeJpeg(t, 90);
    ASSERT_TRUE(VeltroIO::WriteBytes(rel, bytes));
  }

  std::string root;
};

// Each later part adds a "/" before its trimmed text, even when the first part is missing, hence
// "/clear". The part "/" trims to nothing but still adds its separator: "/root/data" + "/" + ""
// gives "/root/data/".
TEST(VeltroPaths, GetCombinedPath) {
  using P = VeltroIO::Part;
  struct Case {
    P a, b, c;
    std::string want;
  } cases[] = {
      {"", "clear", std::nullopt, "/clear"},
      {std::nullopt, "clear", std::nullopt, "/clear"},
      {"/root/data", "/", std::nullopt, "/root/data/"},
      {"a/ ", " b/", std::nullopt, "a/b"},
      {"a", std::nullopt, "c", "a/c"},  // a missing middle part is skipped
      {"a", "", "c", "a//c"},           // an empty one still adds its "/"
      {" /x// ", "y", "z.png", "/x/y/z.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VeltroIO::GetCombinedPath(c.a, c.b, c.c), c.want) << c.want;
  EXPECT_EQ(VeltroIO::GetCombinedPath("a", "b", "c", "d", "e"), "a/b/c/d/e");
}

// Trimming takes blanks and trailing slashes together but keeps a leading slash, unless the slash
// is all there is. An extension goes when it has at most three characters: ".raw" and a bare "."
// are cut, ".jpeg" stays, and so does a dot inside a folder name.
TEST(VeltroPaths, StripAndRemoveExtension) {
  EXPECT_EQ(VeltroIO::StripAndTrimDirectory("  /a/b///\t"), "/a/b");
  EXPECT_EQ(VeltroIO::StripAndTrimDirectory("/"), "");
  struct Case {
    std::string in, want;
  } cases[] = {
      {"mystery/page_1.jpg", "mystery/page_1"},
      {"photo.jpeg", "photo.jpeg"},
      {"a.raw", "a"},
      {"list.csl", "list"},
      {"noext", "noext"},
      {"x.", "x"},
      {"dir.v2/file", "dir.v2/file"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VeltroIO::RemoveExtensionFromFilePath(c.in), c.want) << c.in;
}

// The pattern is matched against the name without its folder, and results are bare names too. The
// vectors are compared in order, so the sorted order is part of what is checked.
TEST_F(VeltroIOTest, FileListsMatchBareNamesAndSkipFolders) {
  put("saves/a_1.raw", "1");
  put("saves/a_2.jpg", "2");
  put("saves/b_1.raw", "3");
  put("saves/sub/a_3.raw", "4");
  put("saves/.~1-2.partial", "tmp");
  EXPECT_EQ(*VeltroIO::GetFileList("saves", "a_*"),
            (std::vector<std::string>{"a_1.raw", "a_2.jpg"}));
  EXPECT_EQ(*VeltroIO::GetFileList("saves", "?_1.raw"),
            (std::vector<std::string>{"a_1.raw", "b_1.raw"}));
  // An empty pattern matches all names. Of the five files put here, the one in the subfolder and
  // the unfinished ".partial" one are left out, which leaves 3.
  EXPECT_EQ(VeltroIO::GetFileList("saves", "")->size(), 3u);

  fs::create_directories(at("empty"));
  EXPECT_TRUE(VeltroIO::GetFileList("empty", "*")->empty());

  // An empty folder gives an empty list, a missing one gives no list at all plus two log lines, so
  // callers can tell the two apart.
  LogCapture log;
  EXPECT_FALSE(VeltroIO::GetFileList("missing", "*"));
  EXPECT_TRUE(log.has("VeltroIO: Error getting filelist from: missing"));
  EXPECT_TRUE(log.contains("VeltroIO: Error getting filelist from msg: "));
}

// Nothing here throws to the caller: a failed call answers false, nothing or FileTime::min(), and
// the log names the path.
TEST_F(VeltroIOTest, FileOperationsAndTheirNeutralAnswers) {
  EXPECT_FALSE(VeltroIO::DirectoryExists("deep/er"));
  EXPECT_TRUE(VeltroIO::CreateDirectory("deep/er"));
  // Creating a folder that exists already counts as success, so callers need not check first.
  EXPECT_TRUE(VeltroIO::CreateDirectory("deep/er"));
  EXPECT_TRUE(VeltroIO::DirectoryExists("deep/er"));

  const std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_TRUE(VeltroIO::WriteBytes("deep/er/f.bin", bytes));
  EXPECT_TRUE(VeltroIO::Exists("deep/er/f.bin"));
  EXPECT_FALSE(VeltroIO::Exists("deep/er"));  // a folder is not a file
  EXPECT_EQ(*VeltroIO::ReadBytes("deep/er/f.bin"), bytes);
  EXPECT_GT(VeltroIO::GetLastWriteTime("deep/er/f.bin"), FileTime::min());
  EXPECT_TRUE(VeltroIO::Delete("deep/er/f.bin"));
  EXPECT_FALSE(VeltroIO::Exists("deep/er/f.bin"));
  EXPECT_TRUE(VeltroIO::Delete("deep/er/f.bin"));  // already gone

  LogCapture log;
  // WriteBytes does not create missing parent folders. The first log line is checked with the full
  // path, while GetFileList above logs the relative name it was given.
  EXPECT_FALSE(VeltroIO::WriteBytes("nofolder/f.bin", bytes));
  EXPECT_TRUE(log.has("VeltroIO: Error writing file: " + root + "/nofolder/f.bin"));
  EXPECT_TRUE(log.contains("VeltroIO: Error writing file msg: "));
  EXPECT_FALSE(VeltroIO::ReadBytes("nofolder/f.bin"));
  EXPECT_TRUE(log.has("VeltroIO: Error reading file: " + root + "/nofolder/f.bin"));
  EXPECT_EQ(VeltroIO::GetLastWriteTime("nofolder/f.bin"), FileTime::min());
  EXPECT_TRUE(
      log.has("VeltroIO: Error getting the lastWriteFile time of: " + root + "/nofolder/f.bin"));
  EXPECT_FALSE(VeltroIO::Delete("deep"));  // a folder is refused
  EXPECT_TRUE(log.has("VeltroIO: Deleting file failed: " + root + "/deep"));
  // A plain file stands where a parent folder would be needed, so the folder cannot be created.
  put("plain", "x");
  EXPECT_FALSE(VeltroIO::CreateDirectory("plain/sub"));
  EXPECT_TRUE(log.has("VeltroIO: Failed creating the folder: " + root + "/plain/sub"));
}

// What is written becomes visible under the real name at close(). Until then readers see the old
// content, and dropping the stream discards the new.
TEST_F(VeltroIOTest, StreamsReplaceTheFileOnlyWhenClosed) {
  put("doc.xml", "old");
  {
    LogCapture log;
    auto out = VeltroIO::CreateFileStream("doc.xml");
    ASSERT_TRUE(out);
    EXPECT_TRUE(log.has("VeltroIO: CreateFileStream: doc.xml"));
    out->write(std::string_view("half"));
    // Dropped without close: the old content stays.
  }
  EXPECT_EQ(*VeltroIO::ReadBytes("doc.xml"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  auto out = VeltroIO::CreateFileStream("doc.xml");
  ASSERT_TRUE(out);
  out->write(std::string_view("new"));
  EXPECT_TRUE(out->close());
  auto in = VeltroIO::ReadFileStream("doc.xml");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->size(), 3u);
  EXPECT_EQ(*in->readAll(), (std::vector<uint8_t>{'n', 'e', 'w'}));
  // Neither the dropped stream nor the closed one leaves a temporary file in the folder; this is
  // the full list, since the pattern matches each name.
  EXPECT_EQ(*VeltroIO::GetFileList("", "*"), (std::vector<std::string>{"doc.xml"}));

  LogCapture log;
  // A missing file is an ordinary answer when opening for reading and logs nothing; failing to
  // open for writing is logged.
  EXPECT_FALSE(VeltroIO::ReadFileStream("missing.xml"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(VeltroIO::CreateFileStream("nofolder/doc.xml"));
  EXPECT_TRUE(log.has("VeltroIO: Error creating filestream: nofolder/doc.xml"));
}

// The save must take its own copy of the pixels before it returns, since the write may run after
// the texture has been changed.
TEST_F(VeltroIOTest, RawFilesReadBackRightAfterSaving) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    // Unequal, odd sides bring out swapped dimensions or row padding: 61 x 37 pixels of 4 bytes
    // are 9028 bytes exactly.
    TexturePtr tex = patterned(61, 37);
    const std::vector<uint8_t> pixels = tex->data();
    VeltroIO::SaveTextureBinary(*tex, "drawing.raw", compressed);
    tex->fill({0, 0, 0, 0});  // the caller may change its texture at once
    tex->reinitialize(3, 3);

    // No wait by the caller: the read waits for the write itself.
    auto record = VeltroIO::GetBinaryTexture("drawing.raw");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Width, 61);
    EXPECT_EQ(record->Height, 37);
    EXPECT_EQ(record->RawTextureFormat, VeltroIO::kFormatARGB32);
    // The flag tells how the file was stored, not the state of TextureRaw: GetBinaryTexture has
    // already inflated the pixels, even where the flag is true.
    EXPECT_EQ(record->compressed, compressed);
    EXPECT_EQ(record->TextureRaw.size(), 61u * 37u * 4u);
    EXPECT_EQ(record->TextureRaw, pixels);

    // As stored: packed only when asked for.
    auto stored = nrbf::readRawTexture(*VeltroIO::ReadBytes("drawing.raw"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->compressed, compressed);
    if (compressed)
      EXPECT_LT(stored->TextureRaw.size(), pixels.size());
    else
      EXPECT_EQ(stored->TextureRaw, pixels);

    // The name has no extension here; the encoding supplies ".raw".
    TexturePtr back = VeltroIO::ImportImageToTexture("drawing", Enc::RAW);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format(), TextureFormat::ARGB32);
    EXPECT_EQ(back->data(), pixels);
    EXPECT_EQ(back->filterMode(), FilterMode::Bilinear);
  }
}

// Asking whether a file is there never waits for its write: the answer is what the file will be.
// Only a read of that file's bytes waits, and only for that file.
TEST_F(VeltroIOTest, ExistsAndListsAnswerAQueuedFileWithoutWaiting) {
  ASSERT_TRUE(VeltroIO::CreateDirectory("saved"));
  // The promise holds the background write open until the test releases it, which makes the queued
  // state certain rather than a matter of timing.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> written{false};
  writeFileInBackground(at("saved/held.raw"), [&](std::string*) {
    // If a call below did wait, this limit would end the wait and set written, so the test would
    // fail instead of hanging.
    released.wait_for(std::chrono::seconds(30));  // the test releases it long before
    written = true;
    return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
  });
  EXPECT_TRUE(VeltroIO::Exists("saved/held.raw"));
  EXPECT_FALSE(VeltroIO::Exists("saved/other.raw"));
  const auto names = VeltroIO::GetFileList("saved", "*.raw");
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, std::vector<std::string>{"held.raw"});
  EXPECT_FALSE(written);  // none of these waited
  // Another file of the folder is read without waiting for the held one.
  ASSERT_TRUE(VeltroIO::WriteBytes("saved/notes.xml", std::vector<uint8_t>{9}));
  EXPECT_TRUE(VeltroIO::ReadBytes("saved/notes.xml"));
  EXPECT_FALSE(written);
  release.set_value();
  // This read does wait: it returns the bytes produced by the callback, so written must be true
  // afterwards.
  EXPECT_EQ(VeltroIO::ReadBytes("saved/held.raw"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(written);
}

// Compression alternates, so the saves may take different times, yet they must reach the file in
// call order. The fifth save has red 5, and that is the value read back.
TEST_F(VeltroIOTest, TheLastOfSeveralSavesWins) {
  for (int i = 1; i <= 5; ++i) {
    Texture t(8, 8, TextureFormat::ARGB32);
    t.fill({static_cast<uint8_t>(i), 0, 0, 255});
    VeltroIO::SaveTextureBinary(t, "same.raw", i % 2 == 0);
  }
  TexturePtr back = VeltroIO::ImportImageToTexture("same.raw", Enc::Any);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getPixel32(3, 3).r, 5);
  // A delete is not undone by a write still queued before it.
  Texture t(8, 8, TextureFormat::ARGB32);
  // The save may still be queued when Delete is called. Waiting for all writes afterwards gives a
  // leftover write the chance to bring the file back, which it must not do.
  VeltroIO::SaveTextureBinary(t, "same.raw", true);
  EXPECT_TRUE(VeltroIO::Delete("same.raw"));
  waitForAllWrites();
  EXPECT_FALSE(VeltroIO::Exists("same.raw"));
}

TEST_F(VeltroIOTest, BadRawFilesAnswerNothing) {
  // Builds a record with whatever fields it is given, so sizes, format and pixels can contradict
  // each other.
  auto file = [](int w, int h, int32_t format, bool compressed, std::vector<uint8_t> pixels) {
    nrbf::RawTextureRecord r;
    r.TextureRaw = std::move(pixels);
    r.Width = w;
    r.Height = h;
    r.RawTextureFormat = format;
    r.compressed = compressed;
    return nrbf::writeRawTexture(r);
  };
  // A real compressed frame, but of a different picture size.
  Texture small(4, 4, TextureFormat::ARGB32);
  // readRawTexture returns the pixels as stored, still packed, so TextureRaw is a valid frame that
  // inflates to 4 x 4 x 4 = 64 bytes. The cases below put it under a header of another size: 8 x 8
  // would need 256.
  auto packed = nrbf::readRawTexture(
      VeltroIO::encodeRawFile({small.data(), 4, 4, VeltroIO::kFormatARGB32, false}, true));
  ASSERT_TRUE(packed);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"garbage", {1, 2, 3, 4, 5}},
      {"empty", {}},
      {"short pixels", file(4, 4, 5, false, std::vector<uint8_t>(60))},
      {"unknown format", file(4, 4, 99, false, std::vector<uint8_t>(64))},
      {"negative size", file(-4, 4, 5, false, {})},
      {"not a frame", file(4, 4, 5, true, std::vector<uint8_t>(64, 7))},
      {"frame of another size", file(8, 8, 5, true, packed->TextureRaw)},
      // A few bytes claiming 1 GB, or one side past the limit, are refused before inflating.
      {"a gigabyte claimed", file(16384, 16384, 4, true, packed->TextureRaw)},
      {"one side too long", file(VeltroIO::kMaxRawSide + 1, 1, 1, false,
                                 std::vector<uint8_t>(VeltroIO::kMaxRawSide + 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(VeltroIO::WriteBytes("bad.raw", c.bytes));
    LogCapture log;
    EXPECT_FALSE(VeltroIO::GetBinaryTexture("bad.raw"));
    EXPECT_TRUE(log.contains("Error Reading RAW image: "));
    // Only the gigabyte case has "claimed" in its name, so the size message is checked for that
    // one alone. Its header asks for 16384 x 16384 x 4 bytes, which is 1 GiB.
    if (std::string_view(c.name).find("claimed") != std::string_view::npos) {
      EXPECT_TRUE(log.contains("is 16384 x 16384, larger than the limit of 8192 x 8192"));
    }
    // A bad raw file gives no texture, unlike a corrupt PNG, which gives a 1 x 1 one.
    EXPECT_FALSE(VeltroIO::ImportImageToTexture("bad", Enc::Any));
  }
  // A missing raw file is no error: the answer is empty, as for a bad file, but nothing is logged.
  LogCapture log;
  EXPECT_FALSE(VeltroIO::GetBinaryTexture("none.raw"));
  EXPECT_TRUE(log.lines().empty());
}

// Pixel format code 14 holds B, G, R, A bytes; the texture shows the same colours.
TEST_F(VeltroIOTest, BgraRawFilesBecomeTextures) {
  const std::vector<uint8_t> bgra = {10, 20, 30, 40, 50, 60, 70, 80};  // two pixels
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    // The record takes height before width: 1, 2 here gives a texture 2 wide and 1 high.
    ASSERT_TRUE(VeltroIO::WriteBytes(
        "bgra.raw",
        VeltroIO::encodeRawFile({bgra, 1, 2, VeltroIO::kFormatBGRA32, false}, compressed)));
    TexturePtr t = VeltroIO::ImportImageToTexture("bgra", Enc::RAW);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 1);
    // The first pixel is stored as 10, 20, 30, 40, so blue is 10 and red is 30. Red and blue
    // change places, green and alpha stay.
    const Color32 a = t->getPixel32(0, 0), b = t->getPixel32(1, 0);
    EXPECT_EQ((std::array<int, 4>{a.r, a.g, a.b, a.a}), (std::array<int, 4>{30, 20, 10, 40}));
    EXPECT_EQ((std::array<int, 4>{b.r, b.g, b.b, b.a}), (std::array<int, 4>{70, 60, 50, 80}));
  }
}

// An encoding named outright is used alone, with no fallback to the other kinds; Enc::Unknown
// finds nothing even when all three files are there.
TEST_F(VeltroIOTest, ImportPicksRawThenJpegThenPng) {
  // Each kind of file has its own size, so the texture tells which one was read.
  const auto raw = patterned(3, 2), jpg = patterned(5, 4), png = patterned(7, 6);
  struct Case {
    const char* files;  // r, j, p present
    Enc enc;
    int wantWidth;  // 0: nothing
  } cases[] = {
      {"rjp", Enc::Any, 3}, {"jp", Enc::Any, 5}, {"p", Enc::Any, 7},
      {"rp", Enc::Any, 3},  {"", Enc::Any, 0},   {"rjp", Enc::PNG, 7},
      {"rjp", Enc::JPG, 5}, {"jp", Enc::RAW, 0}, {"rjp", Enc::Unknown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.files) + " " + std::to_string(static_cast<int>(c.enc)));
    // Clears what the previous case left. Delete answers true for a file that is not there, so
    // this works in the first round too.
    for (const char* f : {"page.raw", "page.jpg", "page.png"})
      ASSERT_TRUE(VeltroIO::Delete(f));
    const std::string files = c.files;
    // This save is only queued, so the lookup below has to count a pending raw file as present.
    if (files.find('r') != std::string::npos) VeltroIO::SaveTextureBinary(*raw, "page.raw", true);
    if (files.find('j') != std::string::npos) putImage("page.jpg", *jpg, false);
    if (files.find('p') != std::string::npos) putImage("page.png", *png, true);
    // Any extension of up to three letters is replaced.
    TexturePtr t = VeltroIO::ImportImageToTexture("page.xml", c.enc, TextureFormat::RGBA32);
    // The name lookup must choose the same file as the import, or a caller would show one picture
    // and name another.
    auto name = VeltroIO::GetValidatedExistingImageFileName("page.png", c.enc);
    if (c.wantWidth == 0) {
      EXPECT_FALSE(t);
      EXPECT_FALSE(name);
      continue;
    }
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), c.wantWidth);
    EXPECT_EQ(t->filterMode(), FilterMode::Bilinear);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, c.wantWidth == 3 ? "page.raw" : c.wantWidth == 5 ? "page.jpg" : "page.png");
  }
}

TEST_F(VeltroIOTest, ACorruptImageGivesAOneByOneTexture) {
  // The start is that of a PNG file, but no image data follows, so decoding fails after the file
  // has been found and read.
  put("broken.png", "\x89PNG\r\n\x1a\n not really");
  LogCapture log;
  TexturePtr t = VeltroIO::ImportImageToTexture("broken.png", Enc::PNG, TextureFormat::RGB24);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 1);
  EXPECT_EQ(t->height(), 1);
  EXPECT_EQ(t->format(), TextureFormat::RGB24);
  EXPECT_TRUE(log.contains("VeltroIO: Error loading image into texture format: "));

  // A good PNG keeps the asked-for format and takes the image's size and pixels.
  const auto src = patterned(9, 5, TextureFormat::RGBA32);
  putImage("good.png", *src, true);
  TexturePtr good = VeltroIO::ImportImageToTexture("good", Enc::PNG, TextureFormat::ARGB32);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->format(), TextureFormat::ARGB32);
  // Compared as colours, not as raw bytes, because the two formats order their channels
  // differently in memory.
  EXPECT_EQ(good->getPixels32(), src->getPixels32());
}

// The encoding decides the extension, whatever the given path ends in: Enc::Any turns "pic.raw"
// into "pic.jpg". The first call fails because the export does not create the folder.
TEST_F(VeltroIOTest, ExportWritesTheEncodingAsked) {
  const auto tex = patterned(10, 6);
  EXPECT_FALSE(VeltroIO::ExportTextureToImageFormat(*tex, "out/pic.raw", Enc::Any, 90));
  ASSERT_TRUE(VeltroIO::CreateDirectory("out"));
  EXPECT_TRUE(VeltroIO::ExportTextureToImageFormat(*tex, "out/pic.raw", Enc::Any, 90));
  EXPECT_TRUE(VeltroIO::ExportTextureToImageFormat(*tex, "out/other", Enc::PNG, 5));
  EXPECT_FALSE(VeltroIO::ExportTextureToImageFormat(*tex, "out/none", Enc::RAW, 90));
  EXPECT_FALSE(VeltroIO::ExportTextureToImageFormat(*tex, "out/none", Enc::Unknown, 90));
  // The list also proves that the refused RAW and Unknown exports left no file behind.
  EXPECT_EQ(*VeltroIO::GetFileList("out", ""), (std::vector<std::string>{"other.png", "pic.jpg"}));
  auto png = decodeImage(*VeltroIO::ReadBytes("out/other.png"), TextureFormat::ARGB32);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->data(), tex->data());  // lossless, rows in the same order
  EXPECT_EQ(detectImageType(*VeltroIO::ReadBytes("out/pic.jpg")), ImageFileType::Jpeg);
}

TEST_F(VeltroIOTest, ConvertRawShowsAndExportsTheDrawing) {
  const auto tex = patterned(12, 20);
  VeltroIO::SaveTextureBinary(*tex, "saved/art_1.raw", false);  // no folder: write fails, logged
  // The failing write must be over before the folder is created; otherwise it could find the
  // folder there and succeed.
  waitForAllWrites();
  EXPECT_FALSE(VeltroIO::Exists("saved/art_1.raw"));
  ASSERT_TRUE(VeltroIO::CreateDirectory("saved"));
  VeltroIO::SaveTextureBinary(*tex, "saved/art_1.raw", true);

  Image holder;
  LogCapture log;
  // The raw file may still be queued at this point; the conversion has to get its finished bytes,
  // both for the holder's sprite and for the PNG.
  EXPECT_TRUE(
      VeltroIO::ConvertRawToImageFormat("saved/art_1.raw", "saved/share", Enc::PNG, &holder));
  EXPECT_TRUE(log.has("Convert RAW to PNG/JPG format"));
  ASSERT_TRUE(holder.sprite());
  EXPECT_EQ(holder.sprite()->rect, (Rect{0, 0, 12, 20}));
  EXPECT_EQ(holder.sprite()->pivot.x, 0);
  EXPECT_EQ(holder.sprite()->pivot.y, 0);
  auto png = decodeImage(*VeltroIO::ReadBytes("saved/share.png"), TextureFormat::ARGB32);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->data(), tex->data());
  EXPECT_FALSE(VeltroIO::ConvertRawToImageFormat("saved/none.raw", "saved/x", Enc::PNG, &holder));
}

// For a square texture the width asked for sets both sides and the height is ignored: 500 x 300
// gives 500 x 500. The tall one gets the size asked for.
TEST_F(VeltroIOTest, ThumbnailsOfSquareAndTallTextures) {
  struct Case {
    int w, h, tw, th, wantW, wantH;
  } cases[] = {{1000, 1000, 500, 300, 500, 500}, {1000, 1600, 500, 800, 500, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    Texture tex(c.w, c.h, TextureFormat::ARGB32);
    tex.fill({255, 40, 90, 200});
    ASSERT_TRUE(VeltroImageUtils::CreateThumbnail(tex, "thumb.jpg", c.tw, c.th));
    // CreateThumbnail resizes the texture passed in, so a caller that still needs the full picture
    // must keep a copy.
    EXPECT_EQ(tex.width(), c.wantW);
    EXPECT_EQ(tex.height(), c.wantH);
    const auto jpeg = *VeltroIO::ReadBytes("thumb.jpg");
    EXPECT_EQ(detectImageType(jpeg), ImageFileType::Jpeg);
    auto back = decodeImage(jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), c.wantW);
    EXPECT_EQ(back->height(), c.wantH);
  }
  Texture tex(10, 10);
  LogCapture log;
  EXPECT_FALSE(VeltroImageUtils::CreateThumbnail(tex, "nofolder/thumb.jpg", 5, 5));
  EXPECT_TRUE(log.contains("Thumbnail creation failed: "));
  // A width of zero is refused, even though the path can be written.
  EXPECT_FALSE(VeltroImageUtils::CreateThumbnail(tex, "thumb.jpg", 0, 5));
}

TEST_F(VeltroIOTest, SavingDataPathIsDecidedOnceAndStored) {
  // The World stands for one run of the program; it sits in an optional so that a second run can
  // replace it below.
  std::optional<World> run(std::in_place);
  // Without a stored path, the first question has to make the decision and store the result.
  preferences().deleteKey(ZeroriPath::kSavingDataPathKey);
  LogCapture log;
  EXPECT_EQ(ZeroriPath::InternalPath(), root);
  EXPECT_TRUE(log.has("Check saving path"));
  EXPECT_EQ(ZeroriPath::ExternalPath(), root);
  EXPECT_EQ(ZeroriPath::SavingDataPath(), root);
  // The key is spelled out here, so changing the constant fails the test instead of silently
  // losing paths stored by earlier runs.
  EXPECT_EQ(preferences().getString("savingdatapath"), root);

  // A later run keeps the stored path even when the data directory is elsewhere now.
  preferences().setString("savingdatapath", "/earlier/place");
  // emplace destroys the first World before it builds the next, and the stored preference outlives
  // the change. SavingDataPath then follows the stored value, while InternalPath still follows the
  // current data directory.
  run.emplace();
  ZeroriPath::DecideSavingPath();
  EXPECT_EQ(ZeroriPath::SavingDataPath(), "/earlier/place");
  EXPECT_EQ(ZeroriPath::InternalPath(), root);
}

}  // namespace
}  // namespace cb
