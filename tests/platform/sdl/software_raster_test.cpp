#include "platform/sdl/software_raster.h"

#include <gtest/gtest.h>

#include <vector>

namespace cb {
namespace {

struct Canvas {
  explicit Canvas(int w, int h) : pixels(static_cast<size_t>(w * h * 4), 255) {
    target = {pixels.data(), w, h, w * 4};
  }
  Color32 at(int x, int y) const {
    const uint8_t* p = &pixels[static_cast<size_t>((y * target.width + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
  }
  std::vector<uint8_t> pixels;
  RasterTarget target;
};

// A quad as two triangles sharing a diagonal, corners given top-left first (y down).
DrawBatch quad(Color32 color) {
  DrawBatch b;
  b.vertices = {{{0, 0}, {0, 1}, color},
                {{0, 0}, {1, 1}, color},
                {{0, 0}, {1, 0}, color},
                {{0, 0}, {0, 0}, color}};
  b.indices = {0, 1, 2, 0, 2, 3};
  return b;
}

TEST(SoftwareRaster, AQuadCoversItsPixelsOnceAndItsDiagonalHasNoSeam) {
  const Color32 white{255, 255, 255, 255};
  const RasterTexture tex{&white, 1, 1};
  struct Case {
    std::vector<Vec2> corners;  // top-left, top-right, bottom-right, bottom-left
    int x0, y0, x1, y1;         // pixels covered (inclusive)
  };
  const Case cases[] = {
      {{{2, 3}, {7, 3}, {7, 9}, {2, 9}}, 2, 3, 6, 8},         // upright
      {{{2, 3}, {12, 5}, {11, 10}, {1, 8}}, -1, -1, -1, -1},  // turned: no seam only
  };
  for (const Case& c : cases) {
    Canvas canvas(16, 16);
    // Half-transparent red: a pixel drawn twice would be darker than its neighbours.
    rasterizeTriangles(canvas.target, c.corners, quad({255, 0, 0, 128}), tex);
    int painted = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const Color32 p = canvas.at(x, y);
        if (p == Color32{255, 255, 255, 255}) continue;
        ++painted;
        EXPECT_EQ(p, (Color32{255, 127, 127, 255})) << x << "," << y;
        if (c.x0 >= 0) {
          EXPECT_TRUE(x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1) << x << "," << y;
        }
      }
    if (c.x0 >= 0) {
      EXPECT_EQ(painted, (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1));
    } else {
      EXPECT_GT(painted, 30);
    }
  }
}

TEST(SoftwareRaster, SamplesTheTextureBottomRowFirstAndModulatesByTheVertexColour) {
  // 1 × 2 texture: bottom texel green, top texel blue.
  const Color32 texels[2] = {{0, 255, 0, 255}, {0, 0, 255, 255}};
  const RasterTexture tex{texels, 1, 2};
  Canvas canvas(4, 4);
  rasterizeTriangles(canvas.target, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, quad({255, 255, 255, 255}),
                     tex);
  EXPECT_EQ(canvas.at(1, 0), (Color32{0, 0, 255, 255}));  // the top of the screen: v = 1
  EXPECT_EQ(canvas.at(1, 3), (Color32{0, 255, 0, 255}));
  Canvas dim(4, 4);
  rasterizeTriangles(dim.target, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, quad({255, 128, 255, 255}), tex);
  EXPECT_EQ(dim.at(1, 3), (Color32{0, 128, 0, 255}));
}

}  // namespace
}  // namespace cb
