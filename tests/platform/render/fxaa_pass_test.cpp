#include "platform/render/fxaa_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cb {
namespace {

constexpr int kSize = 32;

// Black on white: a line at a slope of 1 in 4, drawn without anti-aliasing (hard steps).
std::vector<uint8_t> staircase() {
  std::vector<uint8_t> px(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (y >= 8 + x / 4) {
        uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
        p[0] = p[1] = p[2] = 0;
      }
  return px;
}

TEST(FxaaPass, SoftensHardStepsAndLeavesFlatAreasExact) {
  const std::vector<uint8_t> src = staircase();
  std::vector<uint8_t> dst(src.size());
  FxaaPass fxaa;
  fxaa.apply(src.data(), kSize * 4, dst.data(), kSize * 4, kSize, kSize);
  int softened = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const size_t i = static_cast<size_t>((y * kSize + x) * 4);
      const int edge = 8 + x / 4;
      if (y < edge - 2 || y > edge + 1) {
        // Away from the line: untouched, alpha too.
        EXPECT_EQ(dst[i], src[i]) << x << "," << y;
        EXPECT_EQ(dst[i + 3], 255);
      } else if (dst[i] != 0 && dst[i] != 255) {
        ++softened;
      }
    }
  // Along the steps, the pixels take grey between black and white.
  EXPECT_GT(softened, kSize / 2);
}

TEST(FxaaPass, FlatAndTinyPicturesComeOutUnchanged) {
  for (const int size : {1, 2, 16}) {
    std::vector<uint8_t> src(static_cast<size_t>(size * size * 4));
    for (size_t i = 0; i < src.size(); ++i)
      src[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : 90 + (i % 4));
    // A row pitch wider than the pixels: the padding is neither read nor written.
    const int pitch = size * 4 + 8;
    std::vector<uint8_t> padded(static_cast<size_t>(pitch * size), 7);
    for (int y = 0; y < size; ++y)
      std::copy_n(&src[static_cast<size_t>(y * size * 4)], size * 4,
                  &padded[static_cast<size_t>(y * pitch)]);
    std::vector<uint8_t> dst(padded.size(), 1);
    FxaaPass fxaa;
    fxaa.apply(padded.data(), pitch, dst.data(), pitch, size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size * 4; ++x)
        EXPECT_EQ(dst[static_cast<size_t>(y * pitch + x)],
                  src[static_cast<size_t>(y * size * 4 + x)]);
      EXPECT_EQ(dst[static_cast<size_t>(y * pitch + size * 4)], 1);  // padding left alone
    }
  }
}

}  // namespace
}  // namespace cb
