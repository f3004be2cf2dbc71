// The anti-aliasing post effect at 1080 × 1920 over a page of 300 finished strokes: the FXAA
// pass alone, a whole frame with it off and on (read-back and write-back included), and, for
// the choice between the two kinds of anti-aliasing, what multisampling would cost a renderer
// without coverage hardware: the frame drawn at 2 × 2 the pixels and resolved by averaging.
//
// `bench_post_effect --window` measures in a window (under Xvfb: xvfb-run -s "-screen 0
// 1080x1920x24" with SDL_RENDER_DRIVER=software) instead of on the headless screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/fxaa_pass.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"
#include "shell/start_page.h"

namespace cb {
namespace {

bool gWindow = false;
constexpr int kStrokes = 300;

std::unique_ptr<GraphicsDevice> makeDevice(int w, int h) {
  if (!gWindow) return GraphicsDevice::createHeadless(w, h);
  WindowOptions o;
  o.width = w;
  o.height = h;
  o.resizable = false;
  setLogEcho(true);  // which renderer the window got
  auto device = GraphicsDevice::createWindow(o);
  setLogEcho(false);
  return device;
}

// The colouring screen on a blank page with 300 finished strokes.
struct StrokedPage {
  explicit StrokedPage(int w = 1080, int h = 1920) {
    setLogEcho(false);
    device = makeDevice(w, h);
    world.screen() = {device->width(), device->height(), 0};
    world.setGraphics(device.get());
    world.setGraphics(device.get());
    buildCanvasScene(world, StartRequest::blankPage());
    for (int i = 0; i < 60; ++i)
      world.stepFixed();  // the blank page placed, the screen faded in
    auto* brush = world.findObjectOfType<LineDrawer>(true);
    auto* drawer = world.findObjectOfType<DrawerMain>(true);
    brush->SetMaterial("ThickLine");
    const float sx = static_cast<float>(device->width()) / 1080.0f;
    const float sy = static_cast<float>(device->height()) / 1920.0f;
    // As the window's session draws them: bands of long strokes rising and falling across
    // the canvas, so that they cross, in a new colour every 30.
    for (int s = 0; s < kStrokes; ++s) {
      if (s % 30 == 0) {
        static const Color kPencils[10] = {{0, 0, 1, 1},           {0.9f, 0.2f, 0.2f, 1},
                                           {1, 0.6f, 0, 1},        {1, 0.85f, 0.1f, 1},
                                           {0.6f, 0.85f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1},
                                           {0, 0.6f, 0.6f, 1},     {0.2f, 0.7f, 0.9f, 1},
                                           {0.5f, 0.3f, 0.8f, 1},  {0.1f, 0.1f, 0.1f, 1}};
        drawer->curColor = kPencils[s / 30];
        brush->ChangeColor();
      }
      const float y = (400.0f + static_cast<float>(s % 60) * 22.0f) * sy;
      const float x0 = (20.0f + static_cast<float>((s / 60) * 40)) * sx;
      const float rise = (s % 2 == 0 ? -60.0f : 60.0f) * sy;
      brush->DrawBegin({x0, y, 0}, s);
      for (int i = 1; i <= 30; ++i) {
        const float t = static_cast<float>(i) / 30.0f;
        brush->DrawMove({x0 + 900.0f * sx * t, y + rise * t, 0});
      }
      brush->DrawEnd();
    }
    world.stepFixed();
    frame();
    frame();
  }
  ~StrokedPage() {
    world.destroyAll();
    world.setGraphics(nullptr);
  }
  void frame() {
    device->renderFrame(world);
    device->present();
  }
  World world;
  std::unique_ptr<GraphicsDevice> device;
};

// The pass alone over the finished screen's pixels.
void BM_FxaaPass(benchmark::State& state) {
  StrokedPage page;
  const TexturePtr screen = page.device->readScreen();
  const int w = screen->width(), h = screen->height();
  std::vector<uint8_t> out(screen->data().size());
  FxaaPass fxaa;
  for (auto _ : state) {
    fxaa.apply(screen->data().data(), w * 4, out.data(), w * 4, w, h);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(w) * h * state.iterations(),
                         benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FxaaPass)->Unit(benchmark::kMillisecond);

// Arg: post effect off (0) or on (1). An unchanged frame: the kept copy, the bars, the effect.
void BM_Frame(benchmark::State& state) {
  StrokedPage page;
  page.device->setAntiAliasing(state.range(0) != 0);
  page.frame();
  for (auto _ : state) {
    page.frame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Frame)->ArgName("fxaa")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Multisampling's stand-in: four samples a pixel are the frame at 2 × 2 the size, then the
// resolve into the 1080 × 1920 screen.
void BM_FrameSupersampled(benchmark::State& state) {
  StrokedPage page(2160, 3840);
  std::vector<uint8_t> resolved(static_cast<size_t>(1080) * 1920 * 4);
  for (auto _ : state) {
    page.frame();
    const TexturePtr big = page.device->readScreen();
    const uint8_t* s = big->data().data();
    const size_t row = 2160 * 4;
    for (size_t y = 0; y < 1920; ++y)
      for (size_t x = 0; x < 1080; ++x)
        for (size_t c = 0; c < 4; ++c) {
          const size_t i = 2 * y * row + 2 * x * 4 + c;
          resolved[(y * 1080 + x) * 4 + c] =
              static_cast<uint8_t>((s[i] + s[i + 4] + s[i + row] + s[i + row + 4] + 2) / 4);
        }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameSupersampled)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0)
      cb::gWindow = true;
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
