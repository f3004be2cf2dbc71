// Shared drawing helpers of the resource generator: owned cairo handles, PNG output, a seeded
// random source and the shapes several pictures use.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace cb::assetgen {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent ARGB picture and a context drawing on it.
struct Picture {
  Surface surface;
  Context cr;
  int width = 0;
  int height = 0;
};
Picture makePicture(int width, int height);

// Writes the picture as PNG, creating the folders on the way. False (with a line on stderr) on
// failure.
bool writePng(cairo_surface_t* surface, const std::filesystem::path& file);
// The PNG bytes writePng would write.
std::string pngBytes(cairo_surface_t* surface);

// Small deterministic generator (SplitMix64), so every build draws the same bytes.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next();
  double uniform();  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n); }

 private:
  uint64_t state_;
};

struct Rgb {
  double r, g, b;
};
Rgb hex(uint32_t rgb);
void setSource(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);

struct Pt {
  double x, y;
};

constexpr double kPi = 3.14159265358979323846;

// Paths (no stroke or fill): each starts a new sub-path and closes it.
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
// Heart with its point down, `size` wide, centred on (cx, cy).
void heartPath(cairo_t* cr, double cx, double cy, double size, double angle = 0);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double angle = -kPi / 2);
void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double angle = -kPi / 2);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Pointed petal from the point at distance r0 from (cx, cy) to r1, along angle a, `width` wide.
void petalPath(cairo_t* cr, double cx, double cy, double r0, double r1, double a, double width);
// Rounded petal (tear drop) with its tip at r0 and its round end at r1.
void roundPetalPath(cairo_t* cr, double cx, double cy, double r0, double r1, double a,
                    double width);

// Text centred on (cx, cy) in the given fontconfig family.
void centredText(cairo_t* cr, std::string_view text, const char* family, double size, double cx,
                 double cy, bool bold = true);
// Largest size not above `size` at which the text fits `maxWidth`.
double fitTextSize(cairo_t* cr, std::string_view text, const char* family, double size,
                   double maxWidth, bool bold = true);

}  // namespace cb::assetgen
