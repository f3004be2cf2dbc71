// A drawing keeps its own size whatever the window: saved in one window and reopened in
// another, it shows whole, its lines where a fresh page puts them, its fills, stamps and texts
// where they were on the drawing; a window resized while drawing changes the view only.
#include <algorithm>
#include <cmath>
#include <regex>

#include "app/app_runner.h"

namespace cb {
namespace {

// The reference screen's canvas band, and the bars' share of any screen.
constexpr int kDrawingW = 1080, kDrawingH = 1613, kDrawingMinY = 307;
constexpr float kBarsPercent = 16;

// Where a window shows a drawing of dw x dh whose band starts at drawing y `minY`: the band
// above the bars, the drawing fitted whole, uniformly and centred.
struct View {
  float x0 = 0, y0 = 0, k = 1, minY = 0;
  int dw = kDrawingW, dh = kDrawingH;
  Vec2 toScreen(Vec2 d) const { return {x0 + k * d.x, y0 + k * (d.y - minY)}; }
  Rect rect() const { return {x0, y0, k * static_cast<float>(dw), k * static_cast<float>(dh)}; }
};
View viewOf(int w, int h, int dw = kDrawingW, int dh = kDrawingH, int minY = kDrawingMinY) {
  View v;
  const float band0 = std::round(kBarsPercent * static_cast<float>(h) / 100);
  const float bandH = static_cast<float>(h) - band0;
  v.k = std::min(static_cast<float>(w) / static_cast<float>(dw), bandH / static_cast<float>(dh));
  v.x0 = std::round((static_cast<float>(w) - v.k * static_cast<float>(dw)) / 2);
  v.y0 = band0 + std::round((bandH - v.k * static_cast<float>(dh)) / 2);
  v.minY = static_cast<float>(minY);
  v.dw = dw;
  v.dh = dh;
  return v;
}

bool dark(Color32 c) {
  return std::max({c.r, c.g, c.b}) < 60;
}
bool nearColour(Color32 c, Color32 want, int tolerance = 40) {
  return std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance &&
         std::abs(c.b - want.b) < tolerance;
}
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

Color32 at(const Texture& t, Vec2 p) {
  return t.getPixel32(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// Dark pixels of one picture with no dark pixel of the other within `reach`, inside the rect
// and outside the left-out ones: lines drawn twice or at another scale show up here.
int unmatchedLines(const Texture& a, const Texture& b, Rect inside, const std::vector<Rect>& out,
                   int reach) {
  int n = 0;
  for (int y = static_cast<int>(inside.y) + reach; y < static_cast<int>(inside.yMax()) - reach; ++y)
    for (int x = static_cast<int>(inside.x) + reach; x < static_cast<int>(inside.xMax()) - reach;
         ++x) {
      if (!dark(a.getPixel32(x, y))) continue;
      const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
      if (std::any_of(out.begin(), out.end(), [&](const Rect& r) { return r.contains(p); }))
        continue;
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy)
        for (int dx = -reach; dx <= reach && !found; ++dx)
          found = dark(b.getPixel32(x + dx, y + dy));
      if (!found) ++n;
    }
  return n;
}

std::string fileText(const fs::path& p) {
  const auto bytes = readFile(p.string());
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The numbers of a record file that place its objects.
std::vector<std::string> placements(const std::string& xml) {
  std::vector<std::string> out;
  static const std::regex field("<(posX|posY|width|height|rotZ)>([^<]*)<");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), field); it != std::sregex_iterator();
       ++it)
    out.push_back((*it)[1].str() + "=" + (*it)[2].str());
  return out;
}

std::string tapAt(Vec2 p) {
  return "tap " + std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)) + "\n";
}

struct Sizes {
  int saveW, saveH, openW, openH;
};
std::string sizeName(const ::testing::TestParamInfo<Sizes>& i) {
  return std::to_string(i.param.saveW) + "x" + std::to_string(i.param.saveH) + "_to_" +
         std::to_string(i.param.openW) + "x" + std::to_string(i.param.openH);
}
std::string screenArg(int w, int h) {
  return "--headless --screen " + std::to_string(w) + "x" + std::to_string(h) + " ";
}

// Drawing points of heart1 on the reference drawing: inside the inner heart, inside the small
// heart at the top left, and the white just outside that small heart.
constexpr Vec2 kInnerHeart{540, 1140};
constexpr Vec2 kSmallHeart{186, 1600};
constexpr Vec2 kBesideSmallHeart{186, 1740};

class DrawingSizeTest : public AppRunTest, public ::testing::WithParamInterface<Sizes> {};

TEST_P(DrawingSizeTest, ADrawingReopensInAnotherWindowAsItWasMade) {
  const Sizes s = GetParam();
  const View made = viewOf(s.saveW, s.saveH), shown = viewOf(s.openW, s.openH);
  const std::string make =
      writeScript("until canvas is ready\nuntil scroll demonstration done\n" +
                      tapAt(made.toScreen(kInnerHeart)) +
                      "frames 4\n"
                      "press StampButton\nuntil stamp bar's scroll hint is done\n"
                      "press General stamps_flowers_2\nframes 4\n"
                      "press TextButton\nuntil font bar's scroll hint is done\n"
                      "press Comic Neue\nframes 4\ntype Hallo\nkey return\nframes 2\n"
                      "press TextDone\nframes 6\n"
                      "press index\nuntil index screen is ready\n",
                  "make.txt");
  AppResult r = app(screenArg(s.saveW, s.saveH) + "--page heart1 --script " + quoted(make));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string name = savedDrawingName(dir / "data");
  ASSERT_FALSE(name.empty()) << r.output;
  // The picture is the drawing's, whatever the window.
  const TexturePtr clean = shot("data/" + name + "_clean.png");
  ASSERT_TRUE(clean);
  EXPECT_EQ(clean->width(), kDrawingW);
  EXPECT_EQ(clean->height(), kDrawingH);
  const auto stamps = placements(fileText(dir / "data" / (name + ".xml")));
  const auto texts = placements(fileText(dir / "data" / (name + "_text.xml")));
  ASSERT_FALSE(stamps.empty());
  ASSERT_FALSE(texts.empty());

  const std::string reopen = writeScript("until canvas is ready\nframes 5\nshot reopened.png\n" +
                                             tapAt(shown.toScreen(kSmallHeart)) +
                                             "frames 4\nshot tapped.png\n"
                                             "press index\nuntil index screen is ready\n",
                                         "reopen.txt");
  r = app(screenArg(s.openW, s.openH) + "--open " + name + " --script " + quoted(reopen));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string fresh =
      writeScript("until canvas is ready\nframes 5\nshot fresh.png\n", "f.txt");
  r = app(screenArg(s.openW, s.openH) + "--page heart1 --script " + quoted(fresh));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string again =
      writeScript("until canvas is ready\nframes 5\nshot again.png\n", "a.txt");
  r = app(screenArg(s.openW, s.openH) + "--open " + name + " --script " + quoted(again));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const TexturePtr reopened = shot("reopened.png"), tapped = shot("tapped.png"),
                   page = shot("fresh.png"), second = shot("again.png");
  ASSERT_TRUE(reopened && tapped && page && second);
  // The lines lie where a fresh page puts them in this window, once: the stamp and the text
  // are left out of the comparison.
  const Rect view = shown.rect();
  const auto drawn = [&](Vec2 corner, Vec2 size) {
    const Vec2 p = shown.toScreen(corner);
    return Rect{p.x, p.y, shown.k * size.x, shown.k * size.y};
  };
  const std::vector<Rect> objects = {drawn({0, 1300}, {500, 420}), drawn({420, 1210}, {240, 140})};
  EXPECT_LE(unmatchedLines(*reopened, *page, view, objects, 1), 40);
  EXPECT_LE(unmatchedLines(*page, *reopened, view, objects, 1), 40);
  // The fill is where it was on the drawing; a tap fills exactly its own region.
  EXPECT_TRUE(nearColour(at(*reopened, shown.toScreen(kInnerHeart)), kBlue));
  EXPECT_TRUE(nearColour(at(*reopened, shown.toScreen(kSmallHeart)), kWhite));
  EXPECT_TRUE(nearColour(at(*tapped, shown.toScreen(kSmallHeart)), kBlue));
  EXPECT_TRUE(nearColour(at(*tapped, shown.toScreen(kBesideSmallHeart)), kWhite));
  // The stamp and the text stay where they were on the drawing, and so does the resaved
  // picture's size.
  EXPECT_EQ(placements(fileText(dir / "data" / (name + ".xml"))), stamps);
  EXPECT_EQ(placements(fileText(dir / "data" / (name + "_text.xml"))), texts);
  const TexturePtr resaved = shot("data/" + name + "_clean.png");
  ASSERT_TRUE(resaved);
  EXPECT_EQ(resaved->width(), kDrawingW);
  EXPECT_EQ(resaved->height(), kDrawingH);
  // Reopened once more, it shows what was left.
  int differ = 0;
  for (int y = static_cast<int>(view.y); y < static_cast<int>(view.yMax()); ++y)
    for (int x = static_cast<int>(view.x); x < static_cast<int>(view.xMax()); ++x)
      differ += nearColour(tapped->getPixel32(x, y), second->getPixel32(x, y), 48) ? 0 : 1;
  EXPECT_LE(differ, static_cast<int>(view.width * view.height / 500)) << "of the view's pixels";
}

INSTANTIATE_TEST_SUITE_P(Windows, DrawingSizeTest,
                         ::testing::Values(Sizes{540, 960, 1280, 800}, Sizes{360, 640, 1080, 1920},
                                           Sizes{1080, 1920, 360, 640},
                                           Sizes{720, 1280, 720, 1280}),
                         sizeName);

// A drawing saved when the canvas was the window's band (540 x 806 from y = 154 of a 540 x 960
// window) keeps that size: reopened in a landscape window its lines, fill, stamp and text are
// where they were on it.
TEST_F(AppRunTest, ADrawingSavedAtTheWindowsSizeBeforeReopensWholeInAnotherWindow) {
  const std::string name = "heart127_01_04_18_35_44";
  for (const char* suffix : {"_clean.png", ".xml", "_text.xml"})
    fs::copy_file(fs::path(CB_FIXTURE_DIR) / "drawing_540x960" / (name + suffix),
                  dir / "data" / (name + suffix));
  const View shown = viewOf(1280, 800, 540, 806, 154);
  const std::string reopen = writeScript("until canvas is ready\nframes 5\nshot old.png\n");
  AppResult r = app(screenArg(1280, 800) + "--open " + name + " --script " + quoted(reopen));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("CanvasBackground: a drawing of 540 x 806"), std::string::npos)
      << r.output;
  const std::string fresh =
      writeScript("until canvas is ready\nframes 5\nshot fresh.png\n", "f.txt");
  r = app(screenArg(1280, 800) + "--page heart1 --script " + quoted(fresh));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr old = shot("old.png"), page = shot("fresh.png");
  ASSERT_TRUE(old && page);
  // The old window's coordinates: the inner heart filled at (270, 560), the flower at
  // (174, 736), the text at (270, 640).
  EXPECT_TRUE(nearColour(at(*old, shown.toScreen({270, 560})), kBlue));
  EXPECT_TRUE(nearColour(at(*old, shown.toScreen({186 / 2.0f, 1600 / 2.0f + 4})), kWhite));
  const Color32 flower = at(*old, shown.toScreen({174 + 20, 736}));
  EXPECT_GT(flower.r, 180);
  EXPECT_LT(flower.b, 120);
  // Its lines coincide with a fresh page's in the same window (the two drawings' shapes differ
  // by less than a pixel there); the flower and the text are left out.
  const Rect view = shown.rect();
  const std::vector<Rect> objects = {
      {shown.toScreen({100, 590}).x, shown.toScreen({100, 590}).y, shown.k * 260, shown.k * 210}};
  EXPECT_LE(unmatchedLines(*old, *page, view, objects, 2), 40);
  EXPECT_LE(unmatchedLines(*page, *old, view, objects, 2), 40);
}

}  // namespace
}  // namespace cb
