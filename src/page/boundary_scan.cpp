#include "page/boundary_scan.h"

#include <algorithm>
#include <cstddef>

namespace cb {

void BoundaryScan::markLines(const std::vector<Color32>& pixels, std::vector<uint8_t>& map) {
  const size_t n = std::min(pixels.size(), map.size());
  // Through plain pointers: the compiler then knows the map is not the pixels and
  // vectorises the loop.
  static_assert(sizeof(Color32) == 4 && offsetof(Color32, r) == 0);
  const uint8_t* __restrict in = reinterpret_cast<const uint8_t*>(pixels.data());
  uint8_t* __restrict out = map.data();
  for (size_t i = 0; i < n; ++i)
    out[i] = in[4 * i] < 240 ? 1 : 0;
}

void BoundaryScan::markRows(std::vector<uint8_t>& map, int w) {
  const int total = static_cast<int>(map.size());
  for (int i = 0; i < w && i < total; ++i) {
    map[static_cast<size_t>(i)] = 1;
    const int lastRow = total - w + i;
    if (lastRow >= 0) map[static_cast<size_t>(lastRow)] = 1;
  }
}

void BoundaryScan::markColumns(std::vector<uint8_t>& map, int w) {
  const int total = static_cast<int>(map.size());
  for (int p = 0; p < total && w > 0; p += w) {
    map[static_cast<size_t>(p)] = 1;
    // An incomplete last row is clamped: with 10 entries and width 4 the row at 8 ends at 9.
    map[static_cast<size_t>(std::min(p + w - 1, total - 1))] = 1;
  }
}

}  // namespace cb
