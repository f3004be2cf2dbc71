/*
 * Examines a finished asset folder and returns the number of problems found, printing each to
 * stderr. checkAssets compares the name lists with each other, checks the page files and queues a
 * job per page, shipped or retired. Each job runs checkPageLines, where scanPage lays the page on
 * several canvas sizes and flood-fills it to count the regions; shipped pages are also redrawn and
 * compared byte for byte. Stamps, brushes, buttons and icons are checked after runJobs. The jobs
 * share one failure counter, which only fail changes, under a mutex.
 */
#include "check.h"

#include <cairo.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "assets.h"
#include "canvas.h"
#include "jobs.h"
#include "objects/stamp_lists.h"
#include "pages.h"
#include "services/companion_apps.h"
#include "shell/coloring_page_lists.h"

namespace cb::assetgen {

namespace fs = std::filesystem;

namespace {

// Guards the failure counter and keeps printed lines whole while jobs report. It is not recursive,
// so a caller must release it before calling fail, as the verbose block in checkPageLines does by
// its scope.
std::mutex gReportMutex;

void fail(int* failures, const std::string& what) {
  std::lock_guard<std::mutex> lock(gReportMutex);
  std::fprintf(stderr, "assetgen --check: %s\n", what.c_str());
  ++*failures;
}

Surface loadPng(const fs::path& file) {
  Surface s(cairo_image_surface_create_from_png(file.c_str()));
  // On failure cairo returns a surface in an error state, not null. Turning it into null lets
  // callers test the handle alone.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

// With longSide 0 the file only has to load as a PNG. A missing file counts as one failure and
// skips the size test.
void expectPicture(int* failures, const fs::path& file, int longSide = 0) {
  Surface s = loadPng(file);
  if (!s) {
    fail(failures, "missing or unreadable " + file.string());
    return;
  }
  int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
  if (longSide > 0 && std::max(w, h) != longSide) {
    fail(failures, file.string() + " is " + std::to_string(w) + "x" + std::to_string(h) +
                       ", long side should be " + std::to_string(longSide));
  }
}

long double roundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which belongs to the thread, so it is set on each
  // call whichever thread runs the job. Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives
  // 2.
  std::fesetround(FE_TONEAREST);
  return std::nearbyint(v);
}

struct ScanResult {
  int regions = 0;        // inside regions of a tappable size
  int specks = 0;         // inside regions too small to tap
  int borderRegions = 0;  // regions reaching the canvas border
  int smallest = 0;       // area of the smallest tappable region
};

// Places the page as the page loader does (0.9 of the canvas, whole-pixel height, centred),
// composites it black on white, and counts the regions of the boundary map (red below 240 plus
// the canvas border), 4-connected as the region fill walks.
ScanResult scanPage(cairo_surface_t* page, int canvasW, int canvasH, int minArea,
                    const fs::path& debugFile) {
  int tw = cairo_image_surface_get_width(page), th = cairo_image_surface_get_height(page);
  double a = 0.9 * std::min(static_cast<double>(canvasH) / th, static_cast<double>(canvasW) / tw);
  // Lowers the scale until the drawn height is a whole number of pixels. A 768x1024 page on the
  // 675x900 canvas gets 0.9 * 0.87890625 = 0.791015625, so it is 607.5 by 810 and starts at x 34
  // (33.75 rounded) and y 45.
  a = std::floor(a * th) / th;
  double x0 = static_cast<double>(roundHalfEven((canvasW - a * tw) * 0.5));
  double y0 = static_cast<double>(roundHalfEven((canvasH - a * th) * 0.5));

  Picture canvas = makePicture(canvasW, canvasH);
  cairo_t* cr = canvas.cr.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_translate(cr, x0, y0);
  cairo_scale(cr, a, a);
  cairo_set_source_surface(cr, page, 0, 0);
  // The filter belongs to the source pattern, so it has to be set after the source. Nearest picks
  // single page pixels without blending, so a thin line can lose pixels when scaled down, and the
  // scan then sees the gap.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_surface_flush(canvas.surface.get());

  const unsigned char* data = cairo_image_surface_get_data(canvas.surface.get());
  int stride = cairo_image_surface_get_stride(canvas.surface.get());
  const int w = canvasW, h = canvasH;
  std::vector<unsigned char> boundary(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      unsigned red = (row[x] >> 16) & 0xFF;
      // The outermost pixels are always walls. The fill therefore never steps onto them, and p +
      // 1, p - 1, p + w and p - w stay inside the map without a range check.
      bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      boundary[static_cast<size_t>(y) * w + x] = (red < 240 || edge) ? 1 : 0;
    }
  }

  ScanResult r;
  // Starts at the whole canvas area, and keeps that value when no tappable region is found.
  r.smallest = w * h;
  std::vector<int> stack, members;
  for (int start = 0; start < w * h; ++start) {
    if (boundary[start]) continue;
    boundary[start] = 2;
    stack.push_back(start);
    int area = 0;
    bool border = false;
    members.clear();
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      ++area;
      members.push_back(p);
      int x = p % w, y = p / w;
      // Since the outermost ring is wall, a region reaches the border when it touches the ring
      // just inside it.
      if (x == 1 || y == 1 || x == w - 2 || y == h - 2) border = true;
      for (int q : {p + 1, p - 1, p + w, p - w}) {
        if (!boundary[q]) {
          // Marked when pushed, not when popped, so a pixel enters the stack once and is counted
          // once in the area.
          boundary[q] = 2;
          stack.push_back(q);
        }
      }
    }
    if (border) {
      ++r.borderRegions;
    } else if (area < minArea) {
      ++r.specks;
      // Marks the speck red on the debug picture.
      if (!debugFile.empty()) {
        unsigned char* out = cairo_image_surface_get_data(canvas.surface.get());
        // Paints a 7x7 square around each pixel of the speck so that even a single pixel is easy
        // to spot. Only the picture changes; the scan goes on reading `boundary`, so later counts
        // are unaffected.
        for (int q : members) {
          int qx = q % w, qy = q / w;
          for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
              int x2 = qx + dx, y2 = qy + dy;
              if (x2 < 0 || y2 < 0 || x2 >= w || y2 >= h) continue;
              reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y2) * stride)[x2] = 0xFFFF0000;
            }
          }
        }
      }
    } else {
      ++r.regions;
      r.smallest = std::min(r.smallest, area);
    }
  }
  if (!debugFile.empty() && r.specks > 0) {
    cairo_surface_mark_dirty(canvas.surface.get());
    writePng(canvas.surface.get(), debugFile);
  }
  return r;
}

// One trial of a page: which size folder the picture comes from and the canvas it is laid on. The
// two are separate so that one picture can be tried at several scales.
struct CanvasCase {
  const char* sizeFolder;
  int w, h;
  int minArea;    // a fingertip's worth of pixels on this canvas
  bool tapSizes;  // also require every region to be tappable
};
// The smallest and largest canvases, and the smallest screen that gets the 1024 set. There,
// the downscaled lines must still close every region; tap sizes are judged at the two ends.
constexpr CanvasCase kCanvases[] = {
    {"480", 480, 640, 60, true}, {"1024", 1536, 2048, 600, true}, {"1024", 675, 900, 120, false}};

void checkPageLines(int* failures, const std::string& label, const fs::path& dir,
                    std::string_view name, bool verbose) {
  for (const CanvasCase& c : kCanvases) {
    fs::path file = dir / c.sizeFolder / (std::string(name) + ".png");
    Surface s = loadPng(file);
    if (!s) continue;  // reported by the file checks
    fs::path debugFile;
    if (const char* debugDir = std::getenv("ASSETGEN_DEBUG_DIR")) {
      debugFile = fs::path(debugDir) / (std::string(name) + "-" + c.sizeFolder + ".png");
    }
    ScanResult r = scanPage(s.get(), c.w, c.h, c.minArea, debugFile);
    std::string where =
        label + " " + std::string(name) + " on " + std::to_string(c.w) + "x" + std::to_string(c.h);
    if (verbose) {
      std::lock_guard<std::mutex> lock(gReportMutex);
      std::printf("%-28s regions %3d  specks %2d  smallest %6d  border %d\n", where.c_str(),
                  r.regions, r.specks, r.smallest, r.borderRegions);
    }
    // None is as wrong as two: zero means the outside was not found, and more than one means that
    // a further area runs off the page or that lines cut the outside apart.
    if (r.borderRegions != 1) {
      fail(failures, where + ": " + std::to_string(r.borderRegions) +
                         " regions reach the canvas border (only the outside may)");
    }
    // Where tap sizes are not judged, specks count as regions, since shrinking makes some areas
    // fall below minArea. There, 12 regions and 4 specks make 16 and pass; on the other canvases
    // 12 regions fail.
    if (r.regions + (c.tapSizes ? 0 : r.specks) < 15) {
      fail(failures, where + ": only " + std::to_string(r.regions) + " regions");
    }
    if (r.regions + r.specks > 300) {
      fail(failures, where + ": " + std::to_string(r.regions + r.specks) + " regions, over 300");
    }
    if (c.tapSizes && r.specks > 0) {
      fail(failures, where + ": " + std::to_string(r.specks) + " regions too small to tap");
    }
  }
}

std::string fileBytes(const fs::path& file) {
  std::string out;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return out;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
    out.append(buf, n);
  std::fclose(f);
  return out;
}

// Drawing a page again gives the same bytes as the build wrote: nothing depends on time, threads
// or unseeded randomness.
void checkRedrawnSame(int* failures, const fs::path& dir, std::string_view name) {
  PageDraw draw = findPage(name);
  fs::path file = dir / (std::string(name) + ".png");
  // A missing file is already reported by expectPicture, and a name without a drawing function has
  // nothing to compare.
  if (!draw || !fs::exists(file)) return;
  Picture pic = renderPage(draw, 480);
  // Compares the encoded files, not the pixels, so a change in PNG encoding counts as a difference
  // too.
  if (pngBytes(pic.surface.get()) != fileBytes(file)) {
    fail(failures,
         "drawing " + std::string(name) + " again gives other bytes than " + file.string());
  }
}

}  // namespace

int checkAssets(const fs::path& dir) {
  int failures = 0;
  const bool verbose = std::getenv("ASSETGEN_VERBOSE") != nullptr;

  std::set<std::string_view> all(kAllColoringPages.begin(), kAllColoringPages.end());
  if (all.size() != kAllColoringPages.size()) fail(&failures, "duplicate page names");
  std::set<std::string_view> sorted(kSortedColoringPages.begin(), kSortedColoringPages.end());
  if (sorted.size() != kSortedColoringPages.size()) fail(&failures, "duplicate featured pages");
  for (std::string_view n : kSortedColoringPages) {
    if (!all.count(n)) fail(&failures, "featured page not shipped: " + std::string(n));
  }
  for (std::string_view n : kNotSuitedForSmallScreensColoringPages) {
    if (!all.count(n)) fail(&failures, "small-screen exclusion not shipped: " + std::string(n));
  }
  int further = 0;
  std::set<std::string_view> notSuited(kNotSuitedForSmallScreensColoringPages.begin(),
                                       kNotSuitedForSmallScreensColoringPages.end());
  for (std::string_view n : kAllColoringPages) {
    // Counts pages that are neither featured nor excluded from small screens; at least one must
    // exist.
    if (!sorted.count(n) && !notSuited.count(n)) ++further;
  }
  if (further < 1) fail(&failures, "no page outside the two lists");

  std::vector<Job> jobs;
  for (std::string_view n : kAllColoringPages) {
    std::string name(n);
    expectPicture(&failures, dir / "ColoringPages/1024" / (name + ".png"), 1024);
    expectPicture(&failures, dir / "ColoringPages/480" / (name + ".png"), 480);
    expectPicture(&failures, dir / "ColoringPagesSheet" / (name + ".png"));
    // The job holds references to `failures` and `dir`, so it must have finished before
    // checkAssets returns. It takes the view `n` by value because `name` ends with this loop pass.
    // It returns true even when a check fails; problems travel through the counter alone.
    jobs.push_back([&failures, &dir, n, verbose] {
      checkPageLines(&failures, "page", dir / "ColoringPages", n, verbose);
      checkRedrawnSame(&failures, dir / "ColoringPages/480", n);
      return true;
    });
  }
  for (std::string_view n : kDeprecatedColoringPages) {
    std::string name(n);
    if (all.count(n)) fail(&failures, "retired page still shipped: " + name);
    expectPicture(&failures, dir / "DeprecatedColoringPages/1024" / (name + ".png"), 1024);
    expectPicture(&failures, dir / "DeprecatedColoringPages/480" / (name + ".png"), 480);
    jobs.push_back([&failures, &dir, n, verbose] {
      checkPageLines(&failures, "retired page", dir / "DeprecatedColoringPages", n, verbose);
      return true;
    });
  }
  runJobs(jobs);

  for (std::string_view n : kSortedStamps) {
    std::string name(n);
    // A stamp may live in either folder, so it is missing only when both lack it.
    if (!fs::exists(dir / "Stampsheet/Theme" / (name + ".png")) &&
        !fs::exists(dir / "Stampsheet/Common" / (name + ".png"))) {
      fail(&failures, "featured stamp missing: " + name);
    }
  }
  int stamps = 0;
  for (const char* sheet : {"Stampsheet/Theme", "Stampsheet/Common"}) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception. It adds no stamps, and the minimum below then reports the shortage.
    for (const auto& e : fs::directory_iterator(dir / sheet, ec)) {
      if (e.path().extension() == ".png") ++stamps;
    }
  }
  if (stamps < 40) fail(&failures, "only " + std::to_string(stamps) + " stamps");

  for (std::string_view brush : kBrushTextureNames) {
    expectPicture(&failures, dir / "LineTextures" / (std::string(brush) + ".png"));
    expectPicture(&failures, dir / "LinecapTextures" / (std::string(brush) + ".png"));
  }
  expectPicture(&failures, dir / "IndexImage/background-wide-clean-large.png");
  for (std::string_view code : kLanguageCodes) {
    // Every language needs the full set: 9 codes by 14 buttons make 126 pictures, each reported
    // separately when missing.
    for (std::string_view button : kTranslatedButtonNames) {
      expectPicture(&failures, dir / ("Translate/translatesheet_" + std::string(code)) /
                                   (std::string(button) + ".png"));
    }
  }
  for (std::string_view app : kCompanionAppPackageNames) {
    expectPicture(&failures, dir / "OtherAppIcons/iconsheet" / (std::string(app) + ".png"));
  }
  if (failures == 0) std::printf("assetgen --check: all resources in order\n");
  return failures;
}

}  // namespace cb::assetgen
