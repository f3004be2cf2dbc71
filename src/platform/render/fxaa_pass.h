// FXAA, the fast approximate anti-aliasing pass, over 8-bit RGBA pixels on the CPU: where the
// brightness steps sharply between neighbours it blends each pixel a little towards the
// neighbour across the edge, by how far the pixel sits from the end of the stair step. Flat
// areas (most of a colouring page) cost one brightness comparison a pixel and stay exact.
// Large pictures are done in bands of rows on a few threads, joined before apply() returns.
#pragma once

#include <cstdint>
#include <vector>

namespace cb {

class FxaaPass {
 public:
  // Reads `src` and writes the smoothed picture into `dst` (not the same memory); both are
  // `height` rows of `width` RGBA pixels, their rows `srcPitch` and `dstPitch` bytes apart.
  // The outermost pixels are copied.
  void apply(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width, int height);

 private:
  // Rows [y0, y1) of the picture, none of them the outermost; `edge` is one row of scratch.
  void smoothRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width,
                  int height, int y0, int y1, uint8_t* edge) const;

  std::vector<uint8_t> luma_;  // brightness of every pixel, `width` a row
  std::vector<uint8_t> edge_;  // a row per band: 1 where the contrast calls for smoothing
};

}  // namespace cb
