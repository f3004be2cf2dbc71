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
  const auto capped = static_cast<uint8_t>(cap * cap);
  for (int y = 0; y < h; ++y) {
    const uint8_t* m = map.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    uint8_t* a = along.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    // Stretches of free pixels between line pixels (off the row counts as line): only their
    // ends are near a line.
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
    const int32_t* const row = region_.data() + base;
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

  // 4. Each region's box, and its mask: its pixels and the line pixels beside them, as runs.
  // One walk in index order hands each region its stretches; it runs twice, to count the runs
  // and then to place them.
  auto walk = [&](auto&& take) {
    for (int y = 0; y < h; ++y) {
      const int base = y * w;
      const int32_t* const row = region_.data() + base;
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
          const int32_t s = region_[static_cast<size_t>(q)];
          if (s < 0 || std::find(seen, seen + k, s) != seen + k) return;
          seen[k++] = s;
          take(s, p, p + 1, -1, -1, y);
        });
        ++x;
      }
    }
  };
  boxes_.assign(static_cast<size_t>(regions), FloodBox{INT_MAX, INT_MIN, INT_MAX, INT_MIN});
  std::vector<int32_t> last(static_cast<size_t>(regions), -1);  // one past its last run
  runOffset_.assign(static_cast<size_t>(regions) + 1, 0);
  walk([&](int32_t r, int from, int to, int x0, int x1, int y) {
    const auto i = static_cast<size_t>(r);
    if (x0 >= 0) {
      FloodBox& b = boxes_[i];
      b = {std::min(b.minX, x0), std::max(b.maxX, x1), std::min(b.minY, y), std::max(b.maxY, y)};
    }
    if (last[i] != from) ++runOffset_[i + 1];
    last[i] = to;
  });
  for (size_t r = 0; r < static_cast<size_t>(regions); ++r)
    runOffset_[r + 1] += runOffset_[r];
  runs_.resize(static_cast<size_t>(runOffset_.back()));
  std::vector<int32_t> next(runOffset_.begin(), runOffset_.end() - 1);
  std::fill(last.begin(), last.end(), -1);
  walk([&](int32_t r, int from, int to, int, int, int) {
    const auto i = static_cast<size_t>(r);
    if (last[i] == from)
      runs_[static_cast<size_t>(next[i] - 1)].length += to - from;
    else
      runs_[static_cast<size_t>(next[i]++)] = {from, to - from};
    last[i] = to;
  });
  gap_ = gap;
}

}  // namespace cb
