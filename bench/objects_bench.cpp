// Costs of stamps and texts: a frame of a page with 100 fills, with and without 50 stamps and
// 20 texts over it; a frame while one stamp is selected and dragged; and the refit of a
// 200-character text's font size to its box, as typing does it.
#include <benchmark/benchmark.h>

#include <string>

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
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

struct Page {
  explicit Page(bool objects) {
    setLogEcho(false);
    device = GraphicsDevice::createHeadless(1080, 1920);
    world.screen() = {1080, 1920, 0};
    GraphicsDevice::setCurrent(device.get());
    world.setGraphics(device.get());
    buildCanvasScene(world, {"heart1"});
    steps(30);
    // 100 fills: taps over the page in changing colours.
    auto* wm = world.findObjectOfType<WindowManager>(true);
    wm->ActivateDrawingToolButton("Fill", false);
    steps(2);
    DrawerMain* dm = DrawerMain::Instance();
    for (int i = 0; i < 100; ++i) {
      dm->ChangeCurColor(Color{static_cast<float>(i % 7) / 7, static_cast<float>(i % 5) / 5,
                               static_cast<float>(i % 3) / 3, 1});
      tap({60.0f + static_cast<float>((i * 97) % 960),
           500.0f + static_cast<float>((i * 61) % 1200)});
    }
    if (objects) {
      StampManager* stamps = StampManager::Instance();
      const auto pictures = resources().sheet("Stampsheet/Common");
      for (int i = 0; i < 50 && !pictures.empty(); ++i) {
        stamps->InstantiateStamp(pictures[static_cast<size_t>(i) % pictures.size()],
                                 {100.0f + static_cast<float>((i * 131) % 880),
                                  500.0f + static_cast<float>((i * 71) % 1200), 0});
        steps(1);
        stamps->DeactivateStampEditMode(false);
      }
      wm->ActivateDrawingToolButton("Text", false);
      steps(2);
      TextManager* texts = TextManager::Instance();
      for (int i = 0; i < 20; ++i) {
        TextObject* t = texts->InstantiateText({200.0f + static_cast<float>((i * 113) % 680),
                                                500.0f + static_cast<float>((i * 89) % 1200), 0},
                                               Color::black(), nullptr);
        t->Text("Text number " + std::to_string(i));
        steps(4);
        texts->DeactivateTextEditMode(false);
      }
      steps(20);  // the wobbles end
    }
    steps(2);
  }
  ~Page() {
    world.destroyAll();
    GraphicsDevice::setCurrent(nullptr);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      world.input().beginFrame();
      world.stepFixed();
    }
  }
  void tap(Vec2 at) {
    for (int step = 0; step < 3; ++step) {
      world.input().beginFrame();
      if (step == 0) world.input().touchDown(0, at);
      if (step == 1) world.input().touchUp(0);
      world.stepFixed();
    }
  }
  void frame() {
    world.input().beginFrame();
    world.stepFixed();
    device->renderFrame(world);
    device->present();
  }
  World world;
  std::unique_ptr<GraphicsDevice> device;
};

// Arg: 0 the page with its fills only, 1 with 50 stamps and 20 texts as well.
void BM_FrameOfAPageWithFills(benchmark::State& state) {
  Page page(state.range(0) != 0);
  for (auto _ : state)
    page.frame();
}
BENCHMARK(BM_FrameOfAPageWithFills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One of the 50 stamps selected and moved a little every frame, with the 20 texts.
void BM_FrameWhileDraggingAStamp(benchmark::State& state) {
  Page page(true);
  StampManager* stamps = StampManager::Instance();
  Node* layer = stamps->StampContainerParent();
  StampObject* stamp = nullptr;
  for (Node* c : layer->children())
    if ((stamp = c->getComponent<StampObject>()) != nullptr) break;
  page.world.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Stamp", false);
  page.steps(2);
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
  page.world.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Text", false);
  page.steps(2);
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

BENCHMARK_MAIN();
