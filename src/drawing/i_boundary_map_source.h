// The map region fill floods: one entry per canvas pixel, non-zero on a line or the border.
// The page loader makes it.
#pragma once

#include <cstdint>
#include <vector>

namespace cb {

class IBoundaryMapSource {
 public:
  virtual ~IBoundaryMapSource() = default;
  // Nothing before a page was scanned.
  virtual const std::vector<uint8_t>* BoundaryMap() const = 0;
};

}  // namespace cb
