// The pixel loops of the page scan: a captured canvas becomes the boundary map of the region
// fill (line pixels, then the canvas border).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace cb {

class BoundaryScan {
 public:
  // Every pixel that is not almost white on red is line: map[i] = (red of pixels[i] < 240).
  // Covers the entries both have.
  static void markLines(const std::vector<Color32>& pixels, std::vector<uint8_t>& map);
  // The bottom and the top row of a map `width` wide are boundary.
  static void markRows(std::vector<uint8_t>& map, int width);
  // So are the first and the last column.
  static void markColumns(std::vector<uint8_t>& map, int width);
};

}  // namespace cb
