// The region fill's pixel work: the queue-driven scan-line flood over the boundary map, with
// the line pixels around the region (its rims) joining the mask, and the texels and object
// numbers of the flooded box.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace cb {

class GapSeal;
class Texture;

// Where a pending run was found: the tapped pixel's run, the row above its parent (index +
// width) or the row below it (index − width).
enum class FloodFrom : uint8_t { Init, Down, Up };

// A run of pixels waiting to be flooded.
struct FloodLine {
  int startPixel = 0;
  int endPixel = 0;
  FloodFrom comeFrom = FloodFrom::Init;
};

// Columns and rows the flood reached, as the tool tracks them.
struct FloodBox {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

class FloodFill {
 public:
  // Floods from `start` over `work` (non-zero: boundary, or flooded since the last reset),
  // marking each flooded pixel there and the region with its rims in `mask`. Both maps are
  // row-major, `width` wide. Outside the map counts as boundary.
  FloodBox flood(std::vector<uint8_t>& work, std::vector<uint8_t>& mask, int width, int start);

  // The flood with the seal's gaps closed: the seal's region under `start` (not a line pixel)
  // flooded in `work` and set with its rims in `mask`. The seal is of the map `work` started
  // from.
  FloodBox fillRegion(const GapSeal& seal, std::vector<uint8_t>& work, std::vector<uint8_t>& mask,
                      int start);

  // Clears what the last flood set in `mask`.
  void clearMask(std::vector<uint8_t>& mask) const;

  // The texels of the box of `boxWidth` × `boxHeight` canvas pixels from (left, bottom):
  // opaque white where `mask` is set, transparent elsewhere and off the canvas.
  static void buildMask(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight,
                        int left, int bottom, int boxWidth, int boxHeight,
                        std::vector<Color32>& texels);
  // The same into `texture`, its size being the box's.
  static void buildMask(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight,
                        int left, int bottom, Texture& texture);
  // Gives each masked canvas pixel of that box to object `number`.
  static void claimPixels(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight,
                          int left, int bottom, int boxWidth, int boxHeight, int32_t number,
                          std::vector<int32_t>& objectForPixel);

 private:
  struct Side;
  struct Walk;
  // A run found beside the walk, at the walk's pixel.
  struct Found {
    int pixel;
    FloodLine line;
  };
  static void scanSide(Side& side, const uint8_t* work, uint8_t* mask, int from, int to,
                       std::vector<Found>& found);
  // The two ways one queued run is walked: a row flooded at once with its neighbour rows
  // scanned a stretch at a time, or pixel by pixel where the row wraps or meets the map's edge.
  [[gnu::always_inline]] inline void floodWholeRow(Walk& walk, FloodBox& box);
  [[gnu::always_inline]] inline void floodPixelByPixel(Walk& walk, FloodBox& box);
  // Sets the pixel in the mask (when it is in the map) and widens the mask's known extent.
  [[gnu::always_inline]] inline void setMask(const Walk& walk, int i);

  // Reused from flood to flood, so a tap allocates nothing once they have grown.
  std::vector<FloodLine> queue_;
  std::vector<Found> aboveFound_, belowFound_;
  int maskLow_ = 0, maskHigh_ = -1;  // the indices the last flood may have set in the mask
};

}  // namespace cb
