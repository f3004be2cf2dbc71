#include "drawing/flood_fill.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "platform/render/texture.h"

namespace cb {
namespace {

// The flood pixel by pixel, as the tool has always walked it: the yardstick for the row-at-once
// walk, on maps of every shape including those without a border, where rows wrap.
FloodBox referenceFlood(std::vector<uint8_t>& work, std::vector<uint8_t>& mask, int w, int start) {
  const int size = static_cast<int>(work.size());
  FloodBox box{start % w, start % w, start / w, start / w};
  auto marked = [&](int i) { return i < 0 || i >= size || work[static_cast<size_t>(i)] != 0; };
  auto setMask = [&](int i) {
    if (i >= 0 && i < size) mask[static_cast<size_t>(i)] = 1;
  };
  std::deque<FloodLine> queue{{start, start, FloodFrom::Init}};
  while (!queue.empty()) {
    const FloodLine line = queue.front();
    queue.pop_front();
    int p = line.startPixel;
    while (!marked(p))
      --p;
    ++p;
    box.minX = std::min(box.minX, p % w);
    if (p >= 3) setMask(p - 1);
    struct Side {
      int offset;
      FloodFrom tag;
      bool closed = true;
      int start = 0;
    } above{w, FloodFrom::Down}, below{-w, FloodFrom::Up};
    auto visit = [&](Side& s, int px, int& extreme, bool higher) {
      const int n = px + s.offset;
      if (s.closed && !marked(n)) {
        s.start = n;
        extreme = higher ? std::max(extreme, px / w) : std::min(extreme, px / w);
      }
      if (marked(n)) {
        if (!s.closed) queue.push_back({s.start, n, s.tag});
        s.closed = true;
        setMask(n);
      } else {
        s.closed = false;
      }
    };
    while ((p < line.endPixel || !marked(p)) && p < size) {
      work[static_cast<size_t>(p)] = mask[static_cast<size_t>(p)] = 1;
      const bool outside = p <= line.startPixel || p > line.endPixel;
      if (line.comeFrom == FloodFrom::Down || outside) visit(above, p, box.maxY, true);
      if (line.comeFrom == FloodFrom::Up || outside) visit(below, p, box.minY, false);
      ++p;
    }
    box.maxX = std::max(box.maxX, p % w);
    if (p < size - 2) setMask(p);
    if (!above.closed) queue.push_back({above.start, p + w - 1, FloodFrom::Down});
    if (!below.closed) queue.push_back({below.start, p - w, FloodFrom::Up});
  }
  return box;
}

// Random maps, with and without the canvas border, several floods in a row on one working map
// (later floods meet the marks of earlier ones): the same marks, mask and box every time, and
// the mask is clean again after clearMask.
TEST(FloodFill, MatchesThePixelByPixelWalkOnRandomMaps) {
  struct Case {
    int w, h;
    double lineShare;
    bool border;
  };
  std::mt19937 rng(7);
  FloodFill fill;
  int floods = 0;
  for (const Case& c : {Case{1, 9, 0.2, false}, Case{2, 7, 0.3, false}, Case{3, 3, 0, false},
                        Case{9, 1, 0.2, false}, Case{7, 11, 0, true}, Case{40, 30, 0.05, true},
                        Case{40, 30, 0.3, true}, Case{64, 48, 0.45, true}, Case{37, 23, 0.1, false},
                        Case{64, 48, 0.35, false}, Case{200, 3, 0.2, true}}) {
    for (int round = 0; round < 40; ++round) {
      const size_t n = static_cast<size_t>(c.w) * static_cast<size_t>(c.h);
      std::vector<uint8_t> map(n);
      std::bernoulli_distribution line(c.lineShare);
      for (size_t i = 0; i < n; ++i)
        map[i] = line(rng) ? 1 : 0;
      if (c.border)
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x)
            if (x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1) map[y * c.w + x] = 1;
      std::vector<uint8_t> work = map, refWork = map, mask(n, 0);
      std::uniform_int_distribution<int> at(0, static_cast<int>(n) - 1);
      for (int tap = 0; tap < 10; ++tap) {
        const int p = at(rng);
        if (work[static_cast<size_t>(p)] != 0) continue;  // the tool floods fillable pixels only
        std::vector<uint8_t> refMask(n, 0);
        const FloodBox want = referenceFlood(refWork, refMask, c.w, p);
        const FloodBox got = fill.flood(work, mask, c.w, p);
        ++floods;
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " round " +
                                  std::to_string(round) + " tap " + std::to_string(p);
        ASSERT_EQ(work, refWork) << where;
        ASSERT_EQ(mask, refMask) << where;
        EXPECT_EQ(got.minX, want.minX) << where;
        EXPECT_EQ(got.maxX, want.maxX) << where;
        EXPECT_EQ(got.minY, want.minY) << where;
        EXPECT_EQ(got.maxY, want.maxY) << where;
        fill.clearMask(mask);
        ASSERT_EQ(mask, std::vector<uint8_t>(n, 0)) << where;
      }
    }
  }
  EXPECT_GT(floods, 500);
}

// The box's texels and owners: white and owned where the mask is set, transparent where it is
// not or where the box hangs over the canvas edge; owners outside the mask are kept.
TEST(FloodFill, MaskCoversTheBoxAndClipsAtTheCanvas) {
  const int w = 5, h = 4;
  std::vector<uint8_t> mask = {0, 1, 1, 0, 0,  //
                               1, 1, 1, 1, 0,  //
                               0, 0, 1, 0, 0,  //
                               0, 0, 0, 0, 1};
  std::vector<int32_t> owner(20, 9);
  std::vector<Color32> texels(3, Color32{1, 2, 3, 4});  // stale contents are overwritten
  // A box from (-1, -1), 4 × 4: its first row and column are off the canvas.
  FloodFill::buildMask(mask, w, h, -1, -1, 4, 4, texels);
  FloodFill::claimPixels(mask, w, h, -1, -1, 4, 4, 2, owner);
  ASSERT_EQ(texels.size(), 16u);
  const Color32 on{255, 255, 255, 255}, off{0, 0, 0, 0};
  const std::vector<Color32> want = {off, off, off, off,  //
                                     off, off, on,  on,   //
                                     off, on,  on,  on,   //
                                     off, off, off, on};
  EXPECT_EQ(texels, want);
  const std::vector<int32_t> owners = {9, 2, 2, 9, 9,  //
                                       2, 2, 2, 9, 9,  //
                                       9, 9, 2, 9, 9,  //
                                       9, 9, 9, 9, 9};
  EXPECT_EQ(owner, owners);

  // Straight into a texture: the same texels over whatever it held.
  Texture t(4, 4, TextureFormat::RGBA32);
  t.fill(Color32{1, 2, 3, 4});
  FloodFill::buildMask(mask, w, h, -1, -1, t);
  EXPECT_EQ(t.getPixels32(), texels);
  Texture rgb(4, 4, TextureFormat::RGB24);  // another format goes through the converting path
  FloodFill::buildMask(mask, w, h, -1, -1, rgb);
  EXPECT_EQ(rgb.getPixel32(2, 1), on);
  EXPECT_EQ(rgb.getPixel32(0, 0), (Color32{0, 0, 0, 255}));
}

// Rows of every width up to a few vector blocks, over random masks and with the box starting at
// every column: the texels follow the mask pixel for pixel, tails included.
TEST(FloodFill, TexelsFollowTheMaskAtEveryWidth) {
  std::mt19937 rng(3);
  std::bernoulli_distribution on(0.5);
  const int w = 90, h = 3;
  std::vector<uint8_t> mask(w * h);
  for (uint8_t& m : mask)
    m = on(rng) ? 1 : 0;
  std::vector<Color32> texels;
  for (int left = 0; left < 8; ++left)
    for (int width = 1; width <= w - left; ++width) {
      FloodFill::buildMask(mask, w, h, left, 0, width, h, texels);
      for (int i = 0; i < h; ++i)
        for (int j = 0; j < width; ++j) {
          const uint8_t v = mask[static_cast<size_t>(i * w + left + j)] ? 255 : 0;
          ASSERT_EQ(texels[static_cast<size_t>(i * width + j)], (Color32{v, v, v, v}))
              << "left " << left << " width " << width << " at " << j << "," << i;
        }
    }
}

}  // namespace
}  // namespace cb
