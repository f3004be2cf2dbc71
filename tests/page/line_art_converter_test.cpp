#include "page/line_art_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing/flood_fill.h"
#include "platform/formats/image_codec.h"

namespace cb {
namespace {

using Kind = LineArtConverter::Kind;

Texture picture(int w, int h, const std::function<Color32(int, int)>& at) {
  Texture t(w, h, TextureFormat::RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.setPixel32(x, y, at(x, y));
  return t;
}

// Clamps before the cast, because a byte keeps only the low eight bits: 260 would come out as 4
// instead of 255.
uint8_t clampByte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Outlines of a square and a ring, `ink` on `paper`, anti-aliased at their edges.
Color32 outlines(int x, int y, Color32 ink, Color32 paper) {
  const double ring = std::abs(std::hypot(x - 210.0, y - 100.0) - 50.0);
  // The outer square less the inner one leaves bars six pixels wide: x 30 to 35 on the left, 125
  // to 130 on the right.
  const bool square =
      (x >= 30 && x <= 130 && y >= 50 && y <= 150) && !(x >= 36 && x <= 124 && y >= 56 && y <= 144);
  // The ring is full ink up to 2 pixels from its circle and gone at 3; at 2.4 the cover is 0.6, a
  // blend of ink and paper.
  const double cover = square ? 1.0 : std::clamp(3.0 - ring, 0.0, 1.0);
  return {clampByte(paper.r + (ink.r - paper.r) * cover),
          clampByte(paper.g + (ink.g - paper.g) * cover),
          clampByte(paper.b + (ink.b - paper.b) * cover), 255};
}

// A photo-like picture: a sky-to-sand gradient with grain, a shaded red ball and a green box.
constexpr int kBallX = 100, kBallY = 120, kBallR = 50;
Color32 photo(int x, int y) {
  // The grain is hashed from the position, in unsigned arithmetic that may wrap, and ends as a
  // whole number from -6 to 6, added alike to all three channels.
  uint32_t seed = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  seed = seed * 1103515245u + 12345u;
  const double grain = static_cast<double>((seed >> 16) % 13) - 6;
  const double t = y / 240.0;
  double r = 200 - 40 * t, g = 215 - 20 * t, b = 240 - 90 * t;
  const double d = std::hypot(x - kBallX, y - kBallY);
  if (d < kBallR) {
    // Light falls off from a point 15 pixels off the centre in x and in y: red is 250 there and
    // about 179 at the farthest rim, 71 pixels away.
    const double light = 1 - 0.5 * std::hypot(x - (kBallX - 15), y - (kBallY + 15)) / kBallR;
    r = 150 + 100 * light;
    g = 30 + 30 * light;
    b = 30 + 20 * light;
  } else if (x > 200 && x < 290 && y > 40 && y < 110) {
    r = 40;
    g = 120 + 0.6 * (x - 200);
    b = 60;
  }
  return {clampByte(r + grain), clampByte(g + grain), clampByte(b + grain), 255};
}

TEST(LineArtConverter, TellsCleanLineArtFromPhotosAndScans) {
  const Color32 black{0, 0, 0, 255}, white{255, 255, 255, 255};
  const Texture lines =
      picture(280, 200, [&](int x, int y) { return outlines(x, y, black, white); });
  // The same lines through JPEG: its ringing is no photo.
  const TexturePtr jpeg = decodeImage(encodeJpeg(lines, 75));
  ASSERT_TRUE(jpeg);
  struct Case {
    std::string what;
    Texture picture;
    Kind kind;
  };
  const Case cases[] = {
      {"dark lines on white", lines, Kind::LineArt},
      {"the same as a JPEG", *jpeg, Kind::LineArt},
      {"blue lines on white",
       picture(280, 200,
               [&](int x, int y) {
                 return outlines(x, y, {30, 40, 120, 255}, white);
               }),
       Kind::LineArt},
      {"lines in the alpha of white, as the shipped pages",
       picture(280, 200,
               [&](int x, int y) {
                 // White ink on black makes the red channel equal the line's cover, 255 on a line
                 // and 0 beside it, which then serves as alpha.
                 return Color32{255, 255, 255, outlines(x, y, white, black).r};
               }),
       Kind::LineArt},
      {"the photo-like picture", picture(320, 240, photo), Kind::Photo},
      {"lines on grey paper, a scan",
       picture(280, 200,
               [&](int x, int y) {
                 return outlines(x, y, black, {190, 186, 178, 255});
               }),
       Kind::Photo},
      {"white lines on black",
       picture(280, 200, [&](int x, int y) { return outlines(x, y, white, black); }), Kind::Photo},
      {"a cut-out photo on a clear ground",
       picture(320, 240,
               [&](int x, int y) {
                 Color32 c = photo(x, y);
                 c.a = std::hypot(x - kBallX, y - kBallY) < kBallR ? 255 : 0;
                 return c;
               }),
       Kind::Photo},
      {"a red disc with an outline: flat colour",
       picture(280, 200,
               [&](int x, int y) {
                 const double d = std::hypot(x - 140.0, y - 100.0);
                 return d < 70 ? Color32{230, 40, 40, 255} : d < 76 ? black : white;
               }),
       Kind::Photo},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineArtConverter::Classify(c.picture), c.kind) << c.what;
}

TEST(LineArtConverter, LineArtKeepsItsAlphaOrTurnsItsDarknessIntoAlpha) {
  const Texture dark = picture(2, 1, [](int x, int) {
    return x == 0 ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255};
  });
  const TexturePtr a = LineArtConverter::FromLineArt(dark);
  EXPECT_EQ(a->format(), TextureFormat::Alpha8);
  EXPECT_EQ(a->data(), (std::vector<uint8_t>{255, 0}));
  // Darkness would give 0 and 255 here, so the expected 200 and 0 can only come from the alpha.
  const Texture clear = picture(2, 1, [](int x, int) {
    return x == 0 ? Color32{255, 255, 255, 200} : Color32{0, 0, 0, 0};
  });
  EXPECT_EQ(LineArtConverter::FromLineArt(clear)->data(), (std::vector<uint8_t>{200, 0}));
}

// The page's boundary as the page scan makes it: every visible line pixel and the border.
std::vector<uint8_t> boundary(const Texture& page) {
  std::vector<uint8_t> map(page.data().size());
  for (size_t i = 0; i < map.size(); ++i)
    map[i] = page.data()[i] > 15 ? 1 : 0;
  // Walling the outermost rows and columns closes the regions that reach the page's edge, so a
  // flood cannot leave the map.
  const int w = page.width(), h = page.height();
  for (int x = 0; x < w; ++x)
    map[static_cast<size_t>(x)] = map[static_cast<size_t>((h - 1) * w + x)] = 1;
  for (int y = 0; y < h; ++y)
    map[static_cast<size_t>(y * w)] = map[static_cast<size_t>(y * w + w - 1)] = 1;
  return map;
}

// Pixels a tap at (x, y) fills, without the rims.
int filled(const Texture& page, int x, int y) {
  std::vector<uint8_t> work = boundary(page);
  // flood() writes into work, so this copy tells the pixels it filled from the lines that were
  // already set.
  const std::vector<uint8_t> before = work;
  std::vector<uint8_t> mask(work.size(), 0);
  FloodFill().flood(work, mask, page.width(), y * page.width() + x);
  int n = 0;
  for (size_t i = 0; i < work.size(); ++i)
    n += work[i] != 0 && before[i] == 0 ? 1 : 0;
  return n;
}

TEST(LineArtConverter, APhotosOutlinesHoldAFillAtEveryDetail) {
  const Texture source = picture(320, 240, photo);
  const double ball = 3.14159265 * kBallR * kBallR;
  // Lower than any count, so the first detail passes even with no ink.
  int previousInk = -1;
  for (float detail : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    const TexturePtr page = LineArtConverter::FromPhoto(source, detail);
    ASSERT_EQ(page->width(), 320);
    ASSERT_EQ(page->height(), 240);
    // The ball's inside fills up to its outline and no further; so does the box.
    const int inBall = filled(*page, kBallX + 20, kBallY - 20);
    // The ball covers about 7854 pixels, so the fill must lie between 2356 and 8247; a leak into
    // the sky would add tens of thousands.
    EXPECT_GT(inBall, 0.3 * ball);
    EXPECT_LT(inBall, 1.05 * ball);
    const int inBox = filled(*page, 270, 60);
    EXPECT_GT(inBox, 0);
    EXPECT_LT(inBox, 90 * 70);
    // The sky around them is one region: its grain and its gradient draw no lines.
    EXPECT_GT(filled(*page, 10, 230), 0.6 * (320 * 240 - ball - 90 * 70));
    // Counts with the same threshold as boundary(), so pixels too faint to stop a fill are not
    // taken for lines.
    int ink = 0;
    for (uint8_t a : page->data())
      ink += a > 15 ? 1 : 0;
    EXPECT_GE(ink, previousInk) << "more detail, more lines";
    previousInk = ink;
  }
}

// A landscape: a sky gradient, a grey mountain standing on a horizon that runs from side to
// side, grass below, grain over all of it.
constexpr int kLandW = 640, kLandH = 420, kHorizon = 250;
bool inMountain(int x, int y) {
  return y < kHorizon && y > 70 + std::abs(x - 300) * 0.8;
}
Color32 landscape(int x, int y) {
  uint32_t seed = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
  seed = (seed ^ (seed >> 13)) * 1274126177u;
  const double grain = static_cast<double>((seed >> 16) % 25) - 12;
  double r, g, b;
  if (inMountain(x, y)) {
    r = 120 - 0.1 * (y - 70);
    g = 110 - 0.1 * (y - 70);
    b = 115;
  } else if (y < kHorizon) {
    const double t = static_cast<double>(y) / kHorizon;
    r = 110 + 90 * t;
    g = 160 + 60 * t;
    b = 235 - 5 * t;
  } else {
    const double t = static_cast<double>(y - kHorizon) / (kLandH - kHorizon);
    r = 70 - 20 * t;
    g = 150 - 40 * t;
    b = 50;
  }
  return {clampByte(r + grain), clampByte(g + grain), clampByte(b + grain), 255};
}

// The pixels a tap at (x, y) floods when the page lies on the canvas with white paper around
// it, as it is placed: the margin joins whatever reaches it.
std::vector<uint8_t> regionOnCanvas(const Texture& page, int x, int y) {
  constexpr int kMargin = 8;
  const int w = page.width() + 2 * kMargin, h = page.height() + 2 * kMargin;
  std::vector<uint8_t> work(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int py = 0; py < page.height(); ++py)
    for (int px = 0; px < page.width(); ++px)
      work[static_cast<size_t>((py + kMargin) * w + px + kMargin)] =
          page.data()[static_cast<size_t>(py * page.width() + px)] > 15 ? 1 : 0;
  const std::vector<uint8_t> before = work;
  std::vector<uint8_t> mask(work.size(), 0);
  FloodFill().flood(work, mask, w, (y + kMargin) * w + x + kMargin);
  std::vector<uint8_t> region(static_cast<size_t>(page.width()) * page.height(), 0);
  for (int py = 0; py < page.height(); ++py)
    for (int px = 0; px < page.width(); ++px) {
      const size_t i = static_cast<size_t>((py + kMargin) * w + px + kMargin);
      region[static_cast<size_t>(py * page.width() + px)] = work[i] != 0 && before[i] == 0;
    }
  return region;
}

TEST(LineArtConverter, ALandscapesHorizonAndMountainHoldAFillAtEveryDetailStep) {
  const Texture source = picture(kLandW, kLandH, landscape);
  int mountain = 0;
  for (int y = 0; y < kLandH; ++y)
    for (int x = 0; x < kLandW; ++x)
      mountain += inMountain(x, y) ? 1 : 0;
  const auto at = [](int x, int y) { return static_cast<size_t>(y * kLandW + x); };
  for (int step = 0; step <= 10; ++step) {
    SCOPED_TRACE("detail step " + std::to_string(step));
    const TexturePtr page = LineArtConverter::FromPhoto(source, static_cast<float>(step) / 10);
    // The sky, left of the mountain, reaches neither the grass nor the mountain.
    const std::vector<uint8_t> sky = regionOnCanvas(*page, 40, 60);
    EXPECT_TRUE(sky[at(40, 60)]);
    EXPECT_TRUE(sky[at(600, 60)]) << "the sky is one region on both sides of the mountain";
    EXPECT_FALSE(sky[at(40, 380)]) << "a tap on the sky floods the grass";
    EXPECT_FALSE(sky[at(600, 380)]);
    EXPECT_FALSE(sky[at(300, 200)]) << "a tap on the sky floods the mountain";
    // The mountain's outline is closed: its inside fills most of it and nothing else.
    const std::vector<uint8_t> rock = regionOnCanvas(*page, 300, 200);
    int inside = 0;
    for (uint8_t v : rock)
      inside += v;
    EXPECT_GT(inside, mountain / 2);
    EXPECT_LT(inside, mountain * 11 / 10);
    // The grain draws no specks: every line lies on the horizon, the mountain or the border.
    const auto nearOutline = [](int x, int y) {
      if (std::abs(y - kHorizon) <= 6 || std::min({x, y, kLandW - 1 - x, kLandH - 1 - y}) <= 6)
        return true;
      for (int dy : {-6, 0, 6})
        for (int dx : {-6, 0, 6})
          if (inMountain(x + dx, y + dy) != inMountain(x, y)) return true;
      return false;
    };
    int stray = 0;
    for (int y = 0; y < kLandH; ++y)
      for (int x = 0; x < kLandW; ++x)
        stray += page->data()[at(x, y)] > 15 && !nearOutline(x, y) ? 1 : 0;
    EXPECT_EQ(stray, 0);
  }
}

TEST(LineArtConverter, AShapeAsBrightAsItsGroundKeepsItsOutline) {
  // Yellow on a blue-grey of the same brightness: no edge in grey, one in colour.
  const Texture t = picture(200, 150, [](int x, int y) {
    // With the usual grey weights 0.299, 0.587 and 0.114 the two colours come to about 201 and
    // 200.
    return x >= 60 && x < 140 && y >= 40 && y < 110 ? Color32{240, 208, 64, 255}
                                                    : Color32{180, 205, 225, 255};
  });
  const TexturePtr page = LineArtConverter::FromPhoto(t, LineArtConverter::kDefaultDetail);
  const int inside = filled(*page, 100, 75);
  // The shape is 80 by 70: the lower bound leaves up to 10 pixels a side for the outline, and the
  // upper one fails if the fill escapes.
  EXPECT_GT(inside, 60 * 50);
  EXPECT_LT(inside, 80 * 70);
}

TEST(LineArtConverter, PicturesWithoutOutlinesGiveAnEmptyPage) {
  const Texture gradient = picture(200, 150, [](int x, int y) {
    return Color32{clampByte(x * 1.2), clampByte(80 + y), 200, 255};
  });
  // The highest detail used in these tests gives lines the best chance to appear, and the tiny
  // sizes leave a pixel few or no neighbours to be compared with.
  for (const Texture& t : {gradient, Texture(1, 1), Texture(2, 5)}) {
    const TexturePtr page = LineArtConverter::FromPhoto(t, 1);
    EXPECT_EQ(page->width(), t.width());
    EXPECT_EQ(page->height(), t.height());
    for (uint8_t a : page->data())
      ASSERT_EQ(a, 0);
  }
}

}  // namespace
}  // namespace cb
