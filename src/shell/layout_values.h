// The values the screen layout gives the controllers, in one place.
#pragma once

#include <array>

#include "platform/core/math.h"

namespace cb::layout {

// Canvas band: percentage of the height above the banner kept free below the canvas.
inline constexpr float kBottomPercentageFree = 16;
// The screen the layout is designed on; every new drawing is its canvas band (1080 x 1613), so
// a drawing is as sharp whatever window it was started in.
inline constexpr int kReferenceScreenWidth = 1080;
inline constexpr int kReferenceScreenHeight = 1920;

// Brush and eraser strokes.
inline constexpr int kNumberOfSegmentsBetweenPoints = 4;
inline constexpr int kNumberOfSegmentsBetweenPointsOnOptimizedCorner = 2;
inline constexpr float kMaxWeldDistanceAsFactorOfLineThickness = 2.0f;
inline constexpr float kMinLineSegmentLengthAsFactorOfThickness = 0.25f;
inline constexpr int kMinOptimizationAngle = 45;
inline constexpr int kMaxOptimizationAngle = 120;

// The colours the desktop's C key steps through on a screen without the colour strip.
inline constexpr std::array<Color, 10> kShortcutPalette = {{
    {0.0f, 0.0f, 1.0f, 1},
    {0.91f, 0.19f, 0.19f, 1},
    {1.0f, 0.6f, 0.0f, 1},
    {1.0f, 0.86f, 0.1f, 1},
    {0.2f, 0.72f, 0.25f, 1},
    {0.12f, 0.65f, 0.9f, 1},
    {0.55f, 0.3f, 0.8f, 1},
    {0.96f, 0.45f, 0.7f, 1},
    {0.45f, 0.3f, 0.18f, 1},
    {0.1f, 0.1f, 0.1f, 1},
}};

}  // namespace cb::layout
