// Finding the next set or clear byte of a map, eight bytes at a time: the flood's walks along a
// row and the seal's passes over the map spend most of their time here.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace cb {

struct ByteScan {
  // The word scans read the lowest address as the lowest byte.
  static_assert(std::endian::native == std::endian::little);

  // First index in [i, end) whose byte is non-zero, or end.
  static int firstSet(const uint8_t* p, int i, int end) {
    while (i + 8 <= end) {
      uint64_t v;
      std::memcpy(&v, p + i, 8);
      if (v != 0) return i + __builtin_ctzll(v) / 8;
      i += 8;
    }
    while (i < end && p[i] == 0)
      ++i;
    return i;
  }

  // First index in [i, end) whose byte is zero, or end.
  static int firstClear(const uint8_t* p, int i, int end) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    while (i + 8 <= end) {
      uint64_t v;
      std::memcpy(&v, p + i, 8);
      // The lowest flagged byte is exactly the first zero byte.
      const uint64_t z = (v - ones) & ~v & highs;
      if (z != 0) return i + __builtin_ctzll(z) / 8;
      i += 8;
    }
    while (i < end && p[i] != 0)
      ++i;
    return i;
  }
};

}  // namespace cb
