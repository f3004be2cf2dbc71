// The contact sheet: every page and stamp with its name, for judging the set at a glance.
#include <algorithm>
#include <string>
#include <vector>

#include "assets.h"
#include "canvas.h"
#include "shell/coloring_page_lists.h"

namespace cb::assetgen {

namespace {

namespace fs = std::filesystem;

struct Tile {
  fs::path file;
  std::string label;
};

// Returns null for a missing or unreadable PNG; grid then leaves that picture blank but still
// prints its label, which shows what is absent.
Surface load(const fs::path& file) {
  Surface s(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

void label(cairo_t* cr, const std::string& text, double cx, double y, double maxWidth) {
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
  double size = fitTextSize(cr, text, "DejaVu Sans", 15, maxWidth, false);
  centredText(cr, text, "DejaVu Sans", size, cx, y, false);
}

// Draws tiles in a grid from `top`; returns the y below the grid.
double grid(cairo_t* cr, const std::vector<Tile>& tiles, double top, int cols, double cellW,
            double cellH, double picBox, bool checker) {
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Cells fill row by row: with 8 columns, tile 9 (counting from 0) lands in column 1 of row 1.
    double x = 20 + static_cast<double>(i % cols) * cellW;
    double y = top + static_cast<double>(i / cols) * cellH;
    Surface s = load(tiles[i].file);
    if (s) {
      int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
      // The smaller ratio lets the whole picture fit the square box. A retired page of 360 x 480
      // in a 256 box gets k = 256 / 480 = 0.533 and is shown at 192 x 256.
      double k = std::min(picBox / w, picBox / h);
      double px = x + (cellW - w * k) / 2, py = y + (picBox - h * k) / 2;
      cairo_save(cr);
      if (checker) {
        cairo_rectangle(cr, x + (cellW - picBox) / 2, y, picBox, picBox);
        cairo_set_source_rgb(cr, 0.93, 0.94, 0.96);
        cairo_fill(cr);
      } else {
        cairo_rectangle(cr, px, py, w * k, h * k);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Keeps the path so the outline below can stroke the same rectangle.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      }
      cairo_translate(cr, px, py);
      cairo_scale(cr, k, k);
      // The source must be set after the scale, because cairo fixes a source to the transform in
      // force when it is set.
      cairo_set_source_surface(cr, s.get(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    label(cr, tiles[i].label, x + cellW / 2, y + picBox + 16, cellW - 8);
  }
  // Rounds up: 9 tiles in 8 columns give (9 + 7) / 8 = 2 rows. An empty list gives 0 rows and
  // returns top unchanged.
  int rows = static_cast<int>((tiles.size() + cols - 1) / cols);
  return top + rows * cellH;
}

}  // namespace

// Reads the pictures back from disk, so it has to run after the jobs that write them. A picture
// that fails to load does not make it return false; the result is that of writing the sheet
// itself.
bool writeContactSheet(const fs::path& out) {
  std::vector<Tile> pages;
  for (std::string_view n : kAllColoringPages) {
    std::string name(n);
    pages.push_back({out / "ColoringPagesSheet" / (name + ".png"), name});
  }
  for (std::string_view n : kDeprecatedColoringPages) {
    std::string name(n);
    // Retired pages get no thumbnail, so their 480 rendering is used; it is transparent, which is
    // why grid paints white behind pages.
    pages.push_back({out / "DeprecatedColoringPages/480" / (name + ".png"), name + " (retired)"});
  }
  std::vector<Tile> stamps;
  for (const char* sheet : {"Theme", "Common", "Deprecated"}) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(out / "Stampsheet" / sheet, ec)) {
      if (e.path().extension() == ".png") files.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the sheet the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      stamps.push_back(
          {f, f.stem().string() + (std::string(sheet) == "Deprecated" ? " (retired)" : "")});
    }
  }
  const int cols = 8;
  const double pageCellW = 200, pageCellH = 300, stampCell = 200;
  int pageRows = static_cast<int>((pages.size() + cols - 1) / cols);
  int stampRows = static_cast<int>((stamps.size() + cols - 1) / cols);
  int width = static_cast<int>(40 + cols * pageCellW);
  // Must agree with the offsets used below: the grids start at 70 and, after the pages, 60 further
  // down, so 30 pixels remain under the last stamp row.
  int height = static_cast<int>(80 + pageRows * pageCellH + 60 + stampRows * (stampCell + 20) + 20);
  Picture pic = makePicture(width, height);
  cairo_t* cr = pic.cr.get();
  cairo_set_source_rgb(cr, 0.98, 0.98, 0.99);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
  centredText(cr, "Colouring pages", "DejaVu Sans", 28, width / 2.0, 36);
  double y = grid(cr, pages, 70, cols, pageCellW, pageCellH, 256, false);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
  centredText(cr, "Stamps", "DejaVu Sans", 28, width / 2.0, y + 30);
  grid(cr, stamps, y + 60, cols, pageCellW, stampCell + 20, 170, true);
  return writePng(pic.surface.get(), out / "contact-sheet.png");
}

}  // namespace cb::assetgen
