/*
 * Checks how a reported density becomes the one used for measuring, and how a screen's inches and
 * size class follow from it.
 */
#include "shell/device_info.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace cb {
namespace {

TEST(DeviceInfo, DensityIsHalfThePlatformsWithinRangeElse160) {
  struct Case {
    float reported, dpi;
  } cases[] = {
      {0, 160},                                                      // unknown
      {49, 160},                                                     // half below 25
      {50, 25},  {320, 160}, {480, 240}, {2000, 1000}, {2002, 160},  // half above 1000
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceInfo::DpiFor(c.reported), c.dpi) << c.reported;
}

TEST(DeviceInfo, ScreenOfUnknownDensityIsMeasuredAt160) {
  World w;
  w.screen() = {1080, 1920, 0};
  DeviceInfo& d = DeviceInfo::Instance();
  EXPECT_EQ(d.DPI(), 160);
  // GetDPI still gives the reported 0; only DPI() falls back to 160.
  EXPECT_EQ(DeviceInfo::GetDPI(), 0);
  // 1080 / 160 = 6.75 and 1920 / 160 = 12 inches; the diagonal is √(6.75² + 12²) ≈ 13.77.
  EXPECT_FLOAT_EQ(d.Width(), 6.75f);
  EXPECT_FLOAT_EQ(d.Height(), 12);
  EXPECT_NEAR(d.Diagonal(), 13.77f, 0.01f);
  EXPECT_EQ(d.Size(), DeviceInfo::ScreenSize::LARGE);
  EXPECT_EQ(DeviceInfo::SizeFor(1024), DeviceInfo::ScreenSize::SMALL);
  EXPECT_EQ(DeviceInfo::SizeFor(1025), DeviceInfo::ScreenSize::MEDIUM);
  EXPECT_EQ(DeviceInfo::SizeFor(1899), DeviceInfo::ScreenSize::MEDIUM);
  // Set when first used: a later change of screen keeps the density.
  w.screen().dpi = 640;
  // Read afresh, 640 would give 320, which is half of it and within range.
  EXPECT_EQ(DeviceInfo::Instance().DPI(), 160);
}

}  // namespace
}  // namespace cb
