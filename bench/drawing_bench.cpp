// Costs of drawing: one brush move on a line near its slot budget, a canvas full of finished
// strokes composed into a frame, and frames while a stroke is drawn or the canvas is pinched
// over 0 to 1,000 finished strokes, with and without the frame cache.
//
// `bench_drawing --window` measures in a window (under Xvfb: xvfb-run -s "-screen 0
// 1200x2000x24" bench_drawing --window) instead of on the headless screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "copy_anchor.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "ratio_reporter.h"
#include "shell/canvas_scene.h"

namespace cb {
namespace {

bool gWindow = false;

std::unique_ptr<GraphicsDevice> makeDevice() {
  if (!gWindow) return GraphicsDevice::createHeadless(1080, 1920);
  WindowOptions w;
  w.width = 1080;
  w.height = 1920;
  w.resizable = false;
  setLogEcho(true);  // which renderer the window got
  auto device = GraphicsDevice::createWindow(w);
  setLogEcho(false);
  return device;
}

struct Canvas {
  Canvas() {
    setLogEcho(false);
    device = makeDevice();
    world.screen() = {device->width(), device->height(), 0};
    world.setGraphics(device.get());
    world.setGraphics(device.get());
    buildCanvasScene(world);
    for (int i = 0; i < 4; ++i)
      world.stepFixed();  // layout, warm-up, blank page
    brush = world.findObjectOfType<LineDrawer>(true);
    brush->SetMaterial("glow");
  }
  ~Canvas() {
    world.destroyAll();
    world.setGraphics(nullptr);
  }
  // A wavy stroke of `moves` accepted points across the canvas.
  void stroke(float y, int moves, bool end = true) {
    brush->DrawBegin({20, y, 0}, order++);
    for (int i = 1; i <= moves; ++i)
      brush->DrawMove(
          {20.0f + 14.0f * static_cast<float>(i), y + 30.0f * static_cast<float>((i % 4) - 2), 0});
    if (end) brush->DrawEnd();
  }
  // Finished strokes in bands over the canvas, and the frames that keep them.
  void finishedStrokes(int count) {
    for (int i = 0; i < count; ++i)
      stroke(400.0f + static_cast<float>(i % 60) * 25.0f, 60);
    frame();
    frame();
  }
  // The canvas of a frame benchmark's arguments: the cache as asked, its finished strokes.
  void prepare(const benchmark::State& state) {
    device->setFrameCache(state.range(1) != 0);
    finishedStrokes(static_cast<int>(state.range(0)));
  }
  void frame() {
    device->renderFrame(world);
    device->present();
  }
  World world;
  std::unique_ptr<GraphicsDevice> device;
  LineDrawer* brush = nullptr;
  int order = 0;
};

// The frame benchmarks' grid: finished strokes, and the frame cache on (1) or off (0).
void strokesAndCache(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 100, 300, 1000}, {0, 1}})
      ->ArgNames({"strokes", "cache"})
      ->Unit(benchmark::kMillisecond);
}

// Args: finished strokes, frame cache on (1) or off (0). A frame is one brush move and the
// render; only the render is timed.
void BM_FrameWhileDrawing(benchmark::State& state) {
  Canvas c;
  c.prepare(state);
  int move = 0;
  const float y = 1100;
  for (auto _ : state) {
    state.PauseTiming();
    if (move % 60 == 0) {
      // A fresh stroke now and then, within the line's slot budget; the old one is undone.
      if (move > 0) {
        c.brush->DrawEnd();
        DrawerMain::Instance()->UndoLastDraw();
      }
      c.brush->DrawBegin({20, y, 0}, c.order++);
    }
    ++move;
    const float x = 20.0f + 14.0f * static_cast<float>(move % 60 + 1);
    c.brush->DrawMove({x, y + 30.0f * static_cast<float>((move % 4) - 2), 0});
    state.ResumeTiming();
    c.frame();
  }
  state.counters["strokes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWhileDrawing)->Apply(strokesAndCache);

// The frame in which a stroke is finished (it settles and is drawn onto the kept copy once),
// and the frame after an undo (the copy is made again from the start).
void BM_FrameAfterStrokeFinished(benchmark::State& state) {
  Canvas c;
  c.prepare(state);
  for (auto _ : state) {
    state.PauseTiming();
    c.stroke(1100, 40);
    c.frame();  // the frame of the lift: the stroke was still changing
    state.ResumeTiming();
    c.frame();
    state.PauseTiming();
    DrawerMain::Instance()->UndoLastDraw();
    c.frame();
    c.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FrameAfterStrokeFinished)->Apply(strokesAndCache);

void BM_FrameAfterUndo(benchmark::State& state) {
  Canvas c;
  c.prepare(state);
  for (auto _ : state) {
    state.PauseTiming();
    c.stroke(1100, 40);
    c.frame();
    c.frame();
    DrawerMain::Instance()->UndoLastDraw();
    state.ResumeTiming();
    c.frame();
  }
}
BENCHMARK(BM_FrameAfterUndo)->Apply(strokesAndCache);

// Frames while two fingers zoom: every item moves, so each frame draws everything.
void BM_FrameWhilePinching(benchmark::State& state) {
  Canvas c;
  c.prepare(state);
  Node* zoom = c.world.find("ZoomContainer");
  int step = 0;
  for (auto _ : state) {
    const float s = 1.0f + 0.002f * static_cast<float>(++step % 100);
    zoom->setLocalScale({s, s, 1});
    c.frame();
  }
}
BENCHMARK(BM_FrameWhilePinching)->Apply(strokesAndCache);

// Frames of a screen where nothing changes: a blank page, and 1,000 finished strokes.
void BM_IdleFrame(benchmark::State& state) {
  Canvas c;
  c.finishedStrokes(static_cast<int>(state.range(0)));
  for (auto _ : state)
    c.frame();
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1000)->ArgName("strokes")->Unit(benchmark::kMillisecond);

// The anchor of a frame: the screen's pixels copied once.
void BM_MemcpyScreen(benchmark::State& state) {
  copyLoop<uint8_t>(state, 1080u * 1920u * 4u);
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMillisecond);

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
  c.device->setFrameCache(false);  // the composition itself, every frame
  for (int i = 0; i < 300; ++i)
    c.stroke(400.0f + static_cast<float>(i % 60) * 25.0f, 60);
  for (auto _ : state)
    c.device->renderFrame(c.world);
  state.counters["strokes"] = 300;
}
BENCHMARK(BM_ComposeCanvasWith300Strokes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
  // Our own flag first: Google Benchmark rejects flags it does not know.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0)
      cb::gWindow = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  const std::string empty = "BM_FrameAfterUndo/strokes:0/cache:1";
  return cb::runWithRatios(argc, argv,
                           {{"idle frame, blank page / memcpy of the screen",
                             "BM_IdleFrame/strokes:0", "BM_MemcpyScreen", 3.0},
                            {"idle frame, 1,000 strokes / memcpy of the screen",
                             "BM_IdleFrame/strokes:1000", "BM_MemcpyScreen", 1.5},
                            {"pinching, 1,000 strokes / empty frame",
                             "BM_FrameWhilePinching/strokes:1000/cache:1", empty, 2.0},
                            {"drawing, 1,000 strokes / empty frame",
                             "BM_FrameWhileDrawing/strokes:1000/cache:1", empty}});
}
