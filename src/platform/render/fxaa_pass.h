// FXAA, the fast approximate anti-aliasing pass, over 8-bit RGBA pixels on the CPU: where the
// brightness steps sharply between neighbours it blends each pixel a little towards the
// neighbour across the edge, by how far the pixel sits from the end of the stair step. Flat
// areas (most of a colouring page) cost one brightness comparison a pixel and stay exact.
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
  std::vector<uint8_t> luma_;  // brightness of every pixel, `width` a row
  std::vector<uint8_t> edge_;  // of one row: 1 where the contrast calls for smoothing
};

}  // namespace cb
