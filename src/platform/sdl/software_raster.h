// A triangle rasteriser for the headless screen. SDL's software renderer tests every pixel of
// a triangle's bounding box, which for the thin slivers of a brush stroke is most of the
// work; this one walks each row's covered span only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render.h"

namespace cb {

struct RasterTarget {
  uint8_t* pixels = nullptr;  // 8-bit R, G, B, A; rows top-down
  int width = 0, height = 0, pitch = 0;
};

struct RasterTexture {
  const Color32* texels = nullptr;  // bottom row first, as textures are kept
  int width = 0, height = 0;
};

// Draws the batch's triangles: `positions` are target pixels (y down) for the batch's
// vertices; texels are sampled nearest at the pixel centre, modulated by the interpolated
// vertex colour and blended "over" as SDL's blend mode does. Shared edges are drawn once (top-left
// rule), so a strip of triangles has no seams.
void rasterizeTriangles(RasterTarget& target, const std::vector<Vec2>& positions,
                        const DrawBatch& batch, const RasterTexture& texture);

}  // namespace cb
