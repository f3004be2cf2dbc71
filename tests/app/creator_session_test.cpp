// The mandala creator driven by scripts: N set by its steps, a mirrored stroke drawn eight
// times, the page made of it filled between its lines, the design first among the pages, and
// the save question's two answers.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/app_runner.h"

namespace cb {
namespace {

bool dark(const Texture& t, int x, int y) {
  if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) return false;
  const Color32 c = t.getPixel32(x, y);
  return c.r < 90 && c.g < 90 && c.b < 90;
}

// A line pixel at or beside (x, y), within the anti-aliased edge.
bool nearALine(const Texture& t, int x, int y) {
  for (int oy = -2; oy <= 2; ++oy)
    for (int ox = -2; ox <= 2; ++ox)
      if (dark(t, x + ox, y + oy)) return true;
  return false;
}

// Dark pixels between the bars (rows of the shot, from the bottom).
struct Lines {
  std::vector<std::pair<int, int>> pixels;
  double cx = 0, cy = 0;
};
Lines linesOf(const Texture& t, int top, int bottom) {
  Lines l;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < t.width(); ++x)
      if (dark(t, x, y)) {
        l.pixels.emplace_back(x, y);
        l.cx += x;
        l.cy += y;
      }
  if (!l.pixels.empty()) {
    l.cx /= static_cast<double>(l.pixels.size());
    l.cy /= static_cast<double>(l.pixels.size());
  }
  return l;
}

// The share of line pixels that land on a line pixel (within the anti-aliased edge) when
// turned by `degrees` about the lines' centre.
double turnedOntoItself(const Texture& t, const Lines& l, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180.0;
  int hits = 0;
  for (const auto& [x, y] : l.pixels) {
    const double dx = x - l.cx, dy = y - l.cy;
    const int rx = static_cast<int>(std::lround(l.cx + dx * std::cos(a) - dy * std::sin(a)));
    const int ry = static_cast<int>(std::lround(l.cy + dx * std::sin(a) + dy * std::cos(a)));
    hits += nearALine(t, rx, ry) ? 1 : 0;
  }
  return l.pixels.empty() ? 0 : static_cast<double>(hits) / static_cast<double>(l.pixels.size());
}

// The same share when mirrored across the axis from the lines' centre through (ax, ay).
double mirroredOntoItself(const Texture& t, const Lines& l, double ax, double ay) {
  const double len = std::hypot(ax - l.cx, ay - l.cy);
  const double ux = (ax - l.cx) / len, uy = (ay - l.cy) / len;
  int hits = 0;
  for (const auto& [x, y] : l.pixels) {
    const double dx = x - l.cx, dy = y - l.cy;
    const double along = dx * ux + dy * uy;
    const int rx = static_cast<int>(std::lround(l.cx + 2 * along * ux - dx));
    const int ry = static_cast<int>(std::lround(l.cy + 2 * along * uy - dy));
    hits += nearALine(t, rx, ry) ? 1 : 0;
  }
  return l.pixels.empty() ? 0 : static_cast<double>(hits) / static_cast<double>(l.pixels.size());
}

// The page between the bars is white paper with lines on it: an all-black page, or one
// tinted over most of it, is not.
void expectLinesOnWhite(const Texture& t, int top, int bottom) {
  size_t white = 0, total = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < t.width(); ++x, ++total) {
      const Color32 c = t.getPixel32(x, y);
      white += c.r > 235 && c.g > 235 && c.b > 235 ? 1 : 0;
    }
  EXPECT_GT(white, total * 6 / 10) << "the page is not white between its lines";
  const size_t lines = linesOf(t, top, bottom).pixels.size();
  EXPECT_GT(lines, 1000u);
  EXPECT_LT(lines, total / 5);
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

std::vector<std::string> filesIn(const fs::path& folder, const std::string& suffix) {
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().ends_with(suffix)) out.push_back(e.path().filename().string());
  return out;
}

TEST_F(AppRunTest, ACreatedMandalaIsDrawnNTimesColouredBetweenItsLinesAndKeptFirstAmongThePages) {
  std::string steps;
  for (int i = 0; i < 8; ++i)
    steps += "press Segments-\n";  // 16 → 8
  const std::string script = writeScript(
      "until index screen is ready\n"
      "press MandalCreator\nuntil MandalCreator screen is ready\n" +
      steps +
      "drag 560 1300 700 1500 10\n"
      "shot drawn.png\n"
      "press EllipseButton\ndrag 440 1016 640 1216 10\n"  // eight circles about the centre
      "press CreatorOk\nuntil asks MakeColoringpageOfMandala\n"
      "press MakePageYes\nuntil canvas is ready\n"
      "tap 540 1000\nuntil mask built\n"  // a cell between the circles below the centre
      "shot filled.png\n"
      "press index\nuntil index screen is ready\n"
      "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n"
      "shot chooser.png\n"
      "press createdMandala*\nuntil canvas is ready\n"
      "shot reopened.png\n"
      "press index\nuntil index screen is ready\n"
      "press selectsaveddrawingpage\nuntil selectsaveddrawingpage screen is ready\n"
      "press coloredMandala*\nuntil canvas is ready\nframes 2\n"
      "shot fromgallery.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // Eight copies of the mirrored stroke: the picture turned by 45° about its centre is itself,
  // by 30° it is not.
  const TexturePtr drawn = shot("drawn.png");
  ASSERT_TRUE(drawn);
  const Lines lines = linesOf(*drawn, 160, 1560);
  ASSERT_GT(lines.pixels.size(), 2000u);
  EXPECT_NEAR(lines.cx, 540, 4);
  EXPECT_GT(turnedOntoItself(*drawn, lines, 45), 0.95);
  EXPECT_LT(turnedOntoItself(*drawn, lines, 30), 0.6);
  // The mirrored pencil mirrors across the axis through its stroke's start, and not across the
  // axis halfway to the next mirror axis of the eight copies (11.25° beside it).
  EXPECT_GT(mirroredOntoItself(*drawn, lines, 560, 1300), 0.95);
  const double beside = 11.25 * 3.14159265358979323846 / 180.0;
  const double sx = 560 - lines.cx, sy = 1300 - lines.cy;
  EXPECT_LT(
      mirroredOntoItself(*drawn, lines, lines.cx + sx * std::cos(beside) - sy * std::sin(beside),
                         lines.cy + sx * std::sin(beside) + sy * std::cos(beside)),
      0.6);

  // The fill stays inside the drawn lines.
  const TexturePtr filled = shot("filled.png");
  ASSERT_TRUE(filled);
  const Color32 inside = filled->getPixel32(540, 1000);
  EXPECT_TRUE(inside.b > 200 && inside.r < 60) << int(inside.r) << " " << int(inside.b);
  const Color32 outside = filled->getPixel32(60, 1000);
  const Color32 nextCell = filled->getPixel32(540, 1150);
  EXPECT_TRUE(outside.r > 240 && outside.g > 240 && outside.b > 240);
  EXPECT_TRUE(nextCell.r > 240 && nextCell.g > 240 && nextCell.b > 240);

  // Home saved the coloured page under "coloredMandala", its line art as a design.
  EXPECT_EQ(filesIn(dir / "data" / "coloredMandala", "_total.jpg").size(), 1u) << r.output;
  ASSERT_EQ(filesIn(dir / "data" / "createdMandala", ".png").size(), 1u) << r.output;
  EXPECT_EQ(filesIn(dir / "data" / "createdMandala", "_thumb.jpg").size(), 1u);

  // The design's tile is the chooser's first (top left), and opens as a page with its lines.
  const TexturePtr chooser = shot("chooser.png");
  ASSERT_TRUE(chooser);
  Lines tile = linesOf(*chooser, 1920 - 690, 1920 - 230);
  size_t left = 0;
  for (const auto& [x, y] : tile.pixels)
    left += x < 520 ? 1 : 0;
  EXPECT_GT(left, 300u);
  const TexturePtr reopened = shot("reopened.png");
  ASSERT_TRUE(reopened);
  expectLinesOnWhite(*reopened, 160, 1560);

  // The coloured page from the gallery: its lines on white, and its fill where it was.
  const TexturePtr again = shot("fromgallery.png");
  ASSERT_TRUE(again);
  expectLinesOnWhite(*again, 160, 1560);
  const Color32 kept = again->getPixel32(540, 1000);
  EXPECT_TRUE(kept.b > 200 && kept.r < 60) << int(kept.r) << " " << int(kept.b);
}

TEST_F(AppRunTest, TheCreatorAsksBeforeLeavingOnlyWithLinesAndKeepsTheDesignOnlyOnYes) {
  const std::string script = writeScript(
      "until index screen is ready\n"
      // Nothing drawn: OK does nothing, home goes at once.
      "press MandalCreator\nuntil MandalCreator screen is ready\n"
      "press CreatorOk\n"
      "press CreatorHome\nuntil index screen is ready\n"
      // Lines, then no: nothing kept.
      "press MandalCreator\nuntil MandalCreator screen is ready\n"
      "drag 560 1300 700 1500 10\n"
      "press CreatorHome\nuntil asks SaveMandalaGoingHome\n"
      "press SaveMandalaNo\nuntil index screen is ready\n"
      "shot after-no.png\n"
      // Lines, the back key, then yes: the design is kept.
      "press MandalCreator\nuntil MandalCreator screen is ready\n"
      "drag 560 1300 700 1500 10\n"
      "key escape\nuntil asks SaveMandalaGoingHome\n"
      "press SaveMandalaYes\nuntil index screen is ready\n"
      // Deleted from its tile: the tile and its thumbnail go, the line art stays.
      "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n"
      "press delete:createdMandala*\n"
      "until opens DeleteCreatedMandala\nframes 10\n"
      "press DeleteMandalaYes\n"
      "until RemoveCreatedMandalaFromGallery\n");
  const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(count(r.output, "asks MakeColoringpageOfMandala"), 0);
  EXPECT_EQ(count(r.output, "asks SaveMandalaGoingHome"), 2);
  EXPECT_EQ(count(r.output, "Save Created Mandala 3: createdMandala/mandala_"), 1) << r.output;
  EXPECT_EQ(filesIn(dir / "data" / "createdMandala", ".png").size(), 1u);
  EXPECT_TRUE(filesIn(dir / "data" / "coloredMandala", "_total.jpg").empty());
  EXPECT_TRUE(filesIn(dir / "data" / "createdMandala", "_thumb.jpg").empty());
}

// The stored design holds the drawn lines and nothing else: no guide spokes, ticks or dots
// from taps, even with the guides lit by the segment steps just before it is kept.
TEST_F(AppRunTest, AKeptDesignHoldsOnlyItsLinesWithoutGuidesOrSpecks) {
  const std::string script = writeScript(
      "until index screen is ready\n"
      "press MandalCreator\nuntil MandalCreator screen is ready\n"
      "press Segments-\npress Segments-\npress Segments-\npress Segments-\n"
      "press EllipseButton\ndrag 540 1070 620 1150 10\n"
      "press Segments+\npress Segments-\n"
      "press CreatorHome\nuntil asks SaveMandalaGoingHome\n"
      "press SaveMandalaYes\nuntil index screen is ready\n");
  const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<std::string> designs = filesIn(dir / "data" / "createdMandala", ".png");
  ASSERT_EQ(designs.size(), 1u) << r.output;
  const auto bytes = readFile(dir / "data" / "createdMandala" / designs[0]);
  ASSERT_TRUE(bytes);
  const TexturePtr design = decodeImage(*bytes);
  ASSERT_TRUE(design);
  const int w = design->width(), h = design->height();
  std::vector<uint8_t> line(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  double cx = 0, cy = 0;
  size_t total = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (design->getPixel32(x, y).a > 128) {
        line[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 1;
        cx += x;
        cy += y;
        ++total;
      }
  ASSERT_GT(total, 500u);
  cx /= static_cast<double>(total);
  cy /= static_cast<double>(total);
  // Every connected piece of line is a stroke, not a speck, and lies near the design.
  std::vector<size_t> stack;
  size_t smallest = total;
  double farthest = 0;
  for (size_t start = 0; start < line.size(); ++start) {
    if (line[start] != 1) continue;
    size_t size = 0;
    line[start] = 2;
    stack.push_back(start);
    while (!stack.empty()) {
      const size_t at = stack.back();
      stack.pop_back();
      ++size;
      const int x = static_cast<int>(at % static_cast<size_t>(w));
      const int y = static_cast<int>(at / static_cast<size_t>(w));
      farthest = std::max(farthest, std::hypot(x - cx, y - cy));
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          const int nx = x + ox, ny = y + oy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const size_t next =
              static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx);
          if (line[next] != 1) continue;
          line[next] = 2;
          stack.push_back(next);
        }
    }
    smallest = std::min(smallest, size);
  }
  EXPECT_GE(smallest, 100u) << "a speck in the stored design";
  EXPECT_LT(farthest, 300) << "lines far from the drawn shapes (guides?)";
}

// A design kept before its lines went into the alpha: opaque, dark lines on white paper. It
// opens with its lines on white, and a fill stays within them.
TEST_F(AppRunTest, AnOlderOpaqueDesignOpensWithItsLinesOnWhiteAndFillsWithinThem) {
  Texture design(1080, 1613, TextureFormat::RGBA32);
  for (int y = 0; y < design.height(); ++y)
    for (int x = 0; x < design.width(); ++x) {
      const double off = std::abs(std::hypot(x - 540.0, y - 806.0) - 300.0);
      const auto v = static_cast<uint8_t>(std::lround(255 * std::clamp(off - 4, 0.0, 1.0)));
      design.setPixel32(x, y, {v, v, v, 255});
    }
  const fs::path folder = dir / "data" / "createdMandala";
  fs::create_directories(folder);
  const std::vector<uint8_t> png = encodePng(design);
  const std::vector<uint8_t> jpeg = encodeJpeg(design.scaled(540, 806), 80);
  std::ofstream(folder / "mandala_1234.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(folder / "mandala_1234_thumb.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));

  const std::string script = writeScript(
      "until index screen is ready\n"
      "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n"
      "press createdMandala*\nuntil canvas is ready\nframes 2\n"
      "shot opened.png\n"
      "tap 540 1115\nuntil mask built\n"  // inside the ring, at the canvas centre
      "shot filled.png\n");
  const AppResult r = app("--headless --screen 1080x1920 --script " + quoted(script));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TexturePtr opened = shot("opened.png");
  ASSERT_TRUE(opened);
  expectLinesOnWhite(*opened, 160, 1560);
  EXPECT_TRUE(nearALine(*opened, 540, 1115 + 300));
  const TexturePtr filled = shot("filled.png");
  ASSERT_TRUE(filled);
  for (int y : {1115, 1115 + 250, 1115 - 250}) {
    const Color32 in = filled->getPixel32(540, y);
    EXPECT_TRUE(in.b > 200 && in.r < 60) << y << ": " << int(in.r) << " " << int(in.b);
  }
  const Color32 out = filled->getPixel32(540, 1115 + 360);
  EXPECT_TRUE(out.r > 240 && out.g > 240 && out.b > 240) << "the fill ran past the ring";
}
}  // namespace
}  // namespace cb

namespace cb {
namespace {

bool reddish(Color32 c) {
  return c.r > 180 && c.g < 90 && c.b < 90;
}
bool yellowish(Color32 c) {
  return c.r > 200 && c.g > 170 && c.b < 90;
}
bool whitish(Color32 c) {
  return c.r > 240 && c.g > 240 && c.b > 240;
}

// Twelve segments, two shapes about the centre and three strokes: a page whose inner disc and
// the ring around it fill each within their lines; then a design kept by the save question
// stands first among the pages and opens as one.
TEST_F(AppRunTest, TwelveSegmentsMakeAPageFilledWithinItsLinesAndAKeptDesignOpensAsAPage) {
  // Shapes begun near the canvas centre (540, 1115 on this screen) centre themselves on it.
  const std::string draw =
      "until index screen is ready\n"
      "press MandalCreator\nuntil MandalCreator screen is ready\n"
      "press Segments-\npress Segments-\npress Segments-\npress Segments-\n"  // 16 → 12
      "press EllipseButton\n"
      "drag 540 1050 690 1200 10\n"
      "drag 540 1050 840 1350 10\n"
      "press FreehandButton\n"
      "drag 200 1700 300 1750 8\ndrag 800 1700 900 1650 8\ndrag 500 1800 600 1780 8\n";
  const std::string first =
      writeScript(draw +
                      "press CreatorOk\nuntil asks MakeColoringpageOfMandala\n"
                      "press MakePageYes\nuntil canvas is ready\nuntil scroll demonstration done\n"
                      "press Pencil_Red\ntap 540 1115\nuntil mask built\n"  // the inner disc
                      "press Pencil_Yellow\ntap 735 1115\nframes 3\n"       // the ring around it
                      "shot filled.png\n"
                      "press index\nuntil index screen is ready\n",
                  "first.txt");
  const AppResult made = app("--headless --screen 1080x1920 --script " + quoted(first));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const TexturePtr filled = shot("filled.png");
  ASSERT_TRUE(filled);
  EXPECT_TRUE(reddish(filled->getPixel32(540, 1165)));    // the disc, off the tap
  EXPECT_TRUE(yellowish(filled->getPixel32(345, 1115)));  // the ring's far side
  EXPECT_TRUE(whitish(filled->getPixel32(540, 1515)));    // beyond the outer shape
  EXPECT_EQ(filesIn(dir / "data" / "coloredMandala", "_total.jpg").size(), 1u) << made.output;

  freshDataDirectory(dir / "data");
  const std::string second =
      writeScript(draw +
                      "press CreatorHome\nuntil asks SaveMandalaGoingHome\n"
                      "press SaveMandalaYes\nuntil index screen is ready\n"
                      "press selectcoloringpage\nuntil selectcoloringpage screen is ready\n"
                      "shot chooser.png\n"
                      "press createdMandala*\nuntil canvas is ready\nframes 2\n"
                      "shot opened.png\n",
                  "second.txt");
  const AppResult kept = app("--headless --screen 1080x1920 --script " + quoted(second));
  ASSERT_EQ(kept.exitCode, 0) << kept.output;
  ASSERT_EQ(filesIn(dir / "data" / "createdMandala", ".png").size(), 1u) << kept.output;
  // The first tile, top left, shows the design's lines.
  const TexturePtr chooser = shot("chooser.png");
  ASSERT_TRUE(chooser);
  size_t topLeft = 0;
  for (const auto& [x, y] : linesOf(*chooser, 1920 - 690, 1920 - 230).pixels)
    topLeft += x < 520 ? 1 : 0;
  EXPECT_GT(topLeft, 300u);
  // Opened from its tile, the page shows the design's lines.
  const TexturePtr opened = shot("opened.png");
  ASSERT_TRUE(opened);
  expectLinesOnWhite(*opened, 160, 1560);
  EXPECT_NE(kept.output.find("Coloring: LoadKleurPlaat"), std::string::npos);
}

}  // namespace
}  // namespace cb
