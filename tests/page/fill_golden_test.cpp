// The fill results on every shipped page, against a table recorded from a known-good build:
// a fixed set of taps per page, each tap's start pixel, outcome and mask, and per page the
// boundary map, the working map and the object map afterwards. Any change to the flood, its
// rims, the mask or the scan shows up here as a changed line.
//
// To record the table again: CB_RECORD_FILL_GOLDEN=1 tests_page --gtest_filter='FillGolden*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/fill_drawer.h"
#include "drawing/zoom_container.h"
#include "page/coloring.h"
#include "page_scene.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "shell/coloring_page_lists.h"

namespace cb {
namespace {

const char* const kTable = CB_FIXTURE_DIR "/fill/golden_taps.txt";

uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i)
    h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
uint64_t fnv(const std::vector<T>& v) {
  return fnv(v.data(), v.size() * sizeof(T));
}

std::string hex(uint64_t h) {
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

// The canvas as the app has it at 360 × 640 (a 360 × 512 canvas, the small page folder).
struct GoldenScene : PageScene {
  static constexpr int W = 360, H = 640;
  GoldenScene() : PageScene(W, H) { resources().setRoot(CB_TEST_ASSET_DIR); }
};

// The taps of one page: the background corner first (the largest region), then a grid over the
// canvas; the colour changes every seven taps, so some taps flood over a map that still holds
// earlier floods and some only recolour or bring a region to the front.
void tapPage(GoldenScene& s, const std::string& page, std::vector<std::string>& out) {
  const int w = s.fill->canvasWidth, h = s.fill->canvasHeight, minY = s.fill->canvasMinY;
  std::vector<std::pair<int, int>> taps{{2, 2}};
  for (int j = 1; j <= 7; ++j)
    for (int i = 1; i <= 5; ++i)
      taps.emplace_back(w * i / 6 + j, h * j / 8 + i);
  const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  s.dm->ChangeDrawingModeToFill(true);
  for (size_t t = 0; t < taps.size(); ++t) {
    const Color c = colours[(t / 7) % 3];
    if (!(s.dm->CurColor() == c)) s.dm->ChangeCurColor(c);
    const auto [x, y] = taps[t];
    const size_t objects = s.fill->fillObjects.size();
    const Vec3 at{static_cast<float>(x), static_cast<float>(y + minY), 0};
    const int seek = s.fill->SeekStartPixel(s.fill->pixelForTouch(at));
    s.fill->DrawBegin(at, s.dm->sortingOrder["Background"]++);
    s.fill->DrawEnd();
    std::ostringstream line;
    line << page << " tap " << t << " at " << x << "," << y << " seek " << seek << " objects "
         << s.fill->fillObjects.size() << " undo " << s.dm->undoStack().size();
    if (s.fill->fillObjects.size() > objects && s.fill->fillObjects.size() >= 2) {
      Node* o = s.fill->fillObjects[s.fill->fillObjects.size() - 2].get();
      const SpritePtr& sprite = o->getComponent<SpriteRenderer>()->sprite();
      const Texture& tex = *sprite->texture;
      char pos[64];
      std::snprintf(pos, sizeof pos, "%.2f,%.2f", static_cast<double>(o->position().x),
                    static_cast<double>(o->position().y));
      line << " box " << tex.width() << "x" << tex.height() << " at " << pos << " mask "
           << hex(fnv(tex.getPixels32()));
    }
    out.push_back(line.str());
  }
  out.push_back(page + " maps boundary " + hex(fnv(s.coloring->boolReadingColor)) + " working " +
                hex(fnv(s.fill->boolProcessColor)) + " objects " +
                hex(fnv(s.fill->fillObjectForPixel)));
}

// Every page as the app fills it. With `gapOnAndOff`, each page is scanned with gaps up to 8
// pixels closed, and the switch is turned off before the taps.
std::vector<std::string> fillEveryPage(bool gapOnAndOff) {
  GoldenScene s;
  std::vector<std::string> got;
  auto scanned = [&] {
    if (!gapOnAndOff) return;
    EXPECT_EQ(s.fill->gapSeal.gap(), 8);
    s.fill->SetGapSize(0);
  };
  if (gapOnAndOff) s.fill->SetGapSize(8);
  // A canvas with only its border: the largest region there is.
  s.dm->drawingEnabled = false;
  s.coloring->ScanForFloodfill();
  EXPECT_TRUE(s.settle());
  scanned();
  tapPage(s, "(border)", got);
  for (std::string_view name : kAllColoringPages) {
    if (gapOnAndOff) s.fill->SetGapSize(8);
    s.dm->ClearCanvas();
    s.coloring->loadKleurplaat(std::string(name), false, false, false);
    EXPECT_TRUE(s.settle()) << name;
    scanned();
    tapPage(s, std::string(name), got);
  }
  return got;
}

void expectAsRecorded(const std::vector<std::string>& got) {
  std::ifstream f(kTable);
  ASSERT_TRUE(f) << kTable;
  std::vector<std::string> want;
  for (std::string l; std::getline(f, l);)
    want.push_back(l);
  ASSERT_EQ(got.size(), want.size());
  int shown = 0;
  for (size_t i = 0; i < got.size() && shown < 10; ++i)
    if (got[i] != want[i]) {
      ADD_FAILURE() << "got  " << got[i] << "\nwant " << want[i];
      ++shown;
    }
}

TEST(FillGolden, EveryShippedPageFillsAsRecorded) {
  const std::vector<std::string> got = fillEveryPage(false);
  if (std::getenv("CB_RECORD_FILL_GOLDEN") != nullptr) {
    std::ofstream f(kTable);
    for (const std::string& l : got)
      f << l << "\n";
    GTEST_SKIP() << "recorded " << got.size() << " lines into " << kTable;
  }
  expectAsRecorded(got);
}

// Gap closing switched on for the scan and off again before the taps leaves nothing behind: the
// same fills, bit for bit.
TEST(FillGolden, GapClosingSwitchedOffFillsAsRecorded) {
  if (std::getenv("CB_RECORD_FILL_GOLDEN") != nullptr) GTEST_SKIP();
  expectAsRecorded(fillEveryPage(true));
}

}  // namespace
}  // namespace cb
