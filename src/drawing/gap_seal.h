// The regions of a boundary map as a flood sees them when every gap in its lines up to a size
// is closed. Worked out once per map and size, so a tap only looks its region up.
//
// A pixel closer to a line than half the gap size (Euclidean, rounded up) closes: the flood
// cannot pass it. The pixels that stay open fall into regions of their own, and every closed
// pixel that is not line goes back to the region it is nearest to, through pixels that are not
// line; so a region still reaches up to its lines, and a gap is shared by the regions on its two
// sides. Closed pixels that no region reaches (a region narrower than the gap everywhere) are a
// region of their own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drawing/flood_fill.h"

namespace cb {

class GapSeal {
 public:
  // A stretch of consecutive canvas indices.
  struct Run {
    int32_t start = 0;
    int32_t length = 0;
  };

  // The sizes a user can choose; 0 is off.
  static constexpr int kSizes[] = {0, 2, 4, 8};
  static bool isSize(int gap);
  // How close to a line a pixel closes, for a gap size.
  static int reach(int gap) { return (gap + 1) / 2; }

  // Splits `map` (non-zero: line), `width` wide, with gaps up to `gap` pixels closed. Outside the
  // map counts as line. A map that is not whole rows, or a size that is not a choice, builds
  // nothing.
  void build(const std::vector<uint8_t>& map, int width, int gap);
  void clear();

  // The size it was built for; 0 when nothing is built.
  int gap() const { return gap_; }
  // The number of pixels of the map it was built from.
  size_t mapSize() const { return region_.size(); }

  int regionCount() const { return static_cast<int>(boxes_.size()); }
  // The region of a pixel; -1 for a line pixel or an index off the map.
  int regionOf(int pixel) const;
  // The region's pixels and the line pixels beside them (left, right, above, below): the mask
  // a tap on it gives, in index order.
  std::span<const Run> runs(int region) const;
  // The region's columns and rows, as the flood reports them: maxX one past the last column.
  FloodBox box(int region) const { return boxes_[static_cast<size_t>(region)]; }

 private:
  // The boxes and masks of `regions` regions, from region_ of a map w × h.
  void buildMasks(int32_t regions, int w, int h);

  int gap_ = 0;
  std::vector<int32_t> region_;  // per pixel: the region, or -1 on a line
  std::vector<FloodBox> boxes_;
  std::vector<Run> runs_;
  std::vector<int32_t> runOffset_;  // region r's runs are [runOffset_[r], runOffset_[r + 1])
};

}  // namespace cb
