#include "platform/render/fxaa_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

namespace cb {
namespace {

// Contrast below which a pixel is left alone: an eighth of the brightest neighbour, and never
// less than 1/16 of full scale (dark noise is not an edge).
constexpr int kEdgeThresholdShift = 3;
constexpr int kEdgeThresholdMin = 16;
// How strongly lone pixels and thin lines are softened (the sub-pixel part of FXAA).
constexpr float kSubpixelQuality = 0.75f;
// The steps of the search for the ends of an edge, in pixels; the last ones skip ahead.
constexpr int kSearchSteps[] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 8};

inline uint8_t lumaOf(const uint8_t* p) {
  // Rec. 601 weights in eighths of 256: green dominates, as the eye sees it.
  return static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
}

// Rows go to up to four threads in bands (a frame's pass is a few milliseconds a band); small
// pictures stay on the calling thread.
constexpr int kRowsPerBand = 256;
int bandCount(int height) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(std::min(height / kRowsPerBand, cores), 1, 4);
}

// Runs f(0) .. f(bands − 1), band 0 here and the others on threads of their own; a band
// whose thread cannot be made runs here too.
template <class F>
void inBands(int bands, const F& f) {
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<size_t>(bands));
  for (int b = 1; b < bands; ++b) {
    try {
      helpers.emplace_back([&f, b] { f(b); });
    } catch (const std::system_error&) {
      f(b);
    }
  }
  f(0);
  for (std::thread& t : helpers)
    t.join();
}

}  // namespace

void FxaaPass::apply(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width,
                     int height) {
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<size_t>(width);
  const int bands = bandCount(height);
  auto rowsOf = [&](int band, int& y0, int& y1) {
    y0 = height * band / bands;
    y1 = height * (band + 1) / bands;
  };
  luma_.resize(w * static_cast<size_t>(height));
  inBands(bands, [&](int band) {
    int y0 = 0, y1 = 0;
    rowsOf(band, y0, y1);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(srcPitch);
      std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch), row, w * 4);
      uint8_t* l = luma_.data() + static_cast<size_t>(y) * w;
      for (size_t x = 0; x < w; ++x)
        l[x] = lumaOf(row + x * 4);
    }
  });
  if (width < 3 || height < 3) return;
  edge_.assign(w * static_cast<size_t>(bands), 0);
  inBands(bands, [&](int band) {
    int y0 = 0, y1 = 0;
    rowsOf(band, y0, y1);
    smoothRows(src, srcPitch, dst, dstPitch, width, height, std::max(y0, 1),
               std::min(y1, height - 1), edge_.data() + static_cast<size_t>(band) * w);
  });
}

namespace {

// The three luma rows around a pixel, and the frame it reads from and writes to.
struct FxaaRows {
  const uint8_t* up;
  const uint8_t* mid;
  const uint8_t* down;
  const uint8_t* src;
  int srcPitch;
  uint8_t* dst;
  int dstPitch;
  int width, height;
  size_t w;
};

// The contrast test for a whole row, in a loop the compiler vectorises: 1 where a pixel is on
// an edge.
[[gnu::always_inline]] inline void markEdges(const FxaaRows& r, uint8_t* edge) {
  const uint8_t* up = r.up;
  const uint8_t* mid = r.mid;
  const uint8_t* down = r.down;
  for (size_t x = 1; x + 1 < r.w; ++x) {
    const uint8_t hi =
        std::max(std::max(std::max(mid[x], up[x]), std::max(down[x], mid[x - 1])), mid[x + 1]);
    const uint8_t lo =
        std::min(std::min(std::min(mid[x], up[x]), std::min(down[x], mid[x - 1])), mid[x + 1]);
    const auto range = static_cast<uint8_t>(hi - lo);
    edge[x] =
        static_cast<uint8_t>(range >= kEdgeThresholdMin && range >= (hi >> kEdgeThresholdShift));
  }
}

// The full treatment of one edge pixel: the edge's direction, the walk along it both ways, and
// the blend with the neighbour across it.
[[gnu::always_inline]] inline void smoothPixel(const FxaaRows& r, int x, int y) {
  const uint8_t* up = r.up;
  const uint8_t* mid = r.mid;
  const uint8_t* down = r.down;
  const size_t w = r.w;
  const int width = r.width, height = r.height;
  const uint8_t* src = r.src;
  uint8_t* dst = r.dst;
  const int srcPitch = r.srcPitch, dstPitch = r.dstPitch;
  const int lM = mid[x], lN = up[x], lS = down[x], lW = mid[x - 1], lE = mid[x + 1];
  const int maxL = std::max({lM, lN, lS, lW, lE});
  const int minL = std::min({lM, lN, lS, lW, lE});
  const int range = maxL - minL;

  const int lNW = up[x - 1], lNE = up[x + 1], lSW = down[x - 1], lSE = down[x + 1];
  const int edgeHorizontal =
      std::abs(lNW + lSW - 2 * lW) + 2 * std::abs(lN + lS - 2 * lM) + std::abs(lNE + lSE - 2 * lE);
  const int edgeVertical =
      std::abs(lNW + lNE - 2 * lN) + 2 * std::abs(lW + lE - 2 * lM) + std::abs(lSW + lSE - 2 * lS);
  // A horizontal edge: the brightness changes from row to row; it runs along x.
  const bool horizontal = edgeHorizontal >= edgeVertical;
  const int luma1 = horizontal ? lN : lW, luma2 = horizontal ? lS : lE;
  const int grad1 = luma1 - lM, grad2 = luma2 - lM;
  const bool firstSteeper = std::abs(grad1) >= std::abs(grad2);
  // Across the edge: the neighbour on the steeper side.
  const int side = firstSteeper ? -1 : 1;
  // In doubled units, to stay in integers: the local average across the edge, and the sums
  // of the pairs along it.
  const int average2 = (firstSteeper ? luma1 : luma2) + lM;
  const int gradient = std::max(std::abs(grad1), std::abs(grad2));

  // Walks along the edge, between this row (column) and the one across it, both ways, until
  // the brightness there leaves the edge's by a quarter of its step.
  const uint8_t* here = mid + x;
  const ptrdiff_t along = horizontal ? 1 : static_cast<ptrdiff_t>(w);
  const ptrdiff_t across = horizontal ? side * static_cast<ptrdiff_t>(w) : side;
  const int limit = horizontal ? width : height;
  const int pos = horizontal ? x : y;
  auto search = [&](int dir, int& endDelta) -> int {
    int offset = 0;
    endDelta = 0;
    for (const int step : kSearchSteps) {
      const int next = offset + dir * step;
      if (pos + next < 0 || pos + next >= limit) break;
      offset = next;
      const uint8_t* p = here + offset * along;
      endDelta = p[0] + p[across] - average2;
      if (2 * std::abs(endDelta) >= gradient) break;
    }
    return std::abs(offset);
  };
  int endNeg = 0, endPos = 0;
  const int distNeg = search(-1, endNeg);
  const int distPos = search(1, endPos);
  const bool nearNeg = distNeg < distPos;
  const float nearest = static_cast<float>(std::min(distNeg, distPos));
  const float thickness = static_cast<float>(distNeg + distPos);
  float offset = 0;
  // Blend only on the side of the step where this pixel's brightness says it belongs.
  const bool centreSmaller = 2 * lM < average2;
  if (thickness > 0 && ((nearNeg ? endNeg : endPos) < 0) != centreSmaller)
    offset = 0.5f - nearest / thickness;

  const float average = static_cast<float>(2 * (lN + lS + lW + lE) + lNW + lNE + lSW + lSE) / 12.0f;
  const float s1 = std::clamp(
      std::abs(average - static_cast<float>(lM)) / static_cast<float>(range), 0.0f, 1.0f);
  const float s2 = (-2.0f * s1 + 3.0f) * s1 * s1;
  offset = std::max(offset, s2 * s2 * kSubpixelQuality);
  if (offset <= 0) return;

  const int nx = horizontal ? x : x + side, ny = horizontal ? y + side : y;
  const uint8_t* a =
      src + static_cast<size_t>(y) * static_cast<size_t>(srcPitch) + static_cast<size_t>(x) * 4;
  const uint8_t* b =
      src + static_cast<size_t>(ny) * static_cast<size_t>(srcPitch) + static_cast<size_t>(nx) * 4;
  uint8_t* out =
      dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch) + static_cast<size_t>(x) * 4;
  for (int c = 0; c < 4; ++c)
    out[c] = static_cast<uint8_t>(
        std::floor(static_cast<float>(a[c]) + static_cast<float>(b[c] - a[c]) * offset + 0.5f));
}

}  // namespace

void FxaaPass::smoothRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width,
                          int height, int y0, int y1, uint8_t* edge) const {
  const auto w = static_cast<size_t>(width);
  const uint8_t* L = luma_.data();
  for (int y = y0; y < y1; ++y) {
    const FxaaRows r{L + static_cast<size_t>(y - 1) * w,
                     L + static_cast<size_t>(y) * w,
                     L + static_cast<size_t>(y + 1) * w,
                     src,
                     srcPitch,
                     dst,
                     dstPitch,
                     width,
                     height,
                     w};
    // The contrast test for the whole row first; the few pixels that pass get the full
    // treatment.
    markEdges(r, edge);
    for (int x = 1; x < width - 1; ++x) {
      if (edge[x] == 0) {
        // Eight flat pixels at a time.
        uint64_t eight = 0;
        while (x + 8 < width - 1 && (std::memcpy(&eight, edge + x, 8), eight == 0))
          x += 8;
        if (edge[x] == 0) continue;
      }
      smoothPixel(r, x, y);
    }
  }
}

}  // namespace cb
