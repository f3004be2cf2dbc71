// Costs of stamps and texts: a frame of a page with 100 fills, with and without 50 stamps and
// 20 texts over it; a frame while one stamp is selected and dragged; and the refit of a
// 200-character text's font size to its box, as typing does it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_canvas.h"
#include "drawing/drawer_main.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/ui/label.h"
#include "ratio_reporter.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

struct Page : BenchCanvas {
  explicit Page(bool objects) {
    // 100 fills: taps over the page in changing colours.
    tool("Fill");
    DrawerMain* dm = DrawerMain::Instance();
    for (int i = 0; i < 100; ++i) {
      dm->ChangeCurColor(Color{static_cast<float>(i % 7) / 7, static_cast<float>(i % 5) / 5,
                               static_cast<float>(i % 3) / 3, 1});
      tap({60.0f + static_cast<float>((i * 97) % 960),
           500.0f + static_cast<float>((i * 61) % 1200)});
    }
    if (objects) {
      placeStamps(50);
      placeTexts(20);
    }
    steps(2);
  }
  void frame() {
    world.input().beginFrame();
    world.stepFixed();
    device->renderFrame(world);
    device->present();
  }
};

// Arg: 0 the page with its fills only, 1 with 50 stamps and 20 texts as well.
void BM_FrameOfAPageWithFills(benchmark::State& state) {
  Page page(state.range(0) != 0);
  for (auto _ : state)
    page.frame();
}
BENCHMARK(BM_FrameOfAPageWithFills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg: stamps over the blank page, none selected and nothing moving; a frame is a world step
// and its render.
void BM_FrameWithStillStamps(benchmark::State& state) {
  BenchCanvas page;
  page.placeStamps(static_cast<int>(state.range(0)));
  page.steps(2);
  for (auto _ : state) {
    page.world.input().beginFrame();
    page.world.stepFixed();
    page.device->renderFrame(page.world);
    page.device->present();
  }
}
BENCHMARK(BM_FrameWithStillStamps)
    ->Arg(0)
    ->Arg(1000)
    ->ArgName("stamps")
    ->Unit(benchmark::kMillisecond);

// One of the 50 stamps selected and moved a little every frame, with the 20 texts.
void BM_FrameWhileDraggingAStamp(benchmark::State& state) {
  Page page(true);
  StampManager* stamps = StampManager::Instance();
  Node* layer = stamps->StampContainerParent();
  StampObject* stamp = nullptr;
  for (Node* c : layer->children())
    if ((stamp = c->getComponent<StampObject>()) != nullptr) break;
  page.tool("Stamp");
  stamps->ActivateStampEditMode(stamp, false);
  page.steps(2);
  float dx = 1;
  for (auto _ : state) {
    const Vec3 at = stamp->node().position();
    if (at.x > 900 || at.x < 180) dx = -dx;
    stamp->SetStampContainerPosition(at + Vec3{dx, 0, 0}, false);
    page.frame();
  }
}
BENCHMARK(BM_FrameWhileDraggingAStamp)->Unit(benchmark::kMillisecond);

// The font size of a 200-character text fitted anew to its box after a key.
void BM_RefitA200CharacterText(benchmark::State& state) {
  Page page(false);
  page.tool("Text");
  TextObject* text =
      TextManager::Instance()->InstantiateText({540, 1200, 0}, Color::black(), nullptr);
  std::string typed;
  for (int i = 0; typed.size() < 199; ++i)
    typed += (i % 6 == 5) ? ' ' : static_cast<char>('a' + i % 26);
  text->Text(typed + "x");
  page.steps(4);
  Label* label = text->TextField();
  text->SetBoxSize(text->maxSize);
  text->autoSizeText(true);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    label->setText(typed + (flip ? "y" : "x"));
    benchmark::DoNotOptimize(label->renderedSize());
  }
}
BENCHMARK(BM_RefitA200CharacterText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
  return cb::runWithRatios(
      argc, argv,
      {{"1,000 still stamps / the same frame without them", "BM_FrameWithStillStamps/stamps:1000",
        "BM_FrameWithStillStamps/stamps:0", 1.5}});
}
