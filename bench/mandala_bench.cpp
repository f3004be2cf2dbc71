// Costs of the mandala creator's freehand pencil on the colouring scene at 1080 × 1920: one
// move of a stroke with 16 copies next to the same move with one, and a whole frame with 200
// finished 16-fold strokes on the canvas.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_canvas.h"
#include "mandala/freehand_mandala_drawer.h"
#include "mandala/mandala_creator.h"
#include "platform/core/clock.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

struct Creator : BenchCanvas {
  explicit Creator(int segments) {
    WindowManager::instance()->SwitchToPage(WindowManager::ScreenType::MandalCreator);
    steps(10);
    creator = MandalaCreator::Instance();
    pencil = world.findObjectOfType<FreehandMandalaDrawer>(true);
    creator->NumberOfSegments(segments);
    creator->activeCreatorDrawingTool = pencil;
    creator->OnChangeNumberOfSegements(segments);
    centre = Vec3{540, 1100, 0};
  }
  // A point of a wavy ring about the centre, `i` steps along it.
  Vec3 along(int i) const {
    const float a = static_cast<float>(i) * 0.05f;
    const float r = 250 + 60 * std::sin(static_cast<float>(i) * 0.4f);
    return centre + Vec3{r * std::cos(a), r * std::sin(a), 0};
  }
  void frame() {
    world.input().beginFrame();
    world.stepFixed();
    device->renderFrame(world);
    device->present();
  }

  MandalaCreator* creator = nullptr;
  FreehandMandalaDrawer* pencil = nullptr;
  Vec3 centre;
};

// Arg: the number of copies. A stroke is begun anew every 100 moves, outside the timing.
void BM_FreehandMove(benchmark::State& state) {
  Creator c(static_cast<int>(state.range(0)));
  int i = 0;
  c.pencil->DrawBegin(c.along(0), 0);
  for (auto _ : state) {
    c.pencil->DrawMove(c.along(++i));
    if (i % 100 == 0) {
      state.PauseTiming();
      c.pencil->DrawEnd();
      c.pencil->DrawBegin(c.along(i), 0);
      state.ResumeTiming();
    }
  }
  c.pencil->DrawEnd();
}
BENCHMARK(BM_FreehandMove)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// A frame of the creator with 200 finished strokes of 30 moves each, 16 copies of every one, at
// rest; the first frame that draws them all is reported beside it.
void BM_FrameWith200Strokes(benchmark::State& state) {
  Creator c(16);
  for (int s = 0; s < 200; ++s) {
    c.pencil->DrawBegin(c.along(s * 7), 0);
    for (int m = 1; m <= 30; ++m)
      c.pencil->DrawMove(c.along(s * 7 + m) + Vec3{0, static_cast<float>(s % 9) * 4, 0});
    c.pencil->DrawEnd();
  }
  c.steps(2);
  // The first frame draws every line; the ones after start from the frame cache's copy.
  const double start = monotonicSeconds();
  c.frame();
  state.counters["first_frame_ms"] = (monotonicSeconds() - start) * 1000;
  for (auto _ : state)
    c.frame();
}
BENCHMARK(BM_FrameWith200Strokes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

BENCHMARK_MAIN();
