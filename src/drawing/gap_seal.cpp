#include "drawing/gap_seal.h"

#include <algorithm>
#include <climits>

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

// Calls f(q) for the neighbours of pixel p at column x, row y on a map w × h: left, right, below,
// above.
template <class F>
void eachNeighbour(int p, int x, int y, int w, int h, F&& f) {
  if (x > 0) f(p - 1);
  if (x < w - 1) f(p + 1);
  if (y > 0) f(p - w);
  if (y < h - 1) f(p + w);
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
  const int n = static_cast<int>(size);
  const int h = n / w;
  const int t = reach(gap);
  const int t2 = t * t;

  // 1. The squared distance to the nearest line pixel: first along the row, capped just past
  // the reach, then the nearest over the rows within reach.
  std::vector<uint8_t> along(size);
  const int cap = t + 1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* m = map.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    uint8_t* a = along.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    int d = 0;  // off the map counts as line
    for (int x = 0; x < w; ++x) {
      d = m[x] != 0 ? 0 : std::min(d + 1, cap);
      a[x] = static_cast<uint8_t>(d);
    }
    d = 0;
    for (int x = w - 1; x >= 0; --x) {
      d = m[x] != 0 ? 0 : std::min(d + 1, cap);
      const int v = std::min<int>(a[x], d);
      a[x] = static_cast<uint8_t>(v * v);
    }
  }
  std::vector<uint8_t> near = along;
  for (int dy = 1; dy <= t; ++dy) {
    const auto add = static_cast<uint8_t>(dy * dy);
    for (int y = 0; y < h; ++y) {
      uint8_t* __restrict out = near.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
      for (const int other : {y - dy, y + dy}) {
        if (other < 0 || other >= h) {
          // A row off the map is all line.
          for (int x = 0; x < w; ++x)
            out[x] = std::min(out[x], add);
          continue;
        }
        const uint8_t* __restrict in =
            along.data() + static_cast<size_t>(other) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x)
          out[x] = std::min(out[x], static_cast<uint8_t>(in[x] + add));
      }
    }
  }
  region_.resize(size);
  for (size_t i = 0; i < size; ++i)
    region_[i] = map[i] != 0 ? kLine : (near[i] <= t2 ? kClosed : kOpen);
  auto open = [&](int q) {
    return map[static_cast<size_t>(q)] == 0 && near[static_cast<size_t>(q)] > t2;
  };

  // 2. The open pixels' regions, four-connected: runs along the rows joined to the runs they
  // touch in the row below, numbered in the order they first appear.
  struct OpenRun {
    int32_t start, end, id;
  };
  std::vector<OpenRun> openRuns;
  std::vector<int32_t> parent;
  size_t below = 0;  // the first run of the row below
  for (int y = 0; y < h; ++y) {
    const size_t rowStart = openRuns.size();
    const int base = y * w;
    for (int x = 0; x < w;) {
      if (region_[static_cast<size_t>(base + x)] != kOpen) {
        ++x;
        continue;
      }
      const int s = x;
      while (x < w && region_[static_cast<size_t>(base + x)] == kOpen)
        ++x;
      const auto id = static_cast<int32_t>(parent.size());
      parent.push_back(id);
      openRuns.push_back({base + s, base + x, id});
    }
    for (size_t i = below, j = rowStart; i < rowStart && j < openRuns.size();) {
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
    below = rowStart;
  }
  std::vector<int32_t> number(parent.size(), -1);
  int32_t regions = 0;
  for (const OpenRun& r : openRuns) {
    const int32_t top = root(parent, r.id);
    if (number[static_cast<size_t>(top)] < 0) number[static_cast<size_t>(top)] = regions++;
    std::fill(region_.begin() + r.start, region_.begin() + r.end, number[static_cast<size_t>(top)]);
  }

  // 3. Closed pixels go to the nearest region: a breadth-first walk from every region at once,
  // through pixels that are not line; at equal distance the region met first takes the pixel.
  std::vector<int32_t> queue;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = y * w + x;
      if (region_[static_cast<size_t>(p)] != kClosed) continue;
      eachNeighbour(p, x, y, w, h, [&](int q) {
        if (region_[static_cast<size_t>(p)] == kClosed && open(q)) {
          region_[static_cast<size_t>(p)] = region_[static_cast<size_t>(q)];
          queue.push_back(p);
        }
      });
    }
  auto spread = [&](size_t head) {
    for (; head < queue.size(); ++head) {
      const int p = queue[head];
      const int32_t r = region_[static_cast<size_t>(p)];
      eachNeighbour(p, p % w, p / w, w, h, [&](int q) {
        if (region_[static_cast<size_t>(q)] == kClosed) {
          region_[static_cast<size_t>(q)] = r;
          queue.push_back(q);
        }
      });
    }
  };
  spread(0);
  // What no region reaches is narrower than the gap everywhere: a region of its own.
  for (int p = 0; p < n; ++p) {
    if (region_[static_cast<size_t>(p)] != kClosed) continue;
    region_[static_cast<size_t>(p)] = regions++;
    const size_t head = queue.size();
    queue.push_back(p);
    spread(head);
  }
  std::vector<int32_t>().swap(queue);

  // 4. Each region's box, and its mask: its pixels and the line pixels beside them, counted,
  // then placed in index order, then joined into runs.
  boxes_.assign(static_cast<size_t>(regions), FloodBox{INT_MAX, INT_MIN, INT_MAX, INT_MIN});
  std::vector<int32_t> offset(static_cast<size_t>(regions) + 1, 0);
  // The regions beside a line pixel, each once.
  auto besideLine = [&](int p, int x, int y, auto&& f) {
    int32_t seen[4];
    int k = 0;
    eachNeighbour(p, x, y, w, h, [&](int q) {
      const int32_t r = region_[static_cast<size_t>(q)];
      if (r < 0 || std::find(seen, seen + k, r) != seen + k) return;
      seen[k++] = r;
      f(r);
    });
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = y * w + x;
      const int32_t r = region_[static_cast<size_t>(p)];
      if (r >= 0) {
        FloodBox& b = boxes_[static_cast<size_t>(r)];
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x + 1);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
        ++offset[static_cast<size_t>(r) + 1];
      } else {
        besideLine(p, x, y, [&](int32_t s) { ++offset[static_cast<size_t>(s) + 1]; });
      }
    }
  for (size_t r = 0; r < static_cast<size_t>(regions); ++r)
    offset[r + 1] += offset[r];
  std::vector<int32_t> pixels(static_cast<size_t>(offset.back()));
  std::vector<int32_t> fillAt(offset.begin(), offset.end() - 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = y * w + x;
      const int32_t r = region_[static_cast<size_t>(p)];
      if (r >= 0)
        pixels[static_cast<size_t>(fillAt[static_cast<size_t>(r)]++)] = p;
      else
        besideLine(p, x, y, [&](int32_t s) {
          pixels[static_cast<size_t>(fillAt[static_cast<size_t>(s)]++)] = p;
        });
    }
  runOffset_.assign(static_cast<size_t>(regions) + 1, 0);
  for (size_t r = 0; r < static_cast<size_t>(regions); ++r) {
    runOffset_[r] = static_cast<int32_t>(runs_.size());
    for (int32_t i = offset[r]; i < offset[r + 1]; ++i) {
      const int32_t p = pixels[static_cast<size_t>(i)];
      if (i > offset[r] && runs_.back().start + runs_.back().length == p)
        ++runs_.back().length;
      else
        runs_.push_back({p, 1});
    }
  }
  runOffset_[static_cast<size_t>(regions)] = static_cast<int32_t>(runs_.size());
  gap_ = gap;
}

}  // namespace cb
