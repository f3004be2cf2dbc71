// Mandalas and geometric patterns: built from rings and tilings so each stays tidy and countable.
#include <cmath>
#include <vector>

#include "canvas.h"
#include "pages.h"

namespace cb::assetgen {

namespace {

constexpr double kCx = kPageW / 2;
constexpr double kCy = kPageH / 2;

enum class Ring { Petals, RoundPetals, DoublePetals, Circles, Zigzag, Scallops, Hearts, Spokes };
// One band of n equal elements between the inner radius r0 and the outer radius r1. n is a divisor
// in the angle and width sums, so it must not be 0.
struct RingSpec {
  Ring kind;
  int n;
  double r0, r1;
  // With 0.5 the elements sit halfway between those of an unshifted ring of the same n.
  double phase = 0;  // in units of one element's angle
};
// Rings are listed from the inside out. In the table below each r0 equals the r1 before it and the
// first r0 equals centre, so the bands join without gaps.
struct MandalaSpec {
  double centre;
  std::vector<RingSpec> rings;
  bool frame = false;
};

// Element 0 points straight up, and angles grow clockwise because y runs down. With n = 8 and no
// phase, i = 2 gives 0, which is to the right.
double angleOf(const RingSpec& s, int i, double extra = 0) {
  return -kPi / 2 + 2 * kPi * (i + s.phase + extra) / s.n;
}

// Each case only builds a path; the shared call after the switch strokes it.
void ring(cairo_t* cr, const RingSpec& s) {
  double band = s.r1 - s.r0;
  double mid = (s.r0 + s.r1) / 2;
  // The length along the middle circle that one element may take. Widths use the smaller of a
  // share of this and a share of the band, so elements neither crowd their neighbours nor outgrow
  // the ring. Eight petals from 55 to 150 have arc 80.5 and band 95, so the width is the smaller
  // of 58 and 66.5.
  double arc = 2 * kPi * mid / s.n;
  switch (s.kind) {
    case Ring::Petals:
      for (int i = 0; i < s.n; ++i) {
        petalPath(cr, kCx, kCy, s.r0, s.r1, angleOf(s, i), std::fmin(arc * 0.72, band * 0.7));
      }
      break;
    case Ring::RoundPetals:
      for (int i = 0; i < s.n; ++i) {
        roundPetalPath(cr, kCx, kCy, s.r0, s.r1, angleOf(s, i), std::fmin(arc * 0.55, band * 0.6));
      }
      break;
    case Ring::DoublePetals:
      for (int i = 0; i < s.n; ++i) {
        double w = std::fmin(arc * 0.75, band * 0.7);
        petalPath(cr, kCx, kCy, s.r0, s.r1, angleOf(s, i), w);
        // The inner petal is inset by 22% of the band at both ends, leaving a rim to colour.
        petalPath(cr, kCx, kCy, s.r0 + band * 0.22, s.r1 - band * 0.22, angleOf(s, i), w * 0.45);
      }
      break;
    case Ring::Circles: {
      // Circles from 150 to 230 with n = 8 get radius 28.8 from the band, as the arc would allow
      // 53.7.
      double rc = std::fmin(band / 2 * 0.72, arc / 2 * 0.72);
      for (int i = 0; i < s.n; ++i) {
        double a = angleOf(s, i);
        circlePath(cr, kCx + mid * std::cos(a), kCy + mid * std::sin(a), rc);
      }
      break;
    }
    case Ring::Zigzag:
      cairo_new_sub_path(cr);
      // Goes round in half elements: even steps lie on r0, odd ones on r1. Step 2n comes back to
      // the starting point.
      for (int i = 0; i <= 2 * s.n; ++i) {
        double a = angleOf(s, 0, i / 2.0);
        double r = (i % 2 == 0) ? s.r0 : s.r1;
        double x = kCx + r * std::cos(a), y = kCy + r * std::sin(a);
        if (i == 0) {
          cairo_move_to(cr, x, y);
        } else {
          cairo_line_to(cr, x, y);
        }
      }
      cairo_close_path(cr);
      break;
    case Ring::Scallops:
      cairo_new_sub_path(cr);
      for (int i = 0; i < s.n; ++i) {
        double a0 = angleOf(s, i), a1 = angleOf(s, i + 1);
        double d = (a1 - a0) * 0.1;
        // A curve does not reach its control points, so they are placed beyond r1. For 16 scallops
        // from 320 to 362 they lie at 374.6 and the tops come to about 356.
        double rc = s.r1 + band * 0.3;
        // Only the first scallop moves the pen; the others start where the previous one ended,
        // which makes a single closed outline.
        if (i == 0) cairo_move_to(cr, kCx + s.r0 * std::cos(a0), kCy + s.r0 * std::sin(a0));
        cairo_curve_to(cr, kCx + rc * std::cos(a0 + d), kCy + rc * std::sin(a0 + d),
                       kCx + rc * std::cos(a1 - d), kCy + rc * std::sin(a1 - d),
                       kCx + s.r0 * std::cos(a1), kCy + s.r0 * std::sin(a1));
      }
      cairo_close_path(cr);
      break;
    case Ring::Hearts: {
      double size = std::fmin(band * 0.8, arc * 0.8);
      for (int i = 0; i < s.n; ++i) {
        double a = angleOf(s, i);
        // At the top of the ring a is -pi/2, so the turn is 0; elsewhere each heart turns with its
        // place on the ring.
        heartPath(cr, kCx + mid * std::cos(a), kCy + mid * std::sin(a), size, a + kPi / 2);
      }
      break;
    }
    case Ring::Spokes:
      for (int i = 0; i < s.n; ++i) {
        double a = angleOf(s, i);
        cairo_move_to(cr, kCx + s.r0 * std::cos(a), kCy + s.r0 * std::sin(a));
        cairo_line_to(cr, kCx + s.r1 * std::cos(a), kCy + s.r1 * std::sin(a));
      }
      break;
  }
  ink(cr);
  // The circle at r1 closes the band and serves as the inner edge of the next one. Scallops form
  // their own outer edge and go without.
  if (s.kind != Ring::Scallops) {
    circlePath(cr, kCx, kCy, s.r1);
    ink(cr);
  }
}

void frame(cairo_t* cr) {
  roundRectPath(cr, 22, 22, kPageW - 44, kPageH - 44, 40);
  ink(cr, kBold);
  // Corner fans fill the space the circle leaves.
  const double cs[4][2] = {
      {22, 22}, {kPageW - 22, 22}, {22, kPageH - 22}, {kPageW - 22, kPageH - 22}};
  for (const auto& c : cs) {
    for (double r : {80.0, 130.0}) {
      cairo_new_sub_path(cr);
      // The signs point from the corner into the page, so one curve serves all four: 1, 1 at the
      // top left and -1, -1 at the bottom right.
      double sx = c[0] < kCx ? 1 : -1, sy = c[1] < kCy ? 1 : -1;
      cairo_move_to(cr, c[0] + sx * r, c[1]);
      cairo_curve_to(cr, c[0] + sx * r, c[1] + sy * r * 0.6, c[0] + sx * r * 0.6, c[1] + sy * r,
                     c[0], c[1] + sy * r);
      ink(cr);
    }
  }
}

// Draws the frame if wanted, then the centre, then the rings outwards. The save and restore keep
// the shrinking below from reaching the caller.
void mandala(cairo_t* cr, const MandalaSpec& m) {
  cairo_save(cr);
  if (m.frame) {
    frame(cr);
    // Leave room between the frame and the outer ring.
    cairo_translate(cr, kCx, kCy);
    // The two translations make the shrinking happen about the page centre. The frame's sides are
    // 384 - 22 = 362 from it, so a ring of radius 362 would touch them; scaled, it ends at about
    // 319. Lines drawn from here on thin as well, from 9 to 7.9.
    cairo_scale(cr, 0.88, 0.88);
    cairo_translate(cr, -kCx, -kCy);
  }
  // A plain two-ring centre: finer petals there would close up on small screens.
  double c = std::fmax(m.centre, m.rings.empty() ? 0.0 : m.rings.front().r0);
  circlePath(cr, kCx, kCy, c);
  ink(cr);
  circlePath(cr, kCx, kCy, c * 0.45);
  ink(cr);
  for (const RingSpec& s : m.rings)
    ring(cr, s);
  cairo_restore(cr);
}

using R = Ring;
// clang-format off
const MandalaSpec kMandalas[] = {
    {55, {{R::Petals, 8, 55, 150}, {R::Circles, 8, 150, 230, 0.5}, {R::RoundPetals, 16, 230, 320}, {R::Scallops, 16, 320, 362}}},
    {60, {{R::Hearts, 6, 60, 150}, {R::Zigzag, 12, 150, 215}, {R::Petals, 12, 215, 305}, {R::Scallops, 24, 305, 355}}, true},
    {60, {{R::DoublePetals, 10, 60, 160}, {R::Circles, 10, 160, 225, 0.5}, {R::Zigzag, 20, 225, 275}, {R::RoundPetals, 20, 275, 360}}},
    {65, {{R::Spokes, 12, 65, 140}, {R::Petals, 12, 140, 240, 0.5}, {R::Hearts, 12, 240, 310}, {R::Scallops, 12, 310, 362}}, true},
    {60, {{R::RoundPetals, 8, 60, 140}, {R::Zigzag, 16, 140, 185}, {R::DoublePetals, 16, 185, 300}, {R::Circles, 24, 300, 355}}},
    {60, {{R::Petals, 10, 60, 200}, {R::Circles, 12, 200, 260, 0.5}, {R::Petals, 24, 260, 340}, {R::Scallops, 24, 340, 362}}},
    {60, {{R::Hearts, 7, 60, 140}, {R::RoundPetals, 14, 140, 235}, {R::Zigzag, 14, 235, 285}, {R::Hearts, 14, 285, 355, 0.5}}, true},
    {60, {{R::Zigzag, 8, 60, 120}, {R::Petals, 8, 120, 215, 0.5}, {R::Spokes, 16, 215, 265}, {R::DoublePetals, 16, 265, 362}}},
    {60, {{R::DoublePetals, 8, 60, 150}, {R::Circles, 16, 150, 200}, {R::Petals, 16, 200, 275, 0.5}, {R::Zigzag, 24, 275, 310}, {R::Scallops, 24, 310, 355}}, true},
    {60, {{R::Petals, 10, 60, 140}, {R::Hearts, 12, 140, 200, 0.5}, {R::RoundPetals, 24, 200, 290}, {R::Circles, 24, 290, 340, 0.5}, {R::Scallops, 24, 340, 365}}},
    {60, {{R::RoundPetals, 10, 60, 150}, {R::Zigzag, 20, 150, 195}, {R::DoublePetals, 20, 195, 300, 0.5}, {R::Hearts, 20, 300, 360}}, true},
    {60, {{R::Petals, 10, 60, 135}, {R::Circles, 16, 135, 185, 0.5}, {R::Petals, 16, 185, 265}, {R::Zigzag, 32, 265, 300}, {R::RoundPetals, 32, 300, 365, 0.5}}},
};
// clang-format on

template <int N>
void mandalaPage(cairo_t* cr) {
  // The index is a template argument because PageDraw is a plain function pointer and cannot carry
  // a captured number.
  mandala(cr, kMandalas[N]);
}

// A rounded frame that the patterns sit in.
constexpr double kFx = 40, kFy = 40, kFw = kPageW - 80, kFh = kPageH - 80;
void patternFrame(cairo_t* cr) {
  roundRectPath(cr, kFx, kFy, kFw, kFh, 36);
  ink(cr, kBold);
}

void hexagons(cairo_t* cr) {
  patternFrame(cr);
  // h is the height between the flat sides of a hexagon with corner radius r, about 114.3 for 66.
  const double r = 66, h = r * std::sqrt(3.0);
  int col = 0;
  // Columns stand 1.5 r = 99 apart and odd ones drop by half a height, which makes neighbours
  // share their sides. From x = 136 this fits six columns, the last at 631, before the margin
  // stops it.
  for (double x = kFx + 30 + r; x + r <= kFx + kFw - 24; x += 1.5 * r, ++col) {
    double y0 = kFy + 30 + h / 2 + ((col % 2) ? h / 2 : 0);
    int row = 0;
    for (double y = y0; y + h / 2 <= kFy + kFh - 24; y += h, ++row) {
      polygonPath(cr, x, y, r, 6, 0);
      ink(cr);
      if ((row + col) % 2 == 0) {
        circlePath(cr, x, y, r * 0.5);
      } else {
        starPath(cr, x, y, r * 0.62, r * 0.3, 6, 0);
      }
      ink(cr);
    }
  }
}

void squares(cairo_t* cr) {
  patternFrame(cr);
  const int cols = 6, rows = 8;
  const double s = 104, x0 = kPageW / 2 - cols * s / 2, y0 = kPageH / 2 - rows * s / 2;
  // Runs to cols inclusive, since six cells need seven lines.
  for (int i = 0; i <= cols; ++i) {
    cairo_move_to(cr, x0 + i * s, y0);
    cairo_line_to(cr, x0 + i * s, y0 + rows * s);
  }
  for (int j = 0; j <= rows; ++j) {
    cairo_move_to(cr, x0, y0 + j * s);
    cairo_line_to(cr, x0 + cols * s, y0 + j * s);
  }
  ink(cr);
  for (int i = 0; i < cols; ++i) {
    for (int j = 0; j < rows; ++j) {
      double x = x0 + i * s, y = y0 + j * s;
      if ((i + j) % 2 == 0) {
        circlePath(cr, x + s / 2, y + s / 2, s * 0.32);
      } else {
        // A diamond through the midpoints of the cell's sides; it leaves four corner triangles to
        // colour.
        cairo_move_to(cr, x + s / 2, y);
        cairo_line_to(cr, x + s, y + s / 2);
        cairo_line_to(cr, x + s / 2, y + s);
        cairo_line_to(cr, x, y + s / 2);
        cairo_close_path(cr);
      }
      ink(cr);
    }
  }
}

void spiralSquares(cairo_t* cr) {
  patternFrame(cr);
  const double theta = 15 * kPi / 180;
  // A square turned by theta needs a box cos + sin times its side, so this factor puts its corners
  // on the sides of the square before. At 15 degrees it is 0.816, taking 300 to 245.
  const double shrink = 1 / (std::cos(theta) + std::sin(theta));
  const double side0 = 300;
  const double cs[4][2] = {{kPageW / 2 - 155, kPageH / 2 - 230},
                           {kPageW / 2 + 155, kPageH / 2 - 230},
                           {kPageW / 2 - 155, kPageH / 2 + 230},
                           {kPageW / 2 + 155, kPageH / 2 + 230}};
  for (int q = 0; q < 4; ++q) {
    double side = side0, a = 0;
    // Spirals 0 and 3 turn one way, 1 and 2 the other, so side-by-side blocks mirror each other.
    double dir = (q % 3 == 0) ? 1 : -1;
    for (int k = 0; k < 6; ++k) {
      cairo_save(cr);
      cairo_translate(cr, cs[q][0], cs[q][1]);
      cairo_rotate(cr, a);
      cairo_rectangle(cr, -side / 2, -side / 2, side, side);
      // The path survives the restore, so the rectangle stays turned when it is stroked.
      cairo_restore(cr);
      ink(cr);
      side *= shrink;
      a += dir * theta;
    }
    // After six reductions side is about 89, so this circle has radius 27 and fits in the
    // innermost square.
    circlePath(cr, cs[q][0], cs[q][1], side * 0.3);
    ink(cr);
  }
}

void triangles(cairo_t* cr) {
  patternFrame(cr);
  const double s = 120, h = s * std::sqrt(3.0) / 2;
  const int rows = 8;
  const double y0 = kPageH / 2 - rows * h / 2;
  for (int j = 0; j < rows; ++j) {
    double y = y0 + j * h;
    double off = (j % 2) ? s / 2 : 0;
    // Starts at -1 and runs past the right edge, leaving the tests below to drop what does not
    // fit. Odd rows are shifted by 60, and their first downward triangle, from x = 74, comes from
    // i = -1. Every row ends up with nine triangles.
    for (int i = -1; i < 8; ++i) {
      double x = kFx + 34 + off + i * s;
      // Upward triangle, and the downward one to its right, only when wholly inside the frame.
      if (x >= kFx + 30 && x + s <= kFx + kFw - 30) {
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x + s / 2, y);
        cairo_line_to(cr, x + s, y + h);
        cairo_close_path(cr);
        ink(cr);
        // Set below half height because an upward triangle is widest at its base.
        circlePath(cr, x + s / 2, y + h * 0.62, s * 0.17);
        ink(cr);
      }
      if (x + s / 2 >= kFx + 30 && x + 1.5 * s <= kFx + kFw - 30) {
        cairo_move_to(cr, x + s / 2, y);
        cairo_line_to(cr, x + 1.5 * s, y);
        cairo_line_to(cr, x + s, y + h);
        cairo_close_path(cr);
        ink(cr);
      }
    }
  }
}

void quilt(cairo_t* cr) {
  patternFrame(cr);
  const int cols = 4, rows = 5;
  const double s = 160, x0 = kPageW / 2 - cols * s / 2, y0 = kPageH / 2 - rows * s / 2;
  for (int i = 0; i <= cols; ++i) {
    cairo_move_to(cr, x0 + i * s, y0);
    cairo_line_to(cr, x0 + i * s, y0 + rows * s);
  }
  for (int j = 0; j <= rows; ++j) {
    cairo_move_to(cr, x0, y0 + j * s);
    cairo_line_to(cr, x0 + cols * s, y0 + j * s);
  }
  ink(cr);
  for (int i = 0; i < cols; ++i) {
    for (int j = 0; j < rows; ++j) {
      double cx = x0 + i * s + s / 2, cy = y0 + j * s + s / 2;
      // A step across changes the remainder by 1 and a step down by 2, so cells sharing a side
      // never get the same motif. Each column of five shows all five: column 0 runs 0, 2, 4, 1, 3.
      switch ((i + 2 * j) % 5) {
        case 0:
          heartPath(cr, cx, cy + 4, s * 0.62);
          ink(cr);
          heartPath(cr, cx, cy + 2, s * 0.3);
          break;
        case 1:
          starPath(cr, cx, cy + 4, s * 0.4, s * 0.18, 5);
          break;
        case 2:
          circlePath(cr, cx, cy, s * 0.12);
          for (int k = 0; k < 6; ++k) {
            roundPetalPath(cr, cx, cy, s * 0.12, s * 0.4, 2 * kPi * k / 6, s * 0.2);
          }
          break;
        case 3:
          circlePath(cr, cx, cy, s * 0.38);
          ink(cr);
          circlePath(cr, cx, cy, s * 0.2);
          break;
        default:
          polygonPath(cr, cx, cy, s * 0.4, 4);
          ink(cr);
          polygonPath(cr, cx, cy, s * 0.2, 4, 0);
          break;
      }
      // Strokes the last path of every motif; cases with a second figure stroke the first
      // themselves.
      ink(cr);
    }
  }
}

void starTiles(cairo_t* cr) {
  patternFrame(cr);
  const int cols = 4, rows = 5;
  const double s = 160, x0 = kPageW / 2 - cols * s / 2, y0 = kPageH / 2 - rows * s / 2;
  for (int i = 0; i < cols; ++i) {
    for (int j = 0; j < rows; ++j) {
      double cx = x0 + i * s + s / 2, cy = y0 + j * s + s / 2;
      // Tips at 0.46 of the cell stop 6.4 short of its edge, so neighbouring stars stay 12.8
      // apart.
      starPath(cr, cx, cy, s * 0.46, s * 0.3, 8, 0);
      ink(cr);
      polygonPath(cr, cx, cy, s * 0.2, 8, kPi / 8);
      ink(cr);
    }
  }
  // Starting at 1 visits only the inner grid corners, where four stars leave a gap for a small
  // diamond.
  for (int i = 1; i < cols; ++i) {
    for (int j = 1; j < rows; ++j) {
      polygonPath(cr, x0 + i * s, y0 + j * s, s * 0.14, 4, 0);
      ink(cr);
    }
  }
}

// Retired page, still found through the deprecated folder.
void starOld(cairo_t* cr) {
  starPath(cr, kCx, kCy, 340, 150, 5);
  ink(cr, kBold);
  starPath(cr, kCx, kCy, 200, 88, 5);
  ink(cr);
  circlePath(cr, kCx, kCy, 50);
  ink(cr);
  for (int i = 0; i < 5; ++i) {
    double a = -kPi / 2 + 2 * kPi * i / 5;
    // Joins the inner corners of the two stars: 88 and 150 are the inner radii given above, and pi
    // / 5 is half the angle between points.
    cairo_move_to(cr, kCx + 88 * std::cos(a + kPi / 5), kCy + 88 * std::sin(a + kPi / 5));
    cairo_line_to(cr, kCx + 150 * std::cos(a + kPi / 5), kCy + 150 * std::sin(a + kPi / 5));
    circlePath(cr, kCx + 260 * std::cos(a), kCy + 260 * std::sin(a), 24);
  }
  ink(cr);
  for (int i = 0; i < 6; ++i) {
    // Two columns by three rows down the sides: i = 3 gives x = 658 and y = 510.
    starPath(cr, 110 + (i % 2) * 548, 140 + (i / 2) * 370, 48, 22, 5);
    ink(cr);
  }
}

}  // namespace

// These names are the keys findPage matches exactly. PageDef holds only a view of them, so they
// must be literals or otherwise outlive the registry. Page numbers start at 1, table indices at 0.
void addPatternPages(std::vector<PageDef>& out) {
  out.push_back({"mandala1", mandalaPage<0>});
  out.push_back({"mandala2", mandalaPage<1>});
  out.push_back({"mandala3", mandalaPage<2>});
  out.push_back({"mandala4", mandalaPage<3>});
  out.push_back({"mandala5", mandalaPage<4>});
  out.push_back({"mandala6", mandalaPage<5>});
  out.push_back({"mandala7", mandalaPage<6>});
  out.push_back({"mandala8", mandalaPage<7>});
  out.push_back({"mandala9", mandalaPage<8>});
  out.push_back({"mandala10", mandalaPage<9>});
  out.push_back({"mandala11", mandalaPage<10>});
  out.push_back({"mandala12", mandalaPage<11>});
  out.push_back({"pattern1", hexagons});
  out.push_back({"pattern2", squares});
  out.push_back({"pattern3", spiralSquares});
  out.push_back({"pattern4", triangles});
  out.push_back({"pattern5", quilt});
  out.push_back({"pattern6", starTiles});
  out.push_back({"star_old", starOld});
}

}  // namespace cb::assetgen
