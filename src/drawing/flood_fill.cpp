#include "drawing/flood_fill.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "drawing/byte_scan.h"
#include "drawing/gap_seal.h"
#include "platform/render/texture.h"

namespace cb {

// A neighbour row as the walk passes it: segments of fillable pixels open on an unmarked
// pixel and close, and are queued, on the next marked one.
struct FloodFill::Side {
  int offset;
  FloodFrom tag;
  bool closed = true;
  bool opened = false;  // a segment started during this run
  int start = 0;
};

// One queued run as it is walked: the maps, the pixels [a, stop) it floods on its row, the span
// it was queued with, the side it came from, and the two neighbour rows.
struct FloodFill::Walk {
  uint8_t* wk;
  uint8_t* mk;
  int size;
  int w;
  int runStart, runEnd;
  bool fromDown, fromUp;
  int a = 0, stop = 0, row = 0;
  Side above{0, FloodFrom::Down}, below{0, FloodFrom::Up};

  // Off the map counts as marked.
  bool marked(int i) const { return i < 0 || i >= size || wk[i] != 0; }
};

void FloodFill::setMask(const Walk& k, int i) {
  if (i < 0 || i >= k.size) return;
  k.mk[i] = 1;
  maskLow_ = std::min(maskLow_, i);
  maskHigh_ = std::max(maskHigh_, i);
}

void FloodFill::floodWholeRow(Walk& k, FloodBox& box) {
  const int a = k.a, stop = k.stop;
  std::memset(k.wk + a, 1, static_cast<size_t>(stop - a));
  std::memset(k.mk + a, 1, static_cast<size_t>(stop - a));
  maskLow_ = std::min(maskLow_, a - k.w);
  maskHigh_ = std::max(maskHigh_, stop - 1 + k.w);
  aboveFound_.clear();
  belowFound_.clear();
  // A run found from one side has its parent there, flooded, within its span.
  auto scan = [&](Side& side, bool everywhere, std::vector<Found>& found) {
    if (everywhere) {
      scanSide(side, k.wk, k.mk, a, stop, found);
    } else {
      scanSide(side, k.wk, k.mk, a, std::min(stop, k.runStart + 1), found);
      scanSide(side, k.wk, k.mk, std::max(a, k.runEnd + 1), stop, found);
    }
  };
  scan(k.above, k.fromDown, aboveFound_);
  scan(k.below, k.fromUp, belowFound_);
  if (k.above.opened) box.maxY = std::max(box.maxY, k.row);
  if (k.below.opened) box.minY = std::min(box.minY, k.row);
  // Above before below at the same pixel, as the walk visits them.
  size_t i = 0, j = 0;
  while (i < aboveFound_.size() || j < belowFound_.size()) {
    if (j == belowFound_.size() ||
        (i < aboveFound_.size() && aboveFound_[i].pixel <= belowFound_[j].pixel))
      queue_.push_back(aboveFound_[i++].line);
    else
      queue_.push_back(belowFound_[j++].line);
  }
}

void FloodFill::floodPixelByPixel(Walk& k, FloodBox& box) {
  const int w = k.w;
  auto visit = [&](Side& side, int px, int& extreme, bool higher) {
    const int n = px + side.offset;
    const bool nm = k.marked(n);
    if (side.closed && !nm) {
      side.start = n;
      extreme = higher ? std::max(extreme, px / w) : std::min(extreme, px / w);
    }
    if (nm) {
      if (!side.closed) queue_.push_back({side.start, n, side.tag});
      side.closed = true;
      setMask(k, n);
    } else {
      side.closed = false;
    }
  };
  for (int px = k.a; px < k.stop; ++px) {
    k.wk[px] = 1;
    setMask(k, px);
    const bool outsideSpan = px <= k.runStart || px > k.runEnd;
    if (k.fromDown || outsideSpan) visit(k.above, px, box.maxY, true);
    if (k.fromUp || outsideSpan) visit(k.below, px, box.minY, false);
  }
}

FloodBox FloodFill::flood(std::vector<uint8_t>& work, std::vector<uint8_t>& mask, int w,
                          int start) {
  uint8_t* const wk = work.data();
  uint8_t* const mk = mask.data();
  const int size = static_cast<int>(work.size());
  FloodBox box{start % w, start % w, start / w, start / w};
  maskLow_ = INT_MAX;
  maskHigh_ = -1;

  queue_.clear();
  queue_.push_back({start, start, FloodFrom::Init});
  for (size_t head = 0; head < queue_.size(); ++head) {
    const FloodLine line = queue_[head];
    Walk k{wk,
           mk,
           size,
           w,
           line.startPixel,
           line.endPixel,
           line.comeFrom == FloodFrom::Down,
           line.comeFrom == FloodFrom::Up};
    k.above = {w, FloodFrom::Down};
    k.below = {-w, FloodFrom::Up};

    int a = k.runStart;
    while (!k.marked(a))
      --a;
    ++a;
    box.minX = std::min(box.minX, a % w);
    if (a >= 3) setMask(k, a - 1);

    // Within the recorded span the walk goes on regardless of marks; past it, up to the
    // first marked pixel.
    const int from = std::max(a, k.runEnd);
    const int stop = from >= size ? std::max(a, size) : ByteScan::firstSet(wk, from, size);
    k.a = a;
    k.stop = stop;
    k.row = a / w;
    const bool oneRow = stop == a || (stop - 1) / w == k.row;
    // The whole walk on one row with both neighbour rows inside the map: the row is flooded
    // at once. Only the order of the queued runs must match the pixel-by-pixel walk.
    if (oneRow && a - w >= 0 && stop - 1 + w < size)
      floodWholeRow(k, box);
    else
      floodPixelByPixel(k, box);
    box.maxX = std::max(box.maxX, stop % w);
    if (stop < size - 2) setMask(k, stop);
    if (!k.above.closed) queue_.push_back({k.above.start, stop + w - 1, FloodFrom::Down});
    if (!k.below.closed) queue_.push_back({k.below.start, stop - w, FloodFrom::Up});
  }
  return box;
}

void FloodFill::scanSide(Side& side, const uint8_t* wk, uint8_t* mk, int from, int to,
                         std::vector<Found>& found) {
  // Walk pixels [from, to), seen as their neighbours [n, end); called with that stretch inside
  // the map, so no index check is needed.
  const int off = side.offset;
  const int end = to + off;
  int n = from + off;
  while (n < end) {
    if (side.closed) {
      const int q = ByteScan::firstClear(wk, n, end);
      std::memset(mk + n, 1, static_cast<size_t>(q - n));  // marked pixels join the rim
      if (q == end) return;
      side.start = q;
      side.closed = false;
      side.opened = true;
      n = q + 1;
    } else {
      const int q = ByteScan::firstSet(wk, n, end);
      if (q == end) return;
      found.push_back({q - off, {side.start, q, side.tag}});
      mk[q] = 1;
      side.closed = true;
      n = q + 1;
    }
  }
}

FloodBox FloodFill::fillRegion(const GapSeal& seal, std::vector<uint8_t>& work,
                               std::vector<uint8_t>& mask, int start) {
  maskLow_ = INT_MAX;
  maskHigh_ = -1;
  const int region = seal.regionOf(start);
  if (region < 0 || seal.mapSize() != work.size() || mask.size() != work.size()) return {};
  const auto runs = seal.runs(region);
  for (const GapSeal::Run& r : runs) {
    std::memset(work.data() + r.start, 1, static_cast<size_t>(r.length));
    std::memset(mask.data() + r.start, 1, static_cast<size_t>(r.length));
  }
  if (!runs.empty()) {
    maskLow_ = runs.front().start;
    maskHigh_ = runs.back().start + runs.back().length - 1;
  }
  return seal.box(region);
}

void FloodFill::clearMask(std::vector<uint8_t>& mask) const {
  const int high = std::min(maskHigh_, static_cast<int>(mask.size()) - 1);
  if (high < maskLow_) return;
  std::memset(mask.data() + maskLow_, 0, static_cast<size_t>(high - maskLow_) + 1);
}

namespace {
// The part of a box's row i that lies on the canvas: [from, to) in box columns, and the canvas
// index of box column 0; to == from when the row is off the canvas.
struct BoxRow {
  int from, to;
  long base;
};
BoxRow boxRow(int i, int canvasWidth, int canvasHeight, long size, int left, int bottom,
              int boxWidth) {
  const int from = std::clamp(-left, 0, boxWidth);
  const int row = bottom + i;
  if (row < 0 || row >= canvasHeight) return {from, from, 0};
  const long base = static_cast<long>(row) * canvasWidth + left;
  const long to = std::clamp(std::min(static_cast<long>(canvasWidth - left), size - base),
                             static_cast<long>(from), static_cast<long>(boxWidth));
  return {from, static_cast<int>(to), base};
}
// Texels [from, to) of a row: each mask byte becomes four bytes of 255 (opaque white) or of 0.
void expandRowPlain(const uint8_t* __restrict m, uint8_t* __restrict texel, ptrdiff_t from,
                    ptrdiff_t to) {
  for (ptrdiff_t j = from; j < to; ++j) {
    const uint32_t v = m[j] != 0 ? 0xffffffffu : 0u;
    std::memcpy(texel + 4 * j, &v, 4);
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CB_EXPAND_AVX2 1
// Eight texels per 32-byte store, the stores being what bounds this loop. The last block may
// overlap the one before; it writes the same values.
__attribute__((target("avx2"))) inline void expandBlockAvx2(const uint8_t* m, uint8_t* texel) {
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m));
  const __m256i v = _mm256_cmpgt_epi32(_mm256_cvtepu8_epi32(bytes), _mm256_setzero_si256());
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(texel), v);
}

__attribute__((target("avx2"))) void expandRowAvx2(const uint8_t* __restrict m,
                                                   uint8_t* __restrict texel, ptrdiff_t from,
                                                   ptrdiff_t to) {
  if (to - from < 8) {
    expandRowPlain(m, texel, from, to);
    return;
  }
  ptrdiff_t j = from;
  for (; j + 32 <= to; j += 32) {
    expandBlockAvx2(m + j, texel + 4 * j);
    expandBlockAvx2(m + j + 8, texel + 4 * (j + 8));
    expandBlockAvx2(m + j + 16, texel + 4 * (j + 16));
    expandBlockAvx2(m + j + 24, texel + 4 * (j + 24));
  }
  for (; j + 8 <= to; j += 8)
    expandBlockAvx2(m + j, texel + 4 * j);
  if (j < to) expandBlockAvx2(m + to - 8, texel + 4 * (to - 8));
}
#endif

void expandRow(const uint8_t* m, uint8_t* texel, ptrdiff_t from, ptrdiff_t to) {
#if defined(CB_EXPAND_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    expandRowAvx2(m, texel, from, to);
    return;
  }
#endif
  expandRowPlain(m, texel, from, to);
}
}  // namespace

namespace {
// The texels of the box into `out` (box width × height RGBA texels).
void expandBox(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight, int left,
               int bottom, int boxWidth, int boxHeight, uint8_t* out) {
  const uint8_t* const in = mask.data();
  const long size = static_cast<long>(mask.size());
  for (int i = 0; i < boxHeight; ++i) {
    uint8_t* __restrict texel = out + static_cast<size_t>(i) * static_cast<size_t>(boxWidth) * 4;
    const BoxRow r = boxRow(i, canvasWidth, canvasHeight, size, left, bottom, boxWidth);
    const uint8_t* __restrict m = in + r.base;
    expandRow(m, texel, r.from, r.to);
    // Texels off the canvas are transparent.
    if (r.from > 0) std::memset(texel, 0, static_cast<size_t>(r.from) * 4);
    if (r.to < boxWidth)
      std::memset(texel + 4 * static_cast<ptrdiff_t>(r.to), 0,
                  static_cast<size_t>(boxWidth - r.to) * 4);
  }
}
}  // namespace

void FloodFill::buildMask(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight,
                          int left, int bottom, int boxWidth, int boxHeight,
                          std::vector<Color32>& texels) {
  texels.resize(static_cast<size_t>(boxWidth) * static_cast<size_t>(boxHeight));
  expandBox(mask, canvasWidth, canvasHeight, left, bottom, boxWidth, boxHeight,
            reinterpret_cast<uint8_t*>(texels.data()));
}

void FloodFill::buildMask(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight,
                          int left, int bottom, Texture& texture) {
  const int w = texture.width(), h = texture.height();
  if (texture.format() != TextureFormat::RGBA32) {
    std::vector<Color32> texels;
    buildMask(mask, canvasWidth, canvasHeight, left, bottom, w, h, texels);
    texture.setPixels32(texels);
    return;
  }
  // Straight into the texture: no second buffer of the box's size to fill and copy.
  expandBox(mask, canvasWidth, canvasHeight, left, bottom, w, h, texture.mutableData().data());
}

void FloodFill::claimPixels(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight,
                            int left, int bottom, int boxWidth, int boxHeight, int32_t number,
                            std::vector<int32_t>& objectForPixel) {
  const long size = static_cast<long>(mask.size());
  for (int i = 0; i < boxHeight; ++i) {
    const BoxRow r = boxRow(i, canvasWidth, canvasHeight, size, left, bottom, boxWidth);
    const uint8_t* m = mask.data() + r.base;
    int32_t* o = objectForPixel.data() + r.base;
    // A region's mask is runs along the row; only those pixels are written.
    for (int j = r.from; j < r.to;) {
      const int on = ByteScan::firstSet(m, j, r.to);
      if (on == r.to) break;
      const int offAt = ByteScan::firstClear(m, on, r.to);
      std::fill(o + on, o + offAt, number);
      j = offAt;
    }
  }
}

}  // namespace cb
