// Costs of turning a picture into a page: telling line art from a photo, and drawing a photo's
// outlines at the slider's detail, on a photo-like picture of the size a 1080 × 1920 canvas
// takes (1080 × 810).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "page/line_art_converter.h"

namespace cb {
namespace {

// Gradients, grain and a few shaded shapes.
Texture photoLike(int w, int h) {
  Texture t(w, h, TextureFormat::RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t seed = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
      seed = seed * 1103515245u + 12345u;
      const int grain = static_cast<int>((seed >> 16) % 13) - 6;
      int r = 200 - 40 * y / h, g = 215 - 20 * y / h, b = 240 - 90 * y / h;
      for (int k = 0; k < 6; ++k) {
        const int cx = (k * 337) % w, cy = (k * 211 + 150) % h, radius = 60 + 25 * k;
        const double d = std::hypot(x - cx, y - cy);
        if (d < radius) {
          r = 60 + 30 * k;
          g = 200 - 25 * k - static_cast<int>(d / 4);
          b = 40 + 20 * k;
        }
      }
      const auto c = [&](int v) { return static_cast<uint8_t>(std::clamp(v + grain, 0, 255)); };
      t.setPixel32(x, y, {c(r), c(g), c(b), 255});
    }
  return t;
}

const Texture& picture() {
  static const Texture t = photoLike(1080, 810);
  return t;
}

void BM_Classify(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(LineArtConverter::Classify(picture()));
}
BENCHMARK(BM_Classify)->Unit(benchmark::kMillisecond);

// One redraw of the preview as the slider moves, at its detail in tenths.
void BM_FromPhoto(benchmark::State& state) {
  const float detail = static_cast<float>(state.range(0)) / 10;
  for (auto _ : state)
    benchmark::DoNotOptimize(LineArtConverter::FromPhoto(picture(), detail));
}
BENCHMARK(BM_FromPhoto)->Arg(0)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

BENCHMARK_MAIN();
