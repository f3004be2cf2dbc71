#include "drawing/gap_seal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <random>
#include <set>
#include <vector>

#include "drawing/flood_fill.h"

namespace cb {
namespace {

// Two boxes side by side on a canvas with its border, parted by a wall three pixels thick that
// has a break of `gap` rows in its middle. The tap is in the left box.
struct BrokenWall {
  static constexpr int W = 63, H = 41, Wall = 30;  // the wall is columns 30, 31 and 32
  std::vector<uint8_t> map = std::vector<uint8_t>(W * H, 0);
  int gapFrom = 0, gapTo = 0;  // the rows of the break, [from, to)

  explicit BrokenWall(int gap) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool border = x == 0 || y == 0 || x == W - 1 || y == H - 1;
        const bool wall = x >= Wall && x < Wall + 3;
        map[static_cast<size_t>(y * W + x)] = border || wall ? 1 : 0;
      }
    gapFrom = H / 2 - gap / 2;
    gapTo = gapFrom + gap;
    for (int y = gapFrom; y < gapTo; ++y)
      for (int x = Wall; x < Wall + 3; ++x)
        map[static_cast<size_t>(y * W + x)] = 0;
  }
  static bool left(int x, int y) { return x > 0 && x < Wall && y > 0 && y < H - 1; }
  static bool right(int x, int y) { return x > Wall + 2 && x < W - 1 && y > 0 && y < H - 1; }
  static constexpr int boxPixels() { return (Wall - 1) * (H - 2); }
};

// The plain flood for size 0, the seal's region for the others; the pixels flooded and the mask.
struct Filled {
  std::vector<uint8_t> work, mask;
  int pixels = 0;
};
Filled fillAt(const std::vector<uint8_t>& map, int w, int gap, int tap) {
  Filled f{map, std::vector<uint8_t>(map.size(), 0)};
  FloodFill flood;
  if (gap == 0) {
    flood.flood(f.work, f.mask, w, tap);
  } else {
    GapSeal seal;
    seal.build(map, w, gap);
    EXPECT_EQ(seal.gap(), gap);
    flood.fillRegion(seal, f.work, f.mask, tap);
  }
  for (size_t i = 0; i < map.size(); ++i)
    f.pixels += f.work[i] != map[i];
  return f;
}

// Breaks of 1, 3, 7 and 9 pixels against each size: a break up to the size keeps the other box
// unfilled and the whole of the tapped box filled, up to its lines; a wider one lets the fill
// through, as the plain fill always does.
TEST(GapSeal, ABreakUpToTheSizeKeepsTheNeighbourUnfilled) {
  const int gaps[] = {1, 3, 7, 9};
  // Rows: the breaks; columns: off, 2, 4, 8.
  const bool holds[4][4] = {{false, true, true, true},
                            {false, false, true, true},
                            {false, false, false, true},
                            {false, false, false, false}};
  std::printf("pixels filled by a tap in the left box (%d px; each box %d px):\n",
              BrokenWall::boxPixels(), BrokenWall::boxPixels());
  std::printf("break   off      2      4      8\n");
  for (int g = 0; g < 4; ++g) {
    const BrokenWall art(gaps[g]);
    const int W = BrokenWall::W;
    std::printf("%5d", gaps[g]);
    for (int s = 0; s < 4; ++s) {
      const int size = GapSeal::kSizes[s];
      const Filled f = fillAt(art.map, W, size, 20 * W + 10);
      std::printf(" %6d", f.pixels);
      int leftFilled = 0, rightFilled = 0, rim = 0;
      for (int y = 0; y < BrokenWall::H; ++y)
        for (int x = 0; x < W; ++x) {
          const size_t i = static_cast<size_t>(y * W + x);
          leftFilled += BrokenWall::left(x, y) && f.work[i] != art.map[i];
          rightFilled += BrokenWall::right(x, y) && f.work[i] != art.map[i];
          // The wall's left face and the border beside the box belong to the mask.
          if ((x == BrokenWall::Wall && (y < art.gapFrom || y >= art.gapTo) && y > 0 &&
               y < BrokenWall::H - 1) ||
              (x == 0 && y > 0 && y < BrokenWall::H - 1))
            rim += f.mask[i];
        }
      const std::string where =
          "break " + std::to_string(gaps[g]) + " size " + std::to_string(size);
      EXPECT_EQ(leftFilled, BrokenWall::boxPixels()) << where;
      EXPECT_EQ(rim, 2 * (BrokenWall::H - 2) - gaps[g]) << where;
      if (holds[g][s]) {
        EXPECT_EQ(rightFilled, 0) << where;
        // The box and at most the break itself.
        EXPECT_LE(f.pixels, BrokenWall::boxPixels() + 3 * gaps[g]) << where;
      } else {
        EXPECT_EQ(rightFilled, BrokenWall::boxPixels()) << where;
        EXPECT_EQ(f.pixels, 2 * BrokenWall::boxPixels() + 3 * gaps[g]) << where;
      }
    }
    std::printf("\n");
  }
}

// A break sealed from both sides is shared: the two boxes' fills together cover it, and the
// line pixels at its ends are in both masks.
TEST(GapSeal, BothSidesOfASealedBreakTogetherCoverIt) {
  const BrokenWall art(7);
  GapSeal seal;
  seal.build(art.map, BrokenWall::W, 8);
  const int W = BrokenWall::W;
  const int a = seal.regionOf(20 * W + 10), b = seal.regionOf(20 * W + 50);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  int ofA = 0, ofB = 0;
  for (int y = art.gapFrom; y < art.gapTo; ++y)
    for (int x = BrokenWall::Wall; x < BrokenWall::Wall + 3; ++x) {
      const int r = seal.regionOf(y * W + x);
      EXPECT_TRUE(r == a || r == b) << x << "," << y;
      ofA += r == a;
      ofB += r == b;
    }
  // The nearer side takes each column of the break.
  EXPECT_GE(ofA, 7);
  EXPECT_GE(ofB, 7);
  EXPECT_EQ(seal.regionCount(), 2);
}

// A shape narrower than the gap everywhere has no open pixel; it is still a region of its own,
// beside the one around it, and the tap fills it whole.
TEST(GapSeal, AShapeNarrowerThanTheGapIsARegionOfItsOwn) {
  const int W = 60, H = 50;
  std::vector<uint8_t> map(W * H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool border = x == 0 || y == 0 || x == W - 1 || y == H - 1;
      const bool square =
          x >= 20 && x <= 26 && y >= 20 && y <= 26 && (x == 20 || x == 26 || y == 20 || y == 26);
      map[static_cast<size_t>(y * W + x)] = border || square ? 1 : 0;
    }
  const Filled inside = fillAt(map, W, 8, 23 * W + 23);
  EXPECT_EQ(inside.pixels, 5 * 5);
  const Filled around = fillAt(map, W, 8, 5 * W + 5);
  EXPECT_EQ(around.pixels, (W - 2) * (H - 2) - 7 * 7);
}

// The seal checked against its definition, pixel by pixel, on random line art with its border:
// the open pixels are those farther from every line pixel than the reach; open pixels share a
// region exactly when they are four-connected through open pixels; every region is connected;
// its runs are its pixels and the line pixels beside them; its box is its extent.
TEST(GapSeal, RegionsFollowTheirDefinitionOnRandomMaps) {
  std::mt19937 rng(11);
  for (const int size : {2, 4, 8})
    for (int round = 0; round < 6; ++round) {
      const int W = 23 + round * 7, H = 19 + round * 3;
      std::vector<uint8_t> map(static_cast<size_t>(W * H), 0);
      std::bernoulli_distribution dot(0.015);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          if (x == 0 || y == 0 || x == W - 1 || y == H - 1 || dot(rng))
            map[static_cast<size_t>(y * W + x)] = 1;
      // A few straight strokes with breaks in them.
      std::uniform_int_distribution<int> col(1, W - 2), row(1, H - 2);
      for (int k = 0; k < 4; ++k) {
        const int x = col(rng), y = row(rng);
        for (int i = 0; i < W; ++i)
          if ((i / 5) % 3 != 2) map[static_cast<size_t>(y * W + i)] = 1;
        for (int j = 0; j < H; ++j)
          if ((j / 4) % 3 != 1) map[static_cast<size_t>(j * W + x)] = 1;
      }
      GapSeal seal;
      seal.build(map, W, size);
      ASSERT_EQ(seal.gap(), size);
      const int t = GapSeal::reach(size);
      const std::string where =
          std::to_string(W) + "x" + std::to_string(H) + " size " + std::to_string(size);
      auto line = [&](int x, int y) {
        return x < 0 || y < 0 || x >= W || y >= H || map[static_cast<size_t>(y * W + x)] != 0;
      };
      auto open = [&](int x, int y) {
        if (line(x, y)) return false;
        for (int dy = -t; dy <= t; ++dy)
          for (int dx = -t; dx <= t; ++dx)
            if (dx * dx + dy * dy <= t * t && line(x + dx, y + dy)) return false;
        return true;
      };
      // Components of the open pixels, by a plain walk.
      std::vector<int> component(map.size(), -1);
      int components = 0;
      for (int p = 0; p < W * H; ++p) {
        if (component[static_cast<size_t>(p)] >= 0 || !open(p % W, p / W)) continue;
        std::deque<int> q{p};
        component[static_cast<size_t>(p)] = components;
        while (!q.empty()) {
          const int c = q.front();
          q.pop_front();
          const int x = c % W, y = c / W;
          for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
            if (open(nx, ny) && component[static_cast<size_t>(ny * W + nx)] < 0) {
              component[static_cast<size_t>(ny * W + nx)] = components;
              q.push_back(ny * W + nx);
            }
        }
        ++components;
      }
      std::vector<int> regionOfComponent(static_cast<size_t>(components), -1);
      std::set<int> regionsWithOpenPixels;
      for (int p = 0; p < W * H; ++p) {
        const int r = seal.regionOf(p);
        ASSERT_EQ(r < 0, line(p % W, p / W)) << where << " at " << p;
        const int c = component[static_cast<size_t>(p)];
        if (c < 0) continue;
        int& want = regionOfComponent[static_cast<size_t>(c)];
        if (want < 0) {
          want = r;
          EXPECT_TRUE(regionsWithOpenPixels.insert(r).second) << where << ": two parts in " << r;
        }
        ASSERT_EQ(r, want) << where << " at " << p;
      }
      for (int r = 0; r < seal.regionCount(); ++r) {
        std::vector<uint8_t> want(map.size(), 0);
        FloodBox box{W, -1, H, -1};
        int first = -1, count = 0;
        for (int p = 0; p < W * H; ++p) {
          if (seal.regionOf(p) != r) continue;
          const int x = p % W, y = p / W;
          if (first < 0) first = p;
          ++count;
          want[static_cast<size_t>(p)] = 1;
          for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
            if (nx >= 0 && ny >= 0 && nx < W && ny < H && line(nx, ny))
              want[static_cast<size_t>(ny * W + nx)] = 1;
          box = {std::min(box.minX, x), std::max(box.maxX, x + 1), std::min(box.minY, y),
                 std::max(box.maxY, y)};
        }
        ASSERT_GT(count, 0) << where << " region " << r;
        std::vector<uint8_t> got(map.size(), 0);
        int last = -1;
        for (const GapSeal::Run& run : seal.runs(r)) {
          EXPECT_GT(run.start, last) << where << " region " << r;  // in order, apart
          for (int i = run.start; i < run.start + run.length; ++i)
            got[static_cast<size_t>(i)] = 1;
          last = run.start + run.length;
        }
        ASSERT_EQ(got, want) << where << " region " << r;
        const FloodBox b = seal.box(r);
        EXPECT_EQ(b.minX, box.minX);
        EXPECT_EQ(b.maxX, box.maxX);
        EXPECT_EQ(b.minY, box.minY);
        EXPECT_EQ(b.maxY, box.maxY);
        // Connected: a walk through the region's own pixels reaches all of them.
        std::vector<uint8_t> seen(map.size(), 0);
        std::deque<int> q{first};
        seen[static_cast<size_t>(first)] = 1;
        int reached = 1;
        while (!q.empty()) {
          const int c = q.front();
          q.pop_front();
          const int x = c % W, y = c / W;
          for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
            const int n = ny * W + nx;
            if (seal.regionOf(n) == r && !seen[static_cast<size_t>(n)]) {
              seen[static_cast<size_t>(n)] = 1;
              ++reached;
              q.push_back(n);
            }
          }
        }
        EXPECT_EQ(reached, count) << where << " region " << r;
      }
    }
}

// Input it cannot use builds nothing: no regions, every pixel answers -1.
TEST(GapSeal, BadInputBuildsNothing) {
  const std::vector<uint8_t> map(30, 0);
  struct Case {
    int width, gap;
  };
  for (const Case c : {Case{7, 8}, Case{0, 8}, Case{-3, 4}, Case{10, 3}, Case{10, 0}}) {
    GapSeal seal;
    seal.build(map, c.width, c.gap);
    EXPECT_EQ(seal.gap(), 0) << c.width << " " << c.gap;
    EXPECT_EQ(seal.regionCount(), 0);
    EXPECT_EQ(seal.regionOf(5), -1);
    EXPECT_TRUE(seal.runs(0).empty());
  }
  GapSeal seal;
  seal.build(std::vector<uint8_t>{}, 4, 2);
  EXPECT_EQ(seal.gap(), 0);
}

}  // namespace
}  // namespace cb
