#include "platform/render/fxaa_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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

}  // namespace

void FxaaPass::apply(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width,
                     int height) {
  if (width <= 0 || height <= 0) return;
  const auto w = static_cast<size_t>(width);
  for (int y = 0; y < height; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch),
                src + static_cast<size_t>(y) * static_cast<size_t>(srcPitch), w * 4);
  if (width < 3 || height < 3) return;

  luma_.resize(w * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(srcPitch);
    uint8_t* l = luma_.data() + static_cast<size_t>(y) * w;
    for (size_t x = 0; x < w; ++x)
      l[x] = lumaOf(row + x * 4);
  }
  const uint8_t* L = luma_.data();
  auto at = [&](int x, int y) -> int {
    return L[static_cast<size_t>(y) * w + static_cast<size_t>(x)];
  };

  edge_.resize(w);
  for (int y = 1; y < height - 1; ++y) {
    const uint8_t* up = L + static_cast<size_t>(y - 1) * w;
    const uint8_t* mid = L + static_cast<size_t>(y) * w;
    const uint8_t* down = L + static_cast<size_t>(y + 1) * w;
    // The contrast test for the whole row first, in a loop the compiler vectorises; the
    // few pixels that pass get the full treatment.
    uint8_t* edge = edge_.data();
    for (size_t x = 1; x + 1 < w; ++x) {
      const uint8_t hi =
          std::max(std::max(std::max(mid[x], up[x]), std::max(down[x], mid[x - 1])), mid[x + 1]);
      const uint8_t lo =
          std::min(std::min(std::min(mid[x], up[x]), std::min(down[x], mid[x - 1])), mid[x + 1]);
      const auto range = static_cast<uint8_t>(hi - lo);
      edge[x] =
          static_cast<uint8_t>(range >= kEdgeThresholdMin && range >= (hi >> kEdgeThresholdShift));
    }
    for (int x = 1; x < width - 1; ++x) {
      if (edge[x] == 0) {
        // Eight flat pixels at a time.
        uint64_t eight = 0;
        while (x + 8 < width - 1 && (std::memcpy(&eight, edge + x, 8), eight == 0))
          x += 8;
        if (edge[x] == 0) continue;
      }
      const int lM = mid[x], lN = up[x], lS = down[x], lW = mid[x - 1], lE = mid[x + 1];
      const int maxL = std::max({lM, lN, lS, lW, lE});
      const int minL = std::min({lM, lN, lS, lW, lE});
      const int range = maxL - minL;

      const int lNW = up[x - 1], lNE = up[x + 1], lSW = down[x - 1], lSE = down[x + 1];
      const int edgeHorizontal = std::abs(lNW + lSW - 2 * lW) + 2 * std::abs(lN + lS - 2 * lM) +
                                 std::abs(lNE + lSE - 2 * lE);
      const int edgeVertical = std::abs(lNW + lNE - 2 * lN) + 2 * std::abs(lW + lE - 2 * lM) +
                               std::abs(lSW + lSE - 2 * lS);
      // A horizontal edge: the brightness changes from row to row; it runs along x.
      const bool horizontal = edgeHorizontal >= edgeVertical;
      const int luma1 = horizontal ? lN : lW, luma2 = horizontal ? lS : lE;
      const int grad1 = luma1 - lM, grad2 = luma2 - lM;
      const bool firstSteeper = std::abs(grad1) >= std::abs(grad2);
      // Across the edge: the neighbour on the steeper side.
      const int side = firstSteeper ? -1 : 1;
      const float localAverage = 0.5f * static_cast<float>((firstSteeper ? luma1 : luma2) + lM);
      const float gradientScaled =
          0.25f * static_cast<float>(std::max(std::abs(grad1), std::abs(grad2)));

      // Walks along the edge between this row (column) and the one across it, both ways, until
      // the brightness there leaves the edge's.
      auto sampleAlong = [&](int offset) -> float {
        const int ax = horizontal ? x + offset : x, ay = horizontal ? y : y + offset;
        const int bx = horizontal ? ax : ax + side, by = horizontal ? ay + side : ay;
        return 0.5f * static_cast<float>(at(ax, ay) + at(bx, by)) - localAverage;
      };
      const int limit = horizontal ? width : height;
      const int pos = horizontal ? x : y;
      auto search = [&](int dir, float& endDelta) -> int {
        int offset = 0;
        endDelta = 0;
        for (const int step : kSearchSteps) {
          const int next = offset + dir * step;
          if (pos + next < 0 || pos + next >= limit) break;
          offset = next;
          endDelta = sampleAlong(offset);
          if (std::abs(endDelta) >= gradientScaled) break;
        }
        return std::abs(offset);
      };
      float endNeg = 0, endPos = 0;
      const int distNeg = search(-1, endNeg);
      const int distPos = search(1, endPos);
      const bool nearNeg = distNeg < distPos;
      const float nearest = static_cast<float>(std::min(distNeg, distPos));
      const float thickness = static_cast<float>(distNeg + distPos);
      float offset = 0;
      // Blend only on the side of the step where this pixel's brightness says it belongs.
      const bool centreSmaller = static_cast<float>(lM) < localAverage;
      if (thickness > 0 && ((nearNeg ? endNeg : endPos) < 0) != centreSmaller)
        offset = 0.5f - nearest / thickness;

      const float average =
          static_cast<float>(2 * (lN + lS + lW + lE) + lNW + lNE + lSW + lSE) / 12.0f;
      const float s1 = std::clamp(
          std::abs(average - static_cast<float>(lM)) / static_cast<float>(range), 0.0f, 1.0f);
      const float s2 = (-2.0f * s1 + 3.0f) * s1 * s1;
      offset = std::max(offset, s2 * s2 * kSubpixelQuality);
      if (offset <= 0) continue;

      const int nx = horizontal ? x : x + side, ny = horizontal ? y + side : y;
      const uint8_t* a =
          src + static_cast<size_t>(y) * static_cast<size_t>(srcPitch) + static_cast<size_t>(x) * 4;
      const uint8_t* b = src + static_cast<size_t>(ny) * static_cast<size_t>(srcPitch) +
                         static_cast<size_t>(nx) * 4;
      uint8_t* out =
          dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch) + static_cast<size_t>(x) * 4;
      for (int c = 0; c < 4; ++c)
        out[c] = static_cast<uint8_t>(
            std::lround(static_cast<float>(a[c]) + (static_cast<float>(b[c]) - a[c]) * offset));
    }
  }
}

}  // namespace cb
