// Brush textures: white on transparent so the line's tint gives the colour. A line texture's
// x runs along the line (one tile per line width) and wraps without a seam; its y runs across.
// A cap texture holds the start cap with its straight edge on the right, where the line begins;
// the renderer mirrors it for the end, so a dot (two caps) shows the whole shape.
// The spray's line texture is kSprayTiles tiles side by side that join in any order; the
// renderer picks one per tile of the line, so a long stroke never shows a repeat.
#include <cmath>
#include <string>

#include "assets.h"
#include "canvas.h"

namespace cb::assetgen {

namespace {

namespace fs = std::filesystem;
constexpr int kTile = 128;
constexpr double kT = kTile;
constexpr int kSprayTiles = 8;

double smoothstep(double e0, double e1, double x) {
  double t = std::fmin(std::fmax((x - e0) / (e1 - e0), 0.0), 1.0);
  return t * t * (3 - 2 * t);
}

// Alpha across the glow line at distance d (0 centre, 0.5 edge) from its middle: a solid core
// in a wide soft halo that fades out before the edge. The renderer lays a narrower, whiter copy
// of the same profile over it for the bright centre.
double glowAlpha(double d) {
  double core = 1 - smoothstep(0.14, 0.19, d);
  double halo = 0.62 * std::exp(-(d / 0.24) * (d / 0.24)) * (1 - smoothstep(0.36, 0.5, d));
  return std::fmax(core, halo);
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

void white(cairo_t* cr) {
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
}

// One droplet: mostly fine mist, now and then a bigger drop, not all equally dense.
struct Droplet {
  double r, alpha;
};
Droplet droplet(Rng& rng) {
  double r = rng.uniform() < 0.85 ? rng.range(0.9, 2.0) : rng.range(2.2, 3.4);
  return {r, rng.range(0.65, 1.0)};
}

// Whether a droplet at distance d from the stroke's middle is kept: dots thin out outwards.
bool keptAt(Rng& rng, double d) {
  const double spread = 0.17 * kT;
  return rng.uniform() <= std::exp(-0.5 * (d / spread) * (d / spread));
}

void dot(cairo_t* cr, double x, double y, const Droplet& d) {
  cairo_set_source_rgba(cr, 1, 1, 1, d.alpha);
  circlePath(cr, x, y, d.r);
  cairo_fill(cr);
}

constexpr double kSprayDensity = 0.05;  // candidates per square texel
constexpr double kMaxDrop = 3.4;

// The line's tiles. Droplets near a tile border are the same in every tile and drawn at every
// border, so any tile may follow any other; the rest differ from tile to tile.
void sprayLine(cairo_t* cr) {
  Rng shared(0x5eed1);
  const int seam = static_cast<int>(kSprayDensity * 2 * kMaxDrop * kT);
  for (int i = 0; i < seam; ++i) {
    double x = shared.range(-kMaxDrop, kMaxDrop), y = shared.range(0, kT);
    Droplet d = droplet(shared);
    if (!keptAt(shared, std::fabs(y - kT / 2)) || y < d.r || y > kT - d.r) continue;
    for (int k = 0; k <= kSprayTiles; ++k)
      dot(cr, k * kT + x, y, d);
  }
  const int inner = static_cast<int>(kSprayDensity * (kT - 2 * kMaxDrop) * kT);
  for (int k = 0; k < kSprayTiles; ++k) {
    Rng rng(0x5eed10 + static_cast<uint64_t>(k));
    for (int i = 0; i < inner; ++i) {
      double x = rng.range(kMaxDrop, kT - kMaxDrop), y = rng.range(0, kT);
      Droplet d = droplet(rng);
      if (!keptAt(rng, std::fabs(y - kT / 2)) || y < d.r || y > kT - d.r) continue;
      dot(cr, k * kT + x, y, d);
    }
  }
}

// The cap: the same density by distance from the point where the line starts, so the two meet
// without a change.
void sprayCap(cairo_t* cr) {
  Rng rng(0x5eed2);
  const int candidates = static_cast<int>(kSprayDensity * kT / 2 * kT);
  for (int i = 0; i < candidates; ++i) {
    double x = rng.range(kT / 2, kT), y = rng.range(0, kT);
    Droplet d = droplet(rng);
    if (!keptAt(rng, std::hypot(kT - x, y - kT / 2)) || y < d.r || y > kT - d.r) continue;
    dot(cr, std::fmin(x, kT - d.r), y, d);
  }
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
                  const std::function<void(Picture&)>& draw, int tiles = 1) {
  Picture pic = makePicture(kTile * tiles, kTile);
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
    sprayLine(cr);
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
    sprayCap(cr);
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
      return writeTexture(
          out, "LineTextures", name, [name](Picture& p) { drawLine(name, p); },
          name == "spray" ? kSprayTiles : 1);
    });
    jobs.push_back([out, name] {
      return writeTexture(out, "LinecapTextures", name, [name](Picture& p) { drawCap(name, p); });
    });
  }
}

}  // namespace cb::assetgen
