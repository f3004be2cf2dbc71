// Brush textures: white on transparent so the line's tint gives the colour. A line texture's
// x runs along the line (one tile per line width) and wraps without a seam; its y runs across.
// A cap texture holds the start cap with its straight edge on the right, where the line begins;
// the renderer mirrors it for the end, so a dot (two caps) shows the whole shape.
#include <cmath>
#include <string>

#include "assets.h"
#include "canvas.h"

namespace cb::assetgen {

namespace {

namespace fs = std::filesystem;
constexpr int kTile = 128;
constexpr double kT = kTile;

// Alpha across the glow line at distance d (0 centre, 0.5 edge) from its middle.
double glowAlpha(double d) {
  if (d <= 0.16) return 1.0;
  double t = (d - 0.16) / 0.32;
  return t >= 1 ? 0.0 : std::pow(1 - t, 2.2);
}

// Writes per-pixel alpha from f(x, y) in tile units; white colour.
template <typename F>
void paintAlpha(Picture& pic, F f) {
  cairo_surface_flush(pic.surface.get());
  unsigned char* data = cairo_image_surface_get_data(pic.surface.get());
  int stride = cairo_image_surface_get_stride(pic.surface.get());
  for (int y = 0; y < pic.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < pic.width; ++x) {
      double a = std::fmin(std::fmax(f((x + 0.5) / kT, (y + 0.5) / kT), 0.0), 1.0);
      uint32_t v = static_cast<uint32_t>(std::lround(a * 255));
      row[x] = (v << 24) | (v << 16) | (v << 8) | v;
    }
  }
  cairo_surface_mark_dirty(pic.surface.get());
}

// Soft edge of a band 0.88 wide across the line.
double bandAlpha(double d) {
  return std::fmin(std::fmax((0.44 - d) * kT + 0.5, 0.0), 1.0);
}

// Draws `shape` at x, and at x +- one tile, so shapes crossing the seam wrap.
template <typename F>
void wrapped(double x, F shape) {
  for (double dx : {-kT, 0.0, kT})
    shape(x + dx);
}

void white(cairo_t* cr) {
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
}

void sprayDots(cairo_t* cr, bool cap) {
  Rng rng(cap ? 0x5eed2 : 0x5eed1);
  white(cr);
  // Dots thin out away from the middle of the stroke. The cap uses the same density by
  // distance from the point where the line starts, so the two meet without a change.
  const double spread = 0.16 * kT;
  const int candidates = cap ? 280 : 560;
  for (int i = 0; i < candidates; ++i) {
    double x = cap ? rng.range(kT / 2, kT) : rng.range(0, kT);
    double y = rng.range(0, kT);
    double r = rng.range(1.4, 3.6);
    double d = cap ? std::hypot(kT - x, y - kT / 2) : std::fabs(y - kT / 2);
    if (rng.uniform() > std::exp(-0.5 * (d / spread) * (d / spread))) continue;
    if (y < r || y > kT - r) continue;
    if (cap) {
      circlePath(cr, std::fmin(x, kT - r), y, r);
    } else {
      wrapped(x, [&](double px) { circlePath(cr, px, y, r); });
    }
  }
  cairo_fill(cr);
}

void stripes(cairo_t* cr) {
  white(cr);
  const double period = kT / 4;
  for (double x = -kT; x < 2 * kT; x += period) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + period * 0.5, 0);
    cairo_line_to(cr, x + period * 0.5 + kT, kT);
    cairo_line_to(cr, x + kT, kT);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
}

void sling(cairo_t* cr) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  white(cr);
  cairo_set_line_width(cr, kT * 0.2);
  cairo_move_to(cr, -kT * 0.1, kT / 2 + kT * 0.28 * std::sin(-0.1 * 2 * kPi));
  for (double x = -kT * 0.1; x <= kT * 1.1; x += 1) {
    cairo_line_to(cr, x, kT / 2 + kT * 0.28 * std::sin(x / kT * 2 * kPi));
  }
  cairo_stroke(cr);
}

// The left half of a shape centred on the right edge.
void leftHalf(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kT, kT);
  cairo_clip(cr);
}

bool writeTexture(const fs::path& out, const char* folder, std::string_view name,
                  const std::function<void(Picture&)>& draw) {
  Picture pic = makePicture(kTile, kTile);
  draw(pic);
  return writePng(pic.surface.get(), out / folder / (std::string(name) + ".png"));
}

void drawLine(std::string_view name, Picture& pic) {
  cairo_t* cr = pic.cr.get();
  if (name == "thickline") {
    paintAlpha(pic, [](double, double v) { return bandAlpha(std::fabs(v - 0.5)); });
  } else if (name == "glow") {
    paintAlpha(pic, [](double, double v) { return glowAlpha(std::fabs(v - 0.5)); });
  } else if (name == "spray") {
    sprayDots(cr, false);
  } else if (name == "stripes") {
    cairo_rectangle(cr, 0, kT * 0.06, kT, kT * 0.88);
    cairo_clip(cr);
    stripes(cr);
  } else if (name == "hearts") {
    white(cr);
    heartPath(cr, kT / 2, kT / 2 + 3, kT * 0.8);
    cairo_fill(cr);
  } else if (name == "stars") {
    white(cr);
    starPath(cr, kT / 2, kT / 2 + 4, kT * 0.45, kT * 0.19, 5);
    cairo_fill(cr);
  } else if (name == "circles") {
    white(cr);
    circlePath(cr, kT / 2, kT / 2, kT * 0.38);
    cairo_fill(cr);
  } else if (name == "slingers") {
    sling(cr);
  }
}

void drawCap(std::string_view name, Picture& pic) {
  cairo_t* cr = pic.cr.get();
  if (name == "thickline") {
    paintAlpha(pic, [](double u, double v) {
      return u > 1 ? 0.0 : bandAlpha(std::hypot(u - 1, v - 0.5));
    });
  } else if (name == "glow") {
    paintAlpha(pic, [](double u, double v) { return glowAlpha(std::hypot(u - 1, v - 0.5)); });
  } else if (name == "spray") {
    sprayDots(cr, true);
  } else if (name == "stripes") {
    circlePath(cr, kT, kT / 2, kT * 0.44);
    cairo_clip(cr);
    stripes(cr);
  } else if (name == "hearts") {
    leftHalf(cr);
    white(cr);
    heartPath(cr, kT, kT / 2 + 3, kT * 0.8);
    cairo_fill(cr);
  } else if (name == "stars") {
    leftHalf(cr);
    white(cr);
    starPath(cr, kT, kT / 2 + 4, kT * 0.45, kT * 0.19, 5);
    cairo_fill(cr);
  } else if (name == "circles") {
    white(cr);
    circlePath(cr, kT, kT / 2, kT * 0.38);
    cairo_fill(cr);
  } else if (name == "slingers") {
    white(cr);
    circlePath(cr, kT, kT / 2, kT * 0.3);
    cairo_fill(cr);
  }
}

}  // namespace

void addBrushJobs(const fs::path& out, std::vector<Job>& jobs) {
  for (std::string_view name : kBrushTextureNames) {
    jobs.push_back([out, name] {
      return writeTexture(out, "LineTextures", name, [name](Picture& p) { drawLine(name, p); });
    });
    jobs.push_back([out, name] {
      return writeTexture(out, "LinecapTextures", name, [name](Picture& p) { drawCap(name, p); });
    });
  }
}

}  // namespace cb::assetgen
