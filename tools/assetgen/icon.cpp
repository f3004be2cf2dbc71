// The app's icon in the sizes desktop menus ask for: a page with a half-coloured heart on a
// rounded tile, and a crayon across its corner.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets.h"
#include "canvas.h"

namespace cb::assetgen {

namespace {

bool writeIcon(int size, const std::filesystem::path& file) {
  Picture p = makePicture(size, size);
  cairo_t* cr = p.cr.get();
  const double s = size;
  // The tile: a warm gradient, rounded like the app's cards.
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, s);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.42, 0.78, 0.98);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.24, 0.52, 0.93);
  roundRectPath(cr, 0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s, 0.2 * s);
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);

  // The page, slightly turned.
  cairo_save(cr);
  cairo_translate(cr, 0.47 * s, 0.5 * s);
  cairo_rotate(cr, -0.08);
  roundRectPath(cr, -0.29 * s, -0.35 * s, 0.58 * s, 0.7 * s, 0.04 * s);
  setSource(cr, hex(0xffffff));
  cairo_fill(cr);
  // The heart: coloured on its left half, outlined whole. Small icons get a bolder line.
  const double line = std::max(1.0, (size <= 32 ? 0.05 : 0.03) * s);
  cairo_save(cr);
  heartPath(cr, 0, 0.02 * s, 0.4 * s);
  cairo_clip(cr);
  cairo_rectangle(cr, -0.3 * s, -0.3 * s, 0.3 * s, 0.6 * s);
  setSource(cr, hex(0xff4f8b));
  cairo_fill(cr);
  cairo_restore(cr);
  heartPath(cr, 0, 0.02 * s, 0.4 * s);
  setSource(cr, hex(0x222222));
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);

  // The crayon, from the bottom right towards the heart.
  if (size >= 24) {
    cairo_save(cr);
    cairo_translate(cr, 0.74 * s, 0.74 * s);
    cairo_rotate(cr, -kPi / 4);
    const double w = 0.11 * s, len = 0.36 * s;
    cairo_rectangle(cr, -w / 2, -len / 2, w, len);
    setSource(cr, hex(0xffc83d));
    cairo_fill(cr);
    cairo_move_to(cr, -w / 2, -len / 2);
    cairo_line_to(cr, 0, -len / 2 - 0.1 * s);
    cairo_line_to(cr, w / 2, -len / 2);
    cairo_close_path(cr);
    setSource(cr, hex(0xf3d9b1));
    cairo_fill(cr);
    cairo_move_to(cr, -w / 6, -len / 2 - 0.067 * s);
    cairo_line_to(cr, 0, -len / 2 - 0.1 * s);
    cairo_line_to(cr, w / 6, -len / 2 - 0.067 * s);
    cairo_close_path(cr);
    setSource(cr, hex(0xff4f8b));
    cairo_fill(cr);
    cairo_rectangle(cr, -w / 2, -len / 2, w, len);
    cairo_set_line_width(cr, std::max(1.0, 0.015 * s));
    setSource(cr, hex(0x8a5a00));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  return writePng(p.surface.get(), file);
}

}  // namespace

void addIconJobs(const std::filesystem::path& out, std::vector<Job>& jobs) {
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    jobs.push_back([=] { return writeIcon(size, out / "AppIcon" / name); });
  }
}

}  // namespace cb::assetgen
