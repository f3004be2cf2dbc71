// The coloring-raw tool, run as users run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "storage/veltro_io.h"

namespace cb {
namespace {
namespace fs = std::filesystem;

// The exit code stays -1 when the tool did not end by itself, for example when a signal stopped
// it.
struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

class ColoringRawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart; what an earlier process
    // with the same id left behind is removed first.
    dir = fs::temp_directory_path() / ("cb-coloring-raw-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  // Reads in binary so that no byte is changed. A file that is missing gives an empty string, not
  // an error.
  static std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The line goes through the shell, which splits the arguments at spaces, so paths given here
  // must not contain any. Each run overwrites the two output files, and their text is read back
  // before returning.
  ToolRun tool(const std::string& args) {
    const std::string cmd =
        std::string(CB_RAW_BINARY) + " " + args + " >" + path("out.txt") + " 2>" + path("err.txt");
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(path("out.txt")),
            slurp(path("err.txt"))};
  }

  fs::path dir;
};

TEST_F(ColoringRawTest, PngToRawAndBack) {
  // Odd sides and a different pattern in each channel make swapped channels, mirrored rows or
  // wrong row lengths visible. The largest values are 32 × 7 = 224, 16 × 13 = 208 and 32 + 160 =
  // 192, so nothing wraps at 255.
  Texture src(33, 17, TextureFormat::RGBA32);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 33; ++x)
      src.setPixel32(x, y,
                     {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13), 90,
                      static_cast<uint8_t>(x + y * 10)});
  ASSERT_TRUE(writeFileAtomic(path("in.png"), encodePng(src)));

  // Both forms must give back the same pixels; the second round overwrites the files of the first.
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    ToolRun r =
        tool("to-raw " + path("in.png") + " " + path("a.raw") + (compress ? " --compress" : ""));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The file is what the app reads: format 5, the same pixels.
    auto record = VeltroIO::decodeRawFile(*readFile(path("a.raw")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->RawTextureFormat, 5);
    EXPECT_EQ(record->compressed, compress);
    auto tex = VeltroIO::textureFromRaw(*record);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->getPixels32(), src.getPixels32());

    r = tool("info " + path("a.raw"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The stored length is read from the file because a compressed size cannot be known
    // beforehand.
    const size_t stored = nrbf::readRawTexture(*readFile(path("a.raw")))->TextureRaw.size();
    // The inflated size is fixed: 33 × 17 pixels × 4 bytes = 2244.
    std::string want = "TextureRaw: byte[" + std::to_string(stored) +
                       "]\nHeight: 17\nWidth: 33\nRawTextureFormat: 5 (ARGB32)\ncompressed: " +
                       (compress ? "true\ninflated: byte[2244]\n" : "false\n");
    EXPECT_EQ(r.out, want);

    r = tool("to-png " + path("a.raw") + " " + path("back.png"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto back = decodeImage(*readFile(path("back.png")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixels32(), src.getPixels32());
  }
}

TEST_F(ColoringRawTest, UnreadableFilesGiveOneLineAndExitOne) {
  ASSERT_TRUE(writeFileAtomic(path("junk.raw"), std::string_view("not a record")));
  // A correct PNG signature with rubbish behind it, so the failure comes from decoding and not
  // from the first bytes.
  ASSERT_TRUE(writeFileAtomic(path("junk.png"), std::string_view("\x89PNG\r\n\x1a\nxx")));
  const std::string cases[] = {
      "info " + path("missing.raw"),
      "info " + path("junk.raw"),
      "to-png " + path("junk.raw") + " " + path("o.png"),
      "to-raw " + path("junk.png") + " " + path("o.raw"),
      "to-raw " + path("missing.png") + " " + path("o.raw"),
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    ToolRun r = tool(args);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_FALSE(r.err.empty());
    // The first line break is also the last character, which means exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix.
    EXPECT_EQ(r.err.rfind("coloring-raw: ", 0), 0u) << r.err;
  }
  // A failed conversion must not leave an output file behind.
  EXPECT_FALSE(fs::exists(path("o.png")));
  EXPECT_FALSE(fs::exists(path("o.raw")));

  // Wrong usage has its own code, 2: no command, a missing argument, an unknown option and an
  // unknown command.
  for (const char* args : {"", "info", "to-raw a b --fast", "convert a b"})
    EXPECT_EQ(tool(args).exitCode, 2) << args;
}

}  // namespace
}  // namespace cb
