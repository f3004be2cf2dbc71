#include "drawing/gap_seal.h"

#include "drawing/byte_scan.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace cb {
namespace {

constexpr int32_t kLine = -1;
constexpr int32_t kClosed = -2;  // closed by the seal, not given to a region yet
constexpr int32_t kOpen = -3;    // open, before the regions are numbered

int32_t root(std::vector<int32_t>& parent, int32_t x) {
  while (parent[static_cast<size_t>(x)] != x) {
    const int32_t up = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
    parent[static_cast<size_t>(x)] = up;
    x = up;
  }
  return x;
}

// out[i] = min(out[i], in[i] + add), or min(out[i], add) without `in`.
void lowerTo(uint8_t* __restrict out, const uint8_t* __restrict in, size_t n, uint8_t add) {
  if (in == nullptr) {
    for (size_t i = 0; i < n; ++i)
      out[i] = out[i] < add ? out[i] : add;
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const auto v = static_cast<uint8_t>(in[i] + add);
    out[i] = out[i] < v ? out[i] : v;
  }
}

// Calls f(q) for the neighbours of pixel p at column x, row y on a map w × h: left, right, below,
// above.
template <class F>
void eachNeighbour(int p, int x, int y, int w, int h, F&& f) {
  if (x > 0) f(p - 1);
  if (x < w - 1) f(p + 1);
  if (y > 0) f(p - w);
  if (y < h - 1) f(p + w);
}

// The squared distance along each row to the nearest line pixel, capped at `cap` squared (off
// the row counts as line).
std::vector<uint8_t> rowDistances(const std::vector<uint8_t>& map, int w, int h, int cap) {
  std::vector<uint8_t> along(map.size());
  const auto capped = static_cast<uint8_t>(cap * cap);
  for (int y = 0; y < h; ++y) {
    const uint8_t* m = map.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    uint8_t* a = along.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    // Stretches of free pixels between line pixels: only their ends are near a line.
    for (int x = 0; x < w;) {
      const int from = ByteScan::firstClear(m, x, w);
      std::memset(a + x, 0, static_cast<size_t>(from - x));
      if (from == w) break;
      const int to = ByteScan::firstSet(m, from, w);
      const int len = to - from;
      const int ends = std::min(cap, (len + 1) / 2);
      std::memset(a + from, capped, static_cast<size_t>(len));
      for (int k = 0; k < ends; ++k) {
        const auto v = static_cast<uint8_t>((k + 1) * (k + 1));
        a[from + k] = v;
        a[to - 1 - k] = std::min(a[to - 1 - k], v);
      }
      x = to;
    }
  }
  return along;
}

// The squared distance to the nearest line pixel, as far as the reach `t` needs it: first along
// the row, capped just past the reach, then the nearest over the rows within reach.
std::vector<uint8_t> lineDistances(const std::vector<uint8_t>& map, int w, int h, int t) {
  const std::vector<uint8_t> along = rowDistances(map, w, h, t + 1);
  const size_t size = map.size();
  std::vector<uint8_t> near = along;
  for (int dy = 1; dy <= t; ++dy) {
    const auto add = static_cast<uint8_t>(dy * dy);
    if (dy >= h) {
      lowerTo(near.data(), nullptr, size, add);
      continue;
    }
    const size_t shift = static_cast<size_t>(dy) * static_cast<size_t>(w);
    // Each row against the row dy above it and the row dy below it; rows off the map are all
    // line.
    lowerTo(near.data(), along.data() + shift, size - shift, add);
    lowerTo(near.data() + shift, along.data(), size - shift, add);
    lowerTo(near.data() + (size - shift), nullptr, shift, add);
    lowerTo(near.data(), nullptr, shift, add);
  }
  return near;
}

// A stretch of open pixels along a row, [start, end), and its set in the union-find.
struct OpenRun {
  int32_t start, end, id;
};

// Appends the open stretches of one row, each a set of its own.
void addOpenRuns(const int32_t* row, int base, int w, std::vector<OpenRun>& openRuns,
                 std::vector<int32_t>& parent) {
  for (int x = 0; x < w;) {
    if (row[x] != kOpen) {
      ++x;
      continue;
    }
    const int s = x;
    while (x < w && row[x] == kOpen)
      ++x;
    const auto id = static_cast<int32_t>(parent.size());
    parent.push_back(id);
    openRuns.push_back({base + s, base + x, id});
  }
}

// Joins the runs [above, row) of one row with the runs from `row` on of the row below that they
// touch.
void joinTouching(const std::vector<OpenRun>& openRuns, size_t above, size_t row, int w,
                  std::vector<int32_t>& parent) {
  for (size_t i = above, j = row; i < row && j < openRuns.size();) {
    const OpenRun& a = openRuns[i];
    const OpenRun& b = openRuns[j];
    const int32_t as = a.start + w, ae = a.end + w;
    if (as < b.end && b.start < ae) {
      const int32_t ra = root(parent, a.id), rb = root(parent, b.id);
      // The older run stays the root, so the numbering follows first appearance.
      if (ra != rb) parent[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
    }
    if (ae <= b.end)
      ++i;
    else
      ++j;
  }
}

// Numbers the regions of the open pixels, four-connected: runs along the rows joined to the runs
// they touch in the row below, numbered in the order they first appear. Answers their count.
int32_t numberOpenRegions(std::vector<int32_t>& region, int w, int h) {
  std::vector<OpenRun> openRuns;
  std::vector<int32_t> parent;
  size_t below = 0;  // the first run of the row below
  for (int y = 0; y < h; ++y) {
    const size_t rowStart = openRuns.size();
    const int base = y * w;
    addOpenRuns(region.data() + base, base, w, openRuns, parent);
    joinTouching(openRuns, below, rowStart, w, parent);
    below = rowStart;
  }
  std::vector<int32_t> number(parent.size(), -1);
  int32_t regions = 0;
  for (const OpenRun& r : openRuns) {
    const int32_t top = root(parent, r.id);
    if (number[static_cast<size_t>(top)] < 0) number[static_cast<size_t>(top)] = regions++;
    std::fill(region.begin() + r.start, region.begin() + r.end, number[static_cast<size_t>(top)]);
  }
  return regions;
}

// Hands the closed pixels on from the queue's `head` on to the region of the pixel that reached
// them, breadth first.
void spread(std::vector<int32_t>& region, std::vector<int32_t>& queue, size_t head, int w, int h) {
  for (; head < queue.size(); ++head) {
    const int p = queue[head];
    const int32_t r = region[static_cast<size_t>(p)];
    eachNeighbour(p, p % w, p / w, w, h, [&](int q) {
      if (region[static_cast<size_t>(q)] == kClosed) {
        region[static_cast<size_t>(q)] = r;
        queue.push_back(q);
      }
    });
  }
}

// Closed pixels go to the nearest region: a breadth-first walk from every region at once,
// through pixels that are not line; at equal distance the region met first takes the pixel.
// Answers the count of regions, the new ones included.
int32_t giveClosedPixels(std::vector<int32_t>& region, const std::vector<uint8_t>& map,
                         const std::vector<uint8_t>& near, int t2, int w, int h, int32_t regions) {
  // Whether q was open before the walk began (region no longer tells: it fills as it goes).
  auto open = [&](int q) {
    return map[static_cast<size_t>(q)] == 0 && near[static_cast<size_t>(q)] > t2;
  };
  std::vector<int32_t> queue;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = y * w + x;
      if (region[static_cast<size_t>(p)] != kClosed) continue;
      eachNeighbour(p, x, y, w, h, [&](int q) {
        if (region[static_cast<size_t>(p)] == kClosed && open(q)) {
          region[static_cast<size_t>(p)] = region[static_cast<size_t>(q)];
          queue.push_back(p);
        }
      });
    }
  spread(region, queue, 0, w, h);
  // What no region reaches is narrower than the gap everywhere: a region of its own.
  const int n = w * h;
  for (int p = 0; p < n; ++p) {
    if (region[static_cast<size_t>(p)] != kClosed) continue;
    region[static_cast<size_t>(p)] = regions++;
    const size_t head = queue.size();
    queue.push_back(p);
    spread(region, queue, head, w, h);
  }
  return regions;
}

// Hands each region its stretches of the mask, in index order: take(r, from, to, x0, x1, y) for
// a stretch of its own pixels [from, to), columns [x0, x1) of row y, and with x0 = x1 = -1 for a
// line pixel beside it.
template <class Take>
void eachMaskStretch(const std::vector<int32_t>& region, int w, int h, Take&& take) {
  for (int y = 0; y < h; ++y) {
    const int base = y * w;
    const int32_t* const row = region.data() + base;
    for (int x = 0; x < w;) {
      const int p = base + x;
      const int32_t r = row[x];
      if (r >= 0) {
        int e = x + 1;
        while (e < w && row[e] == r)
          ++e;
        take(r, p, base + e, x, e, y);
        x = e;
        continue;
      }
      // A line pixel joins the mask of each region beside it, once.
      int32_t seen[4];
      int k = 0;
      eachNeighbour(p, x, y, w, h, [&](int q) {
        const int32_t s = region[static_cast<size_t>(q)];
        if (s < 0 || std::find(seen, seen + k, s) != seen + k) return;
        seen[k++] = s;
        take(s, p, p + 1, -1, -1, y);
      });
      ++x;
    }
  }
}

// Each region's box and the number of its runs, counted into runOffset[r + 1]; `last` is one
// past each region's last stretch, -1 to begin with.
void measureMasks(const std::vector<int32_t>& region, int w, int h, std::vector<FloodBox>& boxes,
                  std::vector<int32_t>& runOffset, std::vector<int32_t>& last) {
  eachMaskStretch(region, w, h, [&](int32_t r, int from, int to, int x0, int x1, int y) {
    const auto i = static_cast<size_t>(r);
    if (x0 >= 0) {
      FloodBox& b = boxes[i];
      b = {std::min(b.minX, x0), std::max(b.maxX, x1), std::min(b.minY, y), std::max(b.maxY, y)};
    }
    if (last[i] != from) ++runOffset[i + 1];
    last[i] = to;
  });
}

// Places each region's runs from its offset on, a stretch that goes on from the last one
// lengthening it.
void placeRuns(const std::vector<int32_t>& region, int w, int h,
               const std::vector<int32_t>& runOffset, std::vector<GapSeal::Run>& runs,
               std::vector<int32_t>& last) {
  std::vector<int32_t> next(runOffset.begin(), runOffset.end() - 1);
  eachMaskStretch(region, w, h, [&](int32_t r, int from, int to, int, int, int) {
    const auto i = static_cast<size_t>(r);
    if (last[i] == from)
      runs[static_cast<size_t>(next[i] - 1)].length += to - from;
    else
      runs[static_cast<size_t>(next[i]++)] = {from, to - from};
    last[i] = to;
  });
}

}  // namespace

bool GapSeal::isSize(int gap) {
  return std::find(std::begin(kSizes), std::end(kSizes), gap) != std::end(kSizes);
}

void GapSeal::clear() {
  gap_ = 0;
  region_.clear();
  boxes_.clear();
  runs_.clear();
  runOffset_.clear();
}

int GapSeal::regionOf(int pixel) const {
  if (pixel < 0 || static_cast<size_t>(pixel) >= region_.size()) return -1;
  return region_[static_cast<size_t>(pixel)];
}

std::span<const GapSeal::Run> GapSeal::runs(int region) const {
  if (region < 0 || region >= regionCount()) return {};
  const auto from = static_cast<size_t>(runOffset_[static_cast<size_t>(region)]);
  const auto to = static_cast<size_t>(runOffset_[static_cast<size_t>(region) + 1]);
  return {runs_.data() + from, to - from};
}

void GapSeal::build(const std::vector<uint8_t>& map, int w, int gap) {
  clear();
  const size_t size = map.size();
  if (gap == 0 || !isSize(gap) || w <= 0 || size == 0 || size % static_cast<size_t>(w) != 0 ||
      size > static_cast<size_t>(INT_MAX))
    return;
  const int h = static_cast<int>(size) / w;
  const int t = reach(gap);
  const int t2 = t * t;

  // A pixel within reach of a line closes; the open ones make the regions, which then take
  // the closed ones in.
  const std::vector<uint8_t> near = lineDistances(map, w, h, t);
  region_.resize(size);
  for (size_t i = 0; i < size; ++i)
    region_[i] = map[i] != 0 ? kLine : (near[i] <= t2 ? kClosed : kOpen);
  int32_t regions = numberOpenRegions(region_, w, h);
  regions = giveClosedPixels(region_, map, near, t2, w, h, regions);
  buildMasks(regions, w, h);
  gap_ = gap;
}

void GapSeal::buildMasks(int32_t regions, int w, int h) {
  // Each region's box, and its mask: its pixels and the line pixels beside them, as runs. One
  // walk in index order hands each region its stretches; it runs twice, to count the runs and
  // then to place them.
  boxes_.assign(static_cast<size_t>(regions), FloodBox{INT_MAX, INT_MIN, INT_MAX, INT_MIN});
  std::vector<int32_t> last(static_cast<size_t>(regions), -1);  // one past its last run
  runOffset_.assign(static_cast<size_t>(regions) + 1, 0);
  measureMasks(region_, w, h, boxes_, runOffset_, last);
  for (size_t r = 0; r < static_cast<size_t>(regions); ++r)
    runOffset_[r + 1] += runOffset_[r];
  runs_.resize(static_cast<size_t>(runOffset_.back()));
  std::fill(last.begin(), last.end(), -1);
  placeRuns(region_, w, h, runOffset_, runs_, last);
}

}  // namespace cb
