// Costs of drawing: one brush move on a line near its slot budget, and a canvas full of
// finished strokes composed into a frame.
#include <benchmark/benchmark.h>

#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"

namespace cb {
namespace {

struct Canvas {
  Canvas() {
    setLogEcho(false);
    world.screen() = {1080, 1920, 0};
    device = GraphicsDevice::createHeadless(1080, 1920);
    GraphicsDevice::setCurrent(device.get());
    world.setGraphics(device.get());
    buildCanvasScene(world);
    for (int i = 0; i < 4; ++i)
      world.stepFixed();  // layout, warm-up, blank page
    brush = world.findObjectOfType<LineDrawer>(true);
    brush->SetMaterial("glow");
  }
  ~Canvas() {
    world.destroyAll();
    GraphicsDevice::setCurrent(nullptr);
  }
  // A wavy stroke of `moves` accepted points across the canvas.
  void stroke(float y, int moves, bool end = true) {
    brush->DrawBegin({20, y, 0}, order++);
    for (int i = 1; i <= moves; ++i)
      brush->DrawMove(
          {20.0f + 14.0f * static_cast<float>(i), y + 30.0f * static_cast<float>((i % 4) - 2), 0});
    if (end) brush->DrawEnd();
  }
  World world;
  std::unique_ptr<GraphicsDevice> device;
  LineDrawer* brush = nullptr;
  int order = 0;
};

void BM_DrawMoveNearSlotLimit(benchmark::State& state) {
  Canvas c;
  for (auto _ : state) {
    state.PauseTiming();
    c.stroke(900, 70, false);  // 71 points: 4 slots each, close to the 300-slot budget
    state.ResumeTiming();
    c.brush->DrawMove({20.0f + 14.0f * 71, 900 + 30.0f, 0});
    state.PauseTiming();
    c.brush->DrawEnd();
    DrawerMain::Instance()->UndoLastDraw();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DrawMoveNearSlotLimit)->Unit(benchmark::kMicrosecond);

void BM_ComposeCanvasWith300Strokes(benchmark::State& state) {
  Canvas c;
  for (int i = 0; i < 300; ++i)
    c.stroke(400.0f + static_cast<float>(i % 60) * 25.0f, 60);
  for (auto _ : state)
    c.device->renderFrame(c.world);
  state.counters["strokes"] = 300;
}
BENCHMARK(BM_ComposeCanvasWith300Strokes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

BENCHMARK_MAIN();
