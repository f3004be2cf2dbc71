// A drawing made in one run, saved by going to the background, and reopened by its name in a
// second run: the canvas shows the same picture.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/app_runner.h"

namespace cb {
namespace {

// The canvas band of a 1080 × 1920 shot: the 1536 rows above the bars, counted from the bottom
// as textures are.
constexpr int kBandBottom = 384, kBandTop = 1920;

int colourDifference(Color32 p, Color32 q) {
  return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
}

// Pixels of the canvas band that differ, leaving out a rectangle and the pixels within three
// of the page's black lines: the reopened page draws its lines over the saved image again,
// which darkens their soft edges.
struct Difference {
  int pixels = 0;
  int largest = 0;
};
Difference canvasDifference(const Texture& a, const Texture& b, Rect leftOut) {
  const int w = a.width(), h = kBandTop - kBandBottom;
  std::vector<uint8_t> line(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color32 c = a.getPixel32(x, y + kBandBottom);
      if (std::max({c.r, c.g, c.b}) >= 60) continue;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (y + dy >= 0 && y + dy < h && x + dx >= 0 && x + dx < w)
            line[static_cast<size_t>(y + dy) * w + x + dx] = 1;
    }
  Difference d;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (line[static_cast<size_t>(y) * w + x] != 0 ||
          leftOut.contains({static_cast<float>(x), static_cast<float>(y + kBandBottom)}))
        continue;
      const int diff =
          colourDifference(a.getPixel32(x, y + kBandBottom), b.getPixel32(x, y + kBandBottom));
      d.largest = std::max(d.largest, diff);
      if (diff > 2) ++d.pixels;
    }
  return d;
}

// Pixels of about this colour in a rectangle.
int pixelsNear(const Texture& t, Rect r, Color32 colour) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
      n += colourDifference(t.getPixel32(x, y), colour) < 40 ? 1 : 0;
  return n;
}

TEST_F(AppRunTest, ADrawingSavedInTheBackgroundReopensByItsNameAsItWas) {
  const std::string first = writeScript(
      "frames 40\n"
      "press TintsButton\nframes 10\n"  // a tint joins the colour history and is the colour
      "press Tint2\nframes 10\n"
      "tap 540 1150\nframes 4\n"  // three regions filled
      "tap 300 1500\nframes 4\n"
      "tap 800 700\nframes 4\n"
      "press StampButton\nuntil stamp bar's scroll hint is done\n"
      "press General stamps_flowers_2\nframes 4\n"
      "press TextButton\nuntil font bar's scroll hint is done\n"
      "press Comic Neue\nframes 4\n"
      "type Hallo\nkey return\nframes 2\n"
      "press TextDone\nframes 20\n"
      "shot first.png\n"
      "pause on\nframes 2\n",
      "first.txt");
  const AppResult made =
      app("--headless --screen 1080x1920 --page heart1 --script " + cb::quoted(first));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_NE(made.output.find("SaveLoad: SaveTotalDrawing... Go!"), std::string::npos);

  std::string name;
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    const std::string f = e.path().filename().string();
    if (f.ends_with("_clean.png")) name = f.substr(0, f.size() - 10);
  }
  ASSERT_TRUE(name.starts_with("heart1")) << made.output;
  for (const char* suffix : {".xml", "_text.xml", "_share.jpg", "_total.jpg"})
    EXPECT_TRUE(fs::exists(dir / "data" / (name + suffix))) << suffix;

  // The second run fills the small heart at the top left: in the colour of the history.
  const std::string second = writeScript(
      "frames 60\nshot second.png\ntap 186 1604\nframes 4\nshot third.png\n", "second.txt");
  const AppResult reopened = app("--headless --screen 1080x1920 --open " + cb::quoted(name) +
                                 " --script " + cb::quoted(second));
  ASSERT_EQ(reopened.exitCode, 0) << reopened.output;
  EXPECT_NE(reopened.output.find("SaveLoad: LoadSavedColoringPage clean png"), std::string::npos);
  const TexturePtr a = shot("first.png"), b = shot("second.png"), c = shot("third.png");
  ASSERT_TRUE(a && b && c);
  const Color32 tint = a->getPixel32(540, 1150);
  EXPECT_NE(tint, (Color32{255, 255, 255, 255}));
  EXPECT_EQ(b->getPixel32(186, 1604), (Color32{255, 255, 255, 255}));
  EXPECT_LE(colourDifference(c->getPixel32(186, 1604), tint), 2);
  // The text "Hallo" stands in its box at (540, 1280); it comes back fitted to that box anew.
  const Rect textBox{430, 1220, 220, 120};
  const Difference d = canvasDifference(*a, *b, textBox);
  EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
  // The text, in the tint too, stands above the filled inner heart.
  const Rect text{440, 1260, 200, 60};
  const int textBefore = pixelsNear(*a, text, tint);
  EXPECT_GT(textBefore, 100);
  EXPECT_NEAR(pixelsNear(*b, text, tint), textBefore, textBefore / 20);

  // A name that reaches outside the data directory opens nothing.
  const AppResult outside =
      app("--headless --screen 1080x1920 --open ../../etc/passwd --script " + cb::quoted(second));
  EXPECT_EQ(outside.exitCode, 0) << outside.output;
  EXPECT_NE(outside.output.find("is not the name of a saved drawing"), std::string::npos);
}

// The names of the drawings saved in the data folder (their clean images).
std::vector<std::string> savedDrawings(const fs::path& data) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string f = e.path().filename().string();
    if (f.ends_with("_clean.png")) out.push_back(f.substr(0, f.size() - 10));
  }
  return out;
}

TEST_F(AppRunTest, CtrlQSavesTheDrawingBeforeTheAppEnds) {
  const std::string script =
      writeScript("frames 40\ntap 540 1150\nframes 4\nkey ctrl+q\nframes 2\nshot never.png\n");
  const AppResult r =
      app("--headless --screen 1080x1920 --page heart1 --script " + cb::quoted(script));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("SaveLoad: SaveTotalDrawing... Go!"), std::string::npos) << r.output;
  EXPECT_EQ(savedDrawings(dir / "data").size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "never.png"));

  // A script that runs to its end is no way out of the user's: nothing is saved.
  freshDataDirectory(dir / "data");
  const std::string quiet = writeScript("frames 40\ntap 540 1150\nframes 4\n", "quiet.txt");
  EXPECT_EQ(
      app("--headless --screen 1080x1920 --page heart1 --script " + cb::quoted(quiet)).exitCode, 0);
  EXPECT_TRUE(savedDrawings(dir / "data").empty());
}

TEST_F(AppRunTest, SigtermSavesTheDrawingBeforeTheAppEnds) {
  const std::string script =
      writeScript("frames 40\ntap 540 1150\nframes 4\nshot drawn.png\nframes 100000\n");
  const std::string cmd = "cd " + cb::quoted(dir.string()) + " && exec " +
                          cb::quoted(CB_APP_BINARY) + " --data " + cb::quoted(path("data")) +
                          " --headless --screen 1080x1920 --page heart1 --script " +
                          cb::quoted(script) + " > " + cb::quoted(path("out.txt")) + " 2>&1";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The shot is the sign that the fill is on the canvas.
  int status = 0;
  bool exited = false;
  while (!fs::exists(dir / "drawn.png") && !exited) {
    exited = waitpid(child, &status, WNOHANG) == child;
    usleep(10000);
  }
  ASSERT_FALSE(exited) << "the app ended before its shot";
  kill(child, SIGTERM);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto out = readFile(path("out.txt"));
  const std::string text = out ? std::string(out->begin(), out->end()) : std::string();
  EXPECT_NE(text.find("SaveLoad: SaveTotalDrawing... Go!"), std::string::npos) << text;
  EXPECT_EQ(savedDrawings(dir / "data").size(), 1u) << text;
}

// A run killed in the middle of a write leaves its temporary file; the next start removes it.
TEST_F(AppRunTest, AStartRemovesTheUnfinishedFilesOfAnEarlierRun) {
  fs::create_directories(dir / "data" / "clear");
  const std::vector<fs::path> left = {dir / "data" / ".~2147483000-0.partial",
                                      dir / "data" / "clear" / ".~2147483000-1.partial"};
  for (const fs::path& f : left) {
    ASSERT_TRUE(writeFileAtomic(f.string(), std::string_view("half a picture")));
    fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  const std::string script = writeScript("frames 2\n");
  const AppResult r =
      app("--headless --screen 540x960 --page heart1 --script " + cb::quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const fs::path& f : left)
    EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_NE(r.output.find("SaveLoad: removed 2 unfinished files of earlier runs"),
            std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace cb
