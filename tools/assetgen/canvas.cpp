/*
 * Creates cairo pictures, appends shapes to a context's current path, encodes surfaces as PNG and
 * supplies repeatable random numbers. The path helpers only add closed outlines; the caller sets
 * the source and then fills or strokes, so several shapes can be gathered first and painted in one
 * go. The text helpers act at once instead: centredText paints and then clears the path, while
 * fitTextSize only measures.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <system_error>

namespace cb::assetgen {

Picture makePicture(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  p.cr.reset(cairo_create(p.surface.get()));
  return p;
}

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  cairo_surface_flush(surface);
  cairo_status_t st = cairo_surface_write_to_png(surface, file.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", file.c_str(),
                 cairo_status_to_string(st));
    return false;
  }
  return true;
}

std::string pngBytes(cairo_surface_t* surface) {
  std::string out;
  cairo_surface_flush(surface);
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

uint64_t Rng::next() {
  // The step is odd and the sum wraps at 64 bits, so the state takes every 64-bit value before it
  // repeats.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
  // result is (2^53 - 1) / 2^53, so 1 is not reached.
  return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

Rgb hex(uint32_t rgb) {
  return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0,
          static_cast<double>((rgb >> 8) & 0xFF) / 255.0, static_cast<double>(rgb & 0xFF) / 255.0};
}

void setSource(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // Scaling comes last so that rx and ry apply along the ellipse's own turned axes. Points are
  // transformed as they are added, so after the restore a stroke keeps an even width. Neither
  // radius may be zero, as cairo rejects such a matrix.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size, double angle) {
  // Two cubic lobes meeting at a point; unit heart spans x in [-0.5, 0.5], y in [-0.42, 0.5].
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, size, size);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, -0.22);
  cairo_curve_to(cr, 0.08, -0.48, 0.5, -0.5, 0.5, -0.16);
  cairo_curve_to(cr, 0.5, 0.1, 0.2, 0.28, 0, 0.5);
  cairo_curve_to(cr, -0.2, 0.28, -0.5, 0.1, -0.5, -0.16);
  cairo_curve_to(cr, -0.5, -0.5, -0.08, -0.48, 0, -0.22);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double angle) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    double r = (i % 2 == 0) ? rOuter : rInner;
    double a = angle + kPi * i / points;
    double x = cx + r * std::cos(a);
    double y = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double angle) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    double a = angle + 2 * kPi * i / sides;
    double x = cx + r * std::cos(a);
    double y = cy + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  // Only the corners are drawn: cairo_arc joins each one to the previous by a straight line, which
  // gives the sides. r should be at most half the shorter side, or the corners overlap.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

namespace {
// A closed petal along direction a from r0 to r1: two mirrored curves whose control points lie
// `along1` and `along2` from the centre and `across` to the side.
void petalCurves(cairo_t* cr, double cx, double cy, double r0, double r1, double a, double along1,
                 double along2, double across) {
  const double ca = std::cos(a), sa = std::sin(a);
  auto pt = [&](double along, double side, double* x, double* y) {
    *x = cx + along * ca - side * sa;
    *y = cy + along * sa + side * ca;
  };
  double x0, y0, x1, y1, c1x, c1y, c2x, c2y;
  pt(r0, 0, &x0, &y0);
  pt(r1, 0, &x1, &y1);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0, y0);
  pt(along1, across, &c1x, &c1y);
  pt(along2, across, &c2x, &c2y);
  cairo_curve_to(cr, c1x, c1y, c2x, c2y, x1, y1);
  // The way back uses the same control points in reverse order on the other side, which keeps both
  // halves mirror images.
  pt(along2, -across, &c1x, &c1y);
  pt(along1, -across, &c2x, &c2y);
  cairo_curve_to(cr, c1x, c1y, c2x, c2y, x0, y0);
  cairo_close_path(cr);
}
}  // namespace

void petalPath(cairo_t* cr, double cx, double cy, double r0, double r1, double a, double width) {
  const double len = r1 - r0;
  // A cubic with both control points `across` to the side bulges to 0.75 of that distance. For
  // width 40, across is 26.4 and each side reaches 19.8, so the petal is 39.6 wide.
  petalCurves(cr, cx, cy, r0, r1, a, r0 + len * 0.25, r0 + len * 0.75, width * 0.66);
}

void roundPetalPath(cairo_t* cr, double cx, double cy, double r0, double r1, double a,
                    double width) {
  const double len = r1 - r0;
  // The outer control point lies past r1, so the curve arrives almost sideways and the end is
  // round. From 0 to 100 the points are at 35 and 105.
  petalCurves(cr, cx, cy, r0, r1, a, r0 + len * 0.35, r1 + len * 0.05, width * 0.75);
}

static void selectFont(cairo_t* cr, const char* family, double size, bool bold) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void centredText(cairo_t* cr, std::string_view text, const char* family, double size, double cx,
                 double cy, bool bold) {
  std::string s(text);
  selectFont(cr, family, size, bold);
  cairo_text_extents_t te;
  cairo_text_extents(cr, s.c_str(), &te);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // Centres the ink, not the advance: with width 40, bearing 2 and cx 100, x is 78 and the ink
  // runs from 80 to 120.
  double x = cx - te.width / 2 - te.x_bearing;
  // Uses the font's height rather than the text's, so different words at the same cy share a
  // baseline.
  double y = cy + (fe.ascent - fe.descent) / 2;
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
  cairo_new_path(cr);
}

double fitTextSize(cairo_t* cr, std::string_view text, const char* family, double size,
                   double maxWidth, bool bold) {
  std::string s(text);
  // Goes down in whole steps and stops unmeasured at 6 or below, so the text may then still be
  // wider than maxWidth. The caller must draw with the same family and weight for the result to
  // hold.
  for (; size > 6; size -= 1) {
    selectFont(cr, family, size, bold);
    cairo_text_extents_t te;
    cairo_text_extents(cr, s.c_str(), &te);
    if (te.x_advance <= maxWidth) break;
  }
  return size;
}

}  // namespace cb::assetgen
