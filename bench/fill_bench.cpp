// The region fill at its limit, side by side with what bounds it: on a 1080 × 1536 canvas, the
// largest region (a canvas that has only its border) and a typical region of a shipped page,
// flooded by our flood, by a plain four-neighbour breadth-first fill and by OpenCV's
// floodFill; the mask and texture of the region; the whole tap, plain and with gaps up to 8
// pixels closed, next to OpenCV's flood with a new RGBA texture of the box; the page's boundary
// scan and what gap closing adds to it; and plain copies of the buffers involved as the memory
// floor. The ratios the fill is held to are printed at the end of the run. Run it with
// MALLOC_MMAP_THRESHOLD_=131072 to give every texture fresh pages, as a long session does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "copy_anchor.h"
#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/fill_drawer.h"
#include "drawing/flood_fill.h"
#include "drawing/gap_seal.h"
#include "drawing/i_boundary_map_source.h"
#include "drawing/zoom_container.h"
#include "page/boundary_scan.h"
#include "page/coloring.h"
#include "page_scene.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "ratio_reporter.h"

namespace cb {
namespace {

constexpr int kScreenW = 1080, kScreenH = 1920;

// A boundary map the benchmark owns, in the page loader's place.
struct FixedBoundaryMap : Component, IBoundaryMapSource {
  std::vector<uint8_t> map;
  const std::vector<uint8_t>* BoundaryMap() const override { return &map; }
};

// A boundary map with the tap that floods one region of it.
struct Region {
  std::string name;
  std::vector<uint8_t> map;
  int tap = 0;     // canvas index
  int pixels = 0;  // flooded pixels
  int left = 0, bottom = 0, boxWidth = 0, boxHeight = 0;
};

struct Maps {
  int w = 0, h = 0, minY = 0;
  Region border, page;
  std::vector<Color32> capture;  // the page's capture, as the scan reads it
};

// The box the tool gives a flood's object.
void boxOf(Region& r, const FloodBox& b, int w, int h) {
  r.left = b.minX < 3 ? b.minX - 1 : b.minX - 3;
  r.bottom = b.minY < 3 ? b.minY - 1 : b.minY - 3;
  const int right = b.maxX + 3 > w ? b.maxX + 1 : b.maxX + 3;
  const int top = b.maxY + 3 > h ? b.maxY + 1 : b.maxY + 3;
  r.boxWidth = std::max(right - r.left, 1);
  r.boxHeight = std::max(top - r.bottom, 1);
}

void measure(Region& r, int w, int h) {
  std::vector<uint8_t> work = r.map, mask(r.map.size(), 0);
  FloodFill f;
  boxOf(r, f.flood(work, mask, w, r.tap), w, h);
  r.pixels = 0;
  for (size_t i = 0; i < work.size(); ++i)
    r.pixels += work[i] != r.map[i];
}

// A shipped page placed and scanned as the app does, at the bench's screen size.
Maps makeMaps() {
  Maps m;
  setLogEcho(false);
  PageScene s(kScreenW, kScreenH);
  s.world.setGraphics(s.device.get());
  s.coloring->loadKleurplaat("butterfly", false, false, false);
  s.settle();
  const Coloring* coloring = s.coloring;
  const CanvasBackground* bg = s.bg;

  m.w = kScreenW;
  m.h = bg->canvasHeight;
  m.minY = bg->canvasMinY;
  m.page.name = "page";
  m.page.map = coloring->boolReadingColor;
  m.capture = coloring->readingColors;
  // A wing of the butterfly: a region of the size a tap usually fills.
  m.page.tap = (m.h * 55 / 100) * m.w + m.w * 30 / 100;
  m.border.name = "border";
  m.border.map.assign(static_cast<size_t>(m.w) * static_cast<size_t>(m.h), 0);
  BoundaryScan::markRows(m.border.map, m.w);
  BoundaryScan::markColumns(m.border.map, m.w);
  m.border.tap = m.w * (m.h / 2) + m.w / 2;
  measure(m.border, m.w, m.h);
  measure(m.page, m.w, m.h);
  return m;
}

const Maps& maps() {
  static const Maps m = makeMaps();
  return m;
}
const Region& region(const benchmark::State& state) {
  return state.range(0) == 0 ? maps().border : maps().page;
}
void perPixel(benchmark::State& state, const Region& r) {
  state.counters["px"] = r.pixels;
  state.SetLabel(r.name);
}

void BM_Flood(benchmark::State& state) {
  const Region& r = region(state);
  const Maps& m = maps();
  std::vector<uint8_t> work = r.map, mask(r.map.size(), 0);
  FloodFill f;
  for (auto _ : state) {
    state.PauseTiming();
    work = r.map;
    f.clearMask(mask);
    state.ResumeTiming();
    benchmark::DoNotOptimize(f.flood(work, mask, m.w, r.tap));
  }
  perPixel(state, r);
}

// The flood's mask of the region, as the mask and object-map steps get it.
std::vector<uint8_t> floodedMask(const Region& r, int w) {
  std::vector<uint8_t> work = r.map, mask(r.map.size(), 0);
  FloodFill f;
  f.flood(work, mask, w, r.tap);
  return mask;
}

void BM_Mask(benchmark::State& state) {
  const Region& r = region(state);
  const Maps& m = maps();
  const std::vector<uint8_t> mask = floodedMask(r, m.w);
  std::vector<Color32> texels;
  for (auto _ : state) {
    FloodFill::buildMask(mask, m.w, m.h, r.left, r.bottom, r.boxWidth, r.boxHeight, texels);
    benchmark::ClobberMemory();
  }
  perPixel(state, r);
}

void BM_ObjectMap(benchmark::State& state) {
  const Region& r = region(state);
  const Maps& m = maps();
  const std::vector<uint8_t> mask = floodedMask(r, m.w);
  std::vector<int32_t> objects(r.map.size(), 0);
  for (auto _ : state) {
    FloodFill::claimPixels(mask, m.w, m.h, r.left, r.bottom, r.boxWidth, r.boxHeight, 1, objects);
    benchmark::ClobberMemory();
  }
  perPixel(state, r);
}

void BM_Texture(benchmark::State& state) {
  const Region& r = region(state);
  const Maps& m = maps();
  const std::vector<uint8_t> mask = floodedMask(r, m.w);
  for (auto _ : state) {
    TexturePtr t = Texture::create(r.boxWidth, r.boxHeight, TextureFormat::RGBA32);
    t->setWrapMode(WrapMode::Clamp);
    t->setFilterMode(FilterMode::Point);
    FloodFill::buildMask(mask, m.w, m.h, r.left, r.bottom, *t);
    benchmark::DoNotOptimize(t->data().data());
  }
  perPixel(state, r);
}

// The whole tap as the tool runs it: flood, mask, texture, object map and the new object; with
// gap closing at `gap` pixels, its regions worked out before (as the page scan does).
void tapLoop(benchmark::State& state, int gap) {
  const Region& r = region(state);
  const Maps& m = maps();
  World world;
  world.screen() = {m.w, m.h + m.minY, 0};
  auto* boundary = world.createNode("Coloring")->addComponent<FixedBoundaryMap>();
  boundary->map = r.map;
  auto* fill = world.createNode("fillDrawerObject")->addComponent<FillDrawer>();
  fill->boundaryMapSource = boundary;
  fill->canvasWidth = m.w;
  fill->canvasHeight = m.h;
  fill->canvasMinY = m.minY;
  fill->boolProcessColor.assign(r.map.size(), 0);
  fill->fillCanvasColors.assign(r.map.size(), 0);
  fill->fillObjectForPixel.assign(r.map.size(), 0);
  fill->SetGapSize(gap);
  fill->BoundaryMapScanned();  // as the page scan ends
  const Vec3 at{static_cast<float>(r.tap % m.w), static_cast<float>(r.tap / m.w + m.minY), 0};
  for (auto _ : state) {
    state.PauseTiming();
    fill->ClearObjects();
    fill->DrawBegin(at, 0);
    state.ResumeTiming();
    fill->DrawEnd();
  }
  int pixels = 0;  // flooded by the last tap
  for (size_t i = 0; i < r.map.size(); ++i)
    pixels += fill->boolProcessColor[i] != r.map[i];
  world.destroyAll();
  state.counters["px"] = pixels;
  state.SetLabel(r.name + (gap > 0 ? ", gaps up to " + std::to_string(gap) + " closed" : ""));
}
void BM_Tap(benchmark::State& state) {
  tapLoop(state, 0);
}
void BM_TapGap8(benchmark::State& state) {
  tapLoop(state, 8);
}

// What the page scan adds with gap closing on: the regions of the page's map for one size.
void BM_GapSeal(benchmark::State& state) {
  const Maps& m = maps();
  const int gap = static_cast<int>(state.range(0));
  GapSeal seal;
  for (auto _ : state) {
    seal.build(m.page.map, m.w, gap);
    benchmark::DoNotOptimize(seal.regionCount());
  }
  state.counters["regions"] = seal.regionCount();
  state.SetLabel(std::to_string(m.w) + "x" + std::to_string(m.h));
}

void BM_BreadthFirst(benchmark::State& state) {
  const Region& r = region(state);
  const int w = maps().w;
  std::vector<uint8_t> seen;
  std::vector<int> queue(r.map.size());
  for (auto _ : state) {
    state.PauseTiming();
    seen = r.map;
    state.ResumeTiming();
    size_t head = 0, tail = 0;
    queue[tail++] = r.tap;
    seen[static_cast<size_t>(r.tap)] = 1;
    while (head < tail) {
      const int p = queue[head++];
      for (int q : {p - 1, p + 1, p - w, p + w})
        if (!seen[static_cast<size_t>(q)]) {
          seen[static_cast<size_t>(q)] = 1;
          queue[tail++] = q;
        }
    }
    benchmark::DoNotOptimize(tail);
  }
  perPixel(state, r);
}

// OpenCV's four-neighbour flood of the region (its mask cleared untimed), then `then` with the
// mask, timed too.
template <class Then>
void cvFloodLoop(benchmark::State& state, Then then) {
  const Region& r = region(state);
  const Maps& m = maps();
  cv::Mat image(m.h, m.w, CV_8UC1, const_cast<uint8_t*>(r.map.data()));
  cv::Mat mask(m.h + 2, m.w + 2, CV_8UC1);
  const cv::Point seed(r.tap % m.w, r.tap / m.w);
  for (auto _ : state) {
    state.PauseTiming();
    mask.setTo(0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(cv::floodFill(image, mask, seed, cv::Scalar(), nullptr, cv::Scalar(),
                                           cv::Scalar(), 4 | cv::FLOODFILL_MASK_ONLY | (255 << 8)));
    then(r, mask);
  }
  perPixel(state, r);
}

void BM_CvFloodFill(benchmark::State& state) {
  cvFloodLoop(state, [](const Region&, const cv::Mat&) {});
}

// The tap's anchor: OpenCV's flood and the region's box as a new RGBA texture (white, the
// region opaque), as each fill keeps a texture of its own.
void BM_CvFloodFillTexture(benchmark::State& state) {
  cvFloodLoop(state, [](const Region& r, const cv::Mat& mask) {
    cv::Mat texture(r.boxHeight, r.boxWidth, CV_8UC4);
    for (int y = 0; y < r.boxHeight; ++y) {
      const uint8_t* in = mask.ptr<uint8_t>(r.bottom + 1 + y) + r.left + 1;
      uint8_t* out = texture.ptr<uint8_t>(y);
      for (int x = 0; x < r.boxWidth; ++x) {
        out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = 255;
        out[4 * x + 3] = in[x];
      }
    }
    benchmark::DoNotOptimize(texture.data);
  });
}

// The scan from the capture to the boundary map, border included.
void BM_Scan(benchmark::State& state) {
  const Maps& m = maps();
  std::vector<uint8_t> map(m.capture.size(), 0);
  for (auto _ : state) {
    BoundaryScan::markLines(m.capture, map);
    BoundaryScan::markRows(map, m.w);
    BoundaryScan::markColumns(map, m.w);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(m.w) + "x" + std::to_string(m.h));
}

// The memory floor: a canvas of bytes, the capture, and the texels of a region's box.
void BM_CopyCanvas(benchmark::State& state) {
  copyLoop<uint8_t>(state, maps().border.map.size());
}
void BM_CopyCapture(benchmark::State& state) {
  copyLoop<Color32>(state, maps().capture.size());
}
void BM_CopyMaskBytes(benchmark::State& state) {
  const Region& r = region(state);
  copyLoop<Color32>(state, static_cast<size_t>(r.boxWidth) * static_cast<size_t>(r.boxHeight));
  state.SetLabel(r.name);
}

// 0: the canvas with only its border; 1: a region of a shipped page.
#define CB_REGIONS(b) BENCHMARK(b)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
CB_REGIONS(BM_Flood);
CB_REGIONS(BM_CvFloodFill);
CB_REGIONS(BM_CvFloodFillTexture);
CB_REGIONS(BM_BreadthFirst);
CB_REGIONS(BM_Mask);
CB_REGIONS(BM_CopyMaskBytes);
CB_REGIONS(BM_ObjectMap);
CB_REGIONS(BM_Texture);
CB_REGIONS(BM_Tap);
CB_REGIONS(BM_TapGap8);
BENCHMARK(BM_GapSeal)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
  cb::maps();  // the page is placed and scanned before any timing
  std::vector<cb::BenchRatio> ratios;
  for (const char* arg : {"0", "1"}) {
    const std::string which = arg[0] == '0' ? "border" : "page";
    const std::string a = std::string("/") + arg;
    ratios.push_back(
        {"flood / cv::floodFill, " + which, "BM_Flood" + a, "BM_CvFloodFill" + a, 1.0});
    ratios.push_back({"tap / (cv::floodFill + box texture), " + which, "BM_Tap" + a,
                      "BM_CvFloodFillTexture" + a, 1.5});
    ratios.push_back({"gap-8 tap / plain tap, " + which, "BM_TapGap8" + a, "BM_Tap" + a, 2.0});
    ratios.push_back(
        {"mask / copy of its bytes, " + which, "BM_Mask" + a, "BM_CopyMaskBytes" + a, 2.0});
    ratios.push_back(
        {"breadth-first / cv::floodFill, " + which, "BM_BreadthFirst" + a, "BM_CvFloodFill" + a});
  }
  ratios.push_back({"scan / copy of the capture", "BM_Scan", "BM_CopyCapture", 1.5});
  return cb::runWithRatios(argc, argv, std::move(ratios), [] {
    const cb::Maps& m = cb::maps();
    std::printf("regions: border %d px (box %dx%d), page %d px (box %dx%d)\n", m.border.pixels,
                m.border.boxWidth, m.border.boxHeight, m.page.pixels, m.page.boxWidth,
                m.page.boxHeight);
  });
}
