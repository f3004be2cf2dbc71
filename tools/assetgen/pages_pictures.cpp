// Picture pages: hearts, flowers, animals and things. Shapes are drawn back to front; each solid
// shape first clears what lies behind it, as a pen drawing would leave it out.
#include <cmath>
#include <vector>

#include "canvas.h"
#include "pages.h"

namespace cb::assetgen {

namespace {

// Clears the inside of the current path, then strokes it.
void solid(cairo_t* cr, double width = kLine) {
  // The operator change is held between save and restore, so the stroke that follows is drawn with
  // the caller's operator. The path is not part of cairo's saved state: fill_preserve keeps it and
  // restore leaves it alone, so ink strokes the same outline that was just cleared. Callers such
  // as house start their next shape with a bare cairo_move_to, so they count on ink to use the
  // path up.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill_preserve(cr);
  cairo_restore(cr);
  ink(cr, width);
}

// Appends one segment to the current path and draws nothing itself. Callers gather several
// segments and then call ink once. The leading move_to keeps a segment from joining on to whatever
// was added before it.
void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

// The height is worked out from top, so the bottom edge stays 30 above the page's lower edge
// whatever top is passed. Being solid, the ground wipes anything already drawn in its area: things
// that stand on it have to come later, or stop at its top edge.
void ground(cairo_t* cr, double top = 880) {
  roundRectPath(cr, 30, top, kPageW - 60, kPageH - 30 - top, 30);
  solid(cr);
}

// Traces the flat base from left to right, then the right side, the two bumps and the left side,
// back to the starting point. The sizes are scales, not a bounding box: with w = 220, h is 92.4,
// yet the bumps rise about 0.7 h above cy, not h / 2, and the sides bulge a little past x0 and x1.
// Leave some room around a cloud, since it clears what it covers.
void cloud(cairo_t* cr, double cx, double cy, double w) {
  double h = w * 0.42, x0 = cx - w / 2, x1 = cx + w / 2, yb = cy + h / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0 + h * 0.3, yb);
  cairo_line_to(cr, x1 - h * 0.3, yb);
  cairo_curve_to(cr, x1 + h * 0.2, yb, x1 + h * 0.2, cy - h * 0.2, x1 - w * 0.12, cy - h * 0.15);
  cairo_curve_to(cr, x1 - w * 0.1, cy - h * 0.8, cx + w * 0.05, cy - h * 0.9, cx, cy - h * 0.45);
  cairo_curve_to(cr, cx - w * 0.1, cy - h * 1.0, x0 + w * 0.08, cy - h * 0.7, x0 + w * 0.16,
                 cy - h * 0.1);
  cairo_curve_to(cr, x0 - h * 0.2, cy - h * 0.1, x0 - h * 0.2, yb, x0 + h * 0.3, yb);
  cairo_close_path(cr);
  solid(cr);
}

// The radius has a floor of 58, so the 45, 50, 52 and 55 passed by some pages give the same sun
// and only the 60 in flower6 is larger. The ray tips reach twice the final radius, at least 116
// from the centre, and that whole star is cleared.
void sun(cairo_t* cr, double cx, double cy, double r, int rays = 6) {
  r = std::fmax(r, 58.0);
  // The rays' inner corners sit on the disc, so each ray is its own region.
  starPath(cr, cx, cy, r * 2, r, rays, 0);
  solid(cr);
  circlePath(cr, cx, cy, r);
  solid(cr);
}

void smallFlower(cairo_t* cr, double cx, double cy, double r, int petals = 6) {
  // Round petals overlapping their neighbours: no thin gaps between them.
  for (int i = 0; i < petals; ++i) {
    // Starting at -kPi / 2 puts the first petal straight up, as y grows downwards. Petal centres
    // lie at 0.58 r with radius 0.42 r, so the flower reaches exactly r. Neighbours are 1.16 r *
    // sin(kPi / petals) apart: 0.68 r for five petals, less than the 0.84 r at which they would
    // part. With three petals the distance is about 1.0 r and gaps would open.
    double a = 2 * kPi * i / petals - kPi / 2;
    circlePath(cr, cx + r * 0.58 * std::cos(a), cy + r * 0.58 * std::sin(a), r * 0.42);
    solid(cr);
  }
  // Petals stop 0.16 r short of the centre. This disc of 0.36 r comes last to cover that hole and
  // the inner ends of the petal outlines.
  circlePath(cr, cx, cy, r * 0.36);
  solid(cr);
}

// The angle a is in radians with y pointing down, so -0.5 leans right and upwards and kPi + 0.5 is
// its mirror image to the left. The vein is added after the blade has been cleared, and runs from
// 12% to 88% of the length so that it stays off both tips.
void leaf(cairo_t* cr, double x, double y, double len, double a) {
  petalPath(cr, x, y, 0, len, a, len * 0.45);
  solid(cr);
  line(cr, x + len * 0.12 * std::cos(a), y + len * 0.12 * std::sin(a), x + len * 0.88 * std::cos(a),
       y + len * 0.88 * std::sin(a));
  ink(cr);
}

// A stem between two points as a closed band.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1, double w = 22,
          double bend = 40) {
  // Both control points of each edge sit on the same spot, so the band's middle moves sideways by
  // three quarters of bend: the default 40 shifts it 30 to the right, a negative value would go
  // left and 0 gives a straight stem. The two edges are one curve shifted by w, which makes w a
  // horizontal width, not one measured across the stem.
  double mx = (x0 + x1) / 2 + bend, my = (y0 + y1) / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0 - w / 2, y0);
  cairo_curve_to(cr, mx - w / 2, my, mx - w / 2, my, x1 - w / 2, y1);
  cairo_line_to(cr, x1 + w / 2, y1);
  cairo_curve_to(cr, mx + w / 2, my, mx + w / 2, my, x0 + w / 2, y0);
  cairo_close_path(cr);
  solid(cr);
}

// ---- hearts ----

void heart1(cairo_t* cr) {
  // These outlines are inked, not solid, so nothing is cleared and the nested hearts can be drawn
  // in any order.
  heartPath(cr, 384, 500, 680);
  ink(cr, kBold);
  heartPath(cr, 384, 492, 450);
  ink(cr);
  // Spread along the bands, leaving out the dip at the top where the lines come close.
  auto nearDip = [](Pt p) { return std::fabs(p.x - 384) < 100 && p.y < 480; };
  // The traced heart is a guide for placing points and is not inked. Its size and centre are
  // midway between the outlines around it: 566 is about the mean of 680 and 450, and y = 496 the
  // mean of 500 and 492. The 340 guide below sits between 450 and 230 in the same way. If an
  // outline changes, move its guide too.
  for (Pt p : samplePath(
           cr, [&] { heartPath(cr, 384, 496, 566); }, 14)) {
    if (nearDip(p)) continue;
    heartPath(cr, p.x, p.y, 50);
    ink(cr);
  }
  heartPath(cr, 384, 484, 230);
  ink(cr);
  for (Pt p : samplePath(
           cr, [&] { heartPath(cr, 384, 488, 340); }, 10)) {
    if (nearDip(p)) continue;
    circlePath(cr, p.x, p.y, 20);
    ink(cr);
  }
  for (Pt p : {Pt{105, 120}, Pt{663, 120}, Pt{105, 930}, Pt{663, 930}}) {
    heartPath(cr, p.x, p.y, 110);
    ink(cr);
  }
}

void heart2(cairo_t* cr) {
  // The waves run across the full page width and the clip trims them to the heart. It has to be
  // undone before the outline is drawn, because a clipped stroke would lose its outer half.
  // cairo_clip also uses up the path, so the heart is traced again after the restore.
  cairo_save(cr);
  heartPath(cr, 384, 520, 680);
  cairo_clip(cr);
  for (int k = 1; k <= 8; ++k) {
    double y = 200 + k * 76;
    cairo_move_to(cr, 0, y);
    for (double x = 0; x <= kPageW; x += 8)
      cairo_line_to(cr, x, y + 20 * std::sin(x / 30.0));
    ink(cr);
    if (k % 2 == 0) {
      // Circles fill every second gap between waves, and k % 4 staggers the rows: they start at x
      // = 180 for k = 2 and 6, and at 120 for k = 4 and 8. Adding 38, half the 76 between waves,
      // plus the same sine term keeps a circle midway between the wave above and the one below.
      for (double x = 120 + (k % 4) * 30; x < 700; x += 120) {
        circlePath(cr, x, y + 38 + 20 * std::sin(x / 30.0), 19);
        ink(cr);
      }
    }
  }
  cairo_restore(cr);
  heartPath(cr, 384, 520, 680);
  ink(cr, kBold);
  heartPath(cr, 140, 130, 120, -0.3);
  ink(cr);
  heartPath(cr, 628, 130, 120, 0.3);
  ink(cr);
  heartPath(cr, 384, 95, 90);
  ink(cr);
}

void heart3(cairo_t* cr) {
  cairo_save(cr);
  heartPath(cr, 384, 500, 700);
  cairo_clip(cr);
  // Each step adds one diagonal in each direction, crossing at (384 + d, 500). A step of 100 along
  // x puts parallel lines about 71 apart, so the cells are squares standing on a corner. The range
  // overshoots the heart on both sides and the clip cuts it back.
  for (double d = -1200; d <= 1200; d += 100) {
    line(cr, 384 + d - 600, 500 - 600, 384 + d + 600, 500 + 600);
    line(cr, 384 + d + 600, 500 - 600, 384 + d - 600, 500 + 600);
  }
  ink(cr);
  cairo_restore(cr);
  heartPath(cr, 384, 500, 700);
  ink(cr, kBold);
  // Solid here, because the lattice already runs through the middle and has to be wiped before the
  // inner heart is drawn. The smaller one then needs no clearing of its own.
  heartPath(cr, 384, 484, 230);
  solid(cr);
  heartPath(cr, 384, 480, 120);
  ink(cr);
}

void heart4(cairo_t* cr) {
  struct H {
    double x, y, s, a;
  };
  // Back to front: the large heart comes last and clears the parts of the upper two that it
  // overlaps. The 0.55 inner heart is drawn in the same pass, so it is cut together with its own
  // outline. Offsets scale with size: for s = 470 the inner heart is 258.5 wide in scale and
  // raised by 9.4.
  for (H h : {H{230, 360, 320, -0.35}, H{538, 360, 320, 0.35}, H{384, 580, 470, 0}}) {
    heartPath(cr, h.x, h.y, h.s, h.a);
    solid(cr);
    heartPath(cr, h.x, h.y - h.s * 0.02, h.s * 0.55, h.a);
    ink(cr);
  }
  // The smallest hearts wait for a second pass, after the last solid heart, so no clearing can
  // remove part of them. The list repeats the one above and both must be kept the same.
  for (H h : {H{230, 360, 320, -0.35}, H{538, 360, 320, 0.35}, H{384, 580, 470, 0}}) {
    heartPath(cr, h.x, h.y - h.s * 0.03, h.s * 0.22, h.a);
    ink(cr);
  }
  for (Pt p : {Pt{100, 110}, Pt{384, 130}, Pt{668, 110}, Pt{110, 900}, Pt{658, 900}, Pt{90, 640},
               Pt{678, 640}, Pt{250, 960}, Pt{518, 960}}) {
    starPath(cr, p.x, p.y, 50, 23, 5);
    ink(cr);
  }
}

void heart5(cairo_t* cr) {
  struct B {
    double x, y, a;
  };
  // The strings start 90 below each heart's centre and meet at (384, 760). They go first, so the
  // hearts clear the string ends, and any string passing behind them, while the bow drawn later
  // covers the point where they meet.
  const B bs[] = {{160, 260, -0.3}, {330, 170, -0.1},  {500, 190, 0.15},
                  {620, 330, 0.35}, {270, 420, -0.15}, {470, 400, 0.1}};
  for (B b : bs)
    line(cr, b.x, b.y + 90, 384, 760);
  ink(cr, 7);
  for (B b : bs) {
    heartPath(cr, b.x, b.y, 200, b.a);
    solid(cr);
    ellipsePath(cr, b.x - 40, b.y - 30, 22, 14, b.a - 0.6);
    ink(cr);
  }
  ellipsePath(cr, 330, 770, 55, 30, 0.3);
  solid(cr);
  ellipsePath(cr, 438, 770, 55, 30, -0.3);
  solid(cr);
  circlePath(cr, 384, 770, 24);
  solid(cr);
  ground(cr);
  for (double x : {150.0, 300.0, 468.0, 618.0}) {
    heartPath(cr, x, 940, 60);
    ink(cr);
  }
}

// ---- flowers ----

void flower1(cairo_t* cr) {
  // The order does the hiding: petals reach 225 out from y = 330 and cover the stem's top at 520,
  // and the pot rim, from 835 to 901, covers both the stem's foot at 840 and the top edge of the
  // pot at 900. Drawing the rim before the pot would bring that edge back.
  stem(cr, 384, 520, 384, 840, 26, 30);
  leaf(cr, 404, 700, 150, -0.5);
  leaf(cr, 368, 760, 150, kPi + 0.5);
  for (int i = 0; i < 12; ++i) {
    // The half step places the petals at 15, 45, 75 degrees and so on, so two of them straddle the
    // stem instead of one lying along it. Each new petal clears the edge of the one before, and
    // the disc of radius 72 covers their starts at 60.
    roundPetalPath(cr, 384, 330, 60, 225, 2 * kPi * (i + 0.5) / 12, 62);
    solid(cr);
  }
  circlePath(cr, 384, 330, 72);
  solid(cr);
  circlePath(cr, 384, 330, 34);
  ink(cr);
  // Pot.
  cairo_move_to(cr, 260, 900);
  cairo_line_to(cr, 508, 900);
  cairo_line_to(cr, 480, 1000);
  cairo_line_to(cr, 288, 1000);
  cairo_close_path(cr);
  solid(cr);
  roundRectPath(cr, 240, 835, 288, 66, 16);
  solid(cr);
  heartPath(cr, 384, 950, 64);
  ink(cr);
}

void flower2(cairo_t* cr) {
  ground(cr, 900);
  stem(cr, 384, 560, 384, 900, 34, 20);
  leaf(cr, 400, 720, 190, -0.45);
  leaf(cr, 368, 800, 190, kPi + 0.45);
  // The long back ring is turned by half a step, 11.25 degrees, against the shorter front ring, so
  // its tips show in the gaps between the front petals. Both rings start at radius 100, which the
  // centre disc of 125 then covers.
  for (int i = 0; i < 16; ++i) {
    petalPath(cr, 384, 380, 100, 300, 2 * kPi * (i + 0.5) / 16, 80);
    solid(cr);
  }
  for (int i = 0; i < 16; ++i) {
    petalPath(cr, 384, 380, 100, 245, 2 * kPi * i / 16, 74);
    solid(cr);
  }
  circlePath(cr, 384, 380, 125);
  solid(cr);
  circlePath(cr, 384, 380, 78);
  ink(cr);
  for (int i = 0; i < 12; ++i) {
    double a = 2 * kPi * i / 12;
    line(cr, 384 + 78 * std::cos(a), 380 + 78 * std::sin(a), 384 + 125 * std::cos(a),
         380 + 125 * std::sin(a));
  }
  ink(cr);
  circlePath(cr, 384, 380, 34);
  ink(cr);
}

// The point (x, y) lies near the bottom of the cup, not in its middle: the flower goes from y -
// 125 s at the central tip to y + 15 s at the base. The two inner lines start in the notches and
// meet at y + 14 s, just inside that base, so they must be drawn after the cup has been cleared.
void tulip(cairo_t* cr, double x, double y, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - 60 * s, y - 30 * s);
  cairo_line_to(cr, x - 58 * s, y - 110 * s);
  cairo_line_to(cr, x - 28 * s, y - 70 * s);
  cairo_line_to(cr, x, y - 125 * s);
  cairo_line_to(cr, x + 28 * s, y - 70 * s);
  cairo_line_to(cr, x + 58 * s, y - 110 * s);
  cairo_line_to(cr, x + 60 * s, y - 30 * s);
  cairo_curve_to(cr, x + 60 * s, y + 30 * s, x - 60 * s, y + 30 * s, x - 60 * s, y - 30 * s);
  cairo_close_path(cr);
  solid(cr);
  cairo_move_to(cr, x - 28 * s, y - 70 * s);
  cairo_curve_to(cr, x - 20 * s, y - 20 * s, x - 10 * s, y + 5 * s, x, y + 14 * s);
  cairo_move_to(cr, x + 28 * s, y - 70 * s);
  cairo_curve_to(cr, x + 20 * s, y - 20 * s, x + 10 * s, y + 5 * s, x, y + 14 * s);
  ink(cr);
}

void flower3(cairo_t* cr) {
  ground(cr, 860);
  struct T {
    double x, y, s;
  };
  for (T t : {T{190, 420, 1.25}, T{384, 300, 1.45}, T{578, 440, 1.2}}) {
    // With a bend of 0 the stem is straight, and its foot leans 20 towards the middle of the page
    // for the two outer flowers. It starts at y + 10 s while the cup reaches y + 15 s, so the
    // tulip drawn afterwards hides the open end.
    stem(cr, t.x, t.y + 10 * t.s, t.x + (t.x < 384 ? 20 : t.x > 384 ? -20 : 0), 860, 20, 0);
    leaf(cr, t.x + 8, 760, 130, t.x <= 384 ? -kPi * 0.7 : -kPi * 0.3);
    tulip(cr, t.x, t.y, t.s);
  }
  sun(cr, 660, 130, 52);
  cloud(cr, 150, 130, 190);
  for (double x : {150.0, 384.0, 618.0}) {
    smallFlower(cr, x, 938, 46, 5);
  }
}

void flower4(cairo_t* cr) {
  // Lotus on water.
  cairo_new_sub_path(cr);
  // The water is cleared as one closed region before the pads and petals, since the flower's base
  // at y = 740 lies below the waterline near 720 and would otherwise be wiped. In the ripples
  // below, the row's y is also added to the sine as a phase, which keeps the two rows from running
  // in step.
  cairo_move_to(cr, 30, 720);
  for (double x = 30; x <= kPageW - 30; x += 8)
    cairo_line_to(cr, x, 720 + 14 * std::sin(x / 40.0));
  cairo_line_to(cr, kPageW - 30, 990);
  cairo_line_to(cr, 30, 990);
  cairo_close_path(cr);
  solid(cr);
  for (double y : {820.0, 910.0}) {
    cairo_move_to(cr, 100, y);
    for (double x = 100; x <= 668; x += 8)
      cairo_line_to(cr, x, y + 12 * std::sin(x / 35.0 + y));
  }
  ink(cr);
  for (double d : {-1.0, 1.0}) {
    double cx = 384 + d * 250, cy = 840;
    ellipsePath(cr, cx, cy, 110, 45);
    solid(cr);
    line(cr, cx, cy, cx + d * 60, cy - 38);
    ink(cr);
  }
  const double bx = 384, by = 740;
  // Angles and lengths are parallel arrays, one entry per petal, and the loop's 7 must match both.
  // They run from the outermost pair inwards with the upright petal last, so each pair overlaps
  // the one behind it and the wide middle petal ends up whole in front.
  const double as[] = {-1.25, 1.25, -0.85, 0.85, -0.42, 0.42, 0};
  const double ls[] = {260, 260, 360, 360, 420, 420, 470};
  for (int i = 0; i < 7; ++i) {
    petalPath(cr, bx, by, 0, ls[i], -kPi / 2 + as[i], i == 6 ? 200 : 170);
    solid(cr);
    petalPath(cr, bx, by, ls[i] * 0.35, ls[i] * 0.85, -kPi / 2 + as[i], 60);
    ink(cr);
  }
  circlePath(cr, 110, 130, 50);
  ink(cr);
  for (Pt p : {Pt{620, 110}, Pt{690, 220}}) {
    starPath(cr, p.x, p.y, 40, 18, 5);
    ink(cr);
  }
}

void flower5(cairo_t* cr) {
  struct F {
    double x, y, r;
    int n;
  };
  const F fs[] = {{384, 250, 120, 8},
                  {190, 360, 95, 6},
                  {578, 360, 95, 6},
                  {270, 530, 80, 5},
                  {500, 520, 80, 5}};
  for (F f : fs) {
    // The stems fan out from the vase mouth, keeping 15% of the flower's sideways offset: the
    // flower at x = 190 starts from about 355, well inside the mouth from 300 to 468. The last
    // control point lies straight below the bloom, so the stem arrives vertically, and its end at
    // 0.3 r is covered by the flower's 0.36 r centre.
    cairo_move_to(cr, 384 + (f.x - 384) * 0.15, 680);
    cairo_curve_to(cr, 384 + (f.x - 384) * 0.4, 600, f.x, f.y + f.r + 40, f.x, f.y + f.r * 0.3);
  }
  ink(cr);
  leaf(cr, 384, 650, 150, -kPi / 2 - 0.9);
  leaf(cr, 384, 650, 150, -kPi / 2 + 0.9);
  for (F f : fs)
    smallFlower(cr, f.x, f.y, f.r, f.n);
  // Vase.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 300, 680);
  cairo_line_to(cr, 468, 680);
  cairo_curve_to(cr, 440, 740, 600, 820, 520, 960);
  cairo_line_to(cr, 248, 960);
  cairo_curve_to(cr, 168, 820, 328, 740, 300, 680);
  cairo_close_path(cr);
  solid(cr);
  cairo_save(cr);
  // The solid call used up the vase outline, so it is traced again as a clip for the wave and the
  // band, which run from 150 to 620 and so past both sides. Starting from an empty path keeps
  // other shapes out of the clip. The two outlines must stay identical or the decoration will miss
  // the edge.
  cairo_new_path(cr);
  cairo_move_to(cr, 300, 680);
  cairo_line_to(cr, 468, 680);
  cairo_curve_to(cr, 440, 740, 600, 820, 520, 960);
  cairo_line_to(cr, 248, 960);
  cairo_curve_to(cr, 168, 820, 328, 740, 300, 680);
  cairo_clip(cr);
  cairo_move_to(cr, 150, 800);
  for (double x = 150; x <= 620; x += 8)
    cairo_line_to(cr, x, 800 + 16 * std::sin(x / 25.0));
  ink(cr);
  cairo_move_to(cr, 150, 880);
  cairo_line_to(cr, 620, 880);
  ink(cr);
  cairo_restore(cr);
  for (double x : {330.0, 438.0}) {
    circlePath(cr, x, 920, 18);
    ink(cr);
  }
  // The ellipse comes after the vase so that it clears the straight foot at y = 960. Its upper
  // edge runs from 949 in the middle to about 953 at the vase's corners, which hides that line
  // completely.
  ellipsePath(cr, 384, 975, 250, 26);
  solid(cr);
}

void flower6(cairo_t* cr) {
  ground(cr, 860);
  sun(cr, 640, 140, 60);
  cloud(cr, 190, 150, 220);
  struct F {
    double x, y, r;
    int kind;
  };
  const F fs[] = {{120, 560, 75, 0},
                  {290, 470, 90, 1},
                  {470, 560, 80, 2},
                  {640, 470, 85, 0},
                  {384, 700, 62, 2}};
  // Stems for the whole bed are drawn before the first flower. Doing both in one loop would let a
  // later stem clear part of an earlier bloom.
  for (F f : fs)
    stem(cr, f.x, f.y + f.r * 0.5, f.x, 860, 18, 15);
  for (F f : fs) {
    // Kind 0 has round petals, kind 1 pointed ones, and anything else becomes a tulip. The tulip
    // is lowered by 40 because its own origin is near the base of the cup, and r / 80 turns the
    // radius into its scale: r = 80 gives 1 and r = 62 gives 0.775.
    if (f.kind == 0) {
      smallFlower(cr, f.x, f.y, f.r, 8);
    } else if (f.kind == 1) {
      for (int i = 0; i < 10; ++i) {
        petalPath(cr, f.x, f.y, f.r * 0.3, f.r, 2 * kPi * i / 10, f.r * 0.4);
        solid(cr);
      }
      circlePath(cr, f.x, f.y, f.r * 0.34);
      solid(cr);
    } else {
      tulip(cr, f.x, f.y + 40, f.r / 80);
    }
  }
  for (double x : {190.0, 560.0}) {
    leaf(cr, x, 860, 110, -kPi / 2 - 0.5);
    leaf(cr, x, 860, 110, -kPi / 2 + 0.5);
  }
}

// ---- animals and things ----

void fish(cairo_t* cr) {
  ground(cr, 900);
  for (double x : {80.0, 690.0}) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - 25, 900);
    cairo_curve_to(cr, x - 70, 780, x + 20, 720, x - 10, 600);
    cairo_curve_to(cr, x + 40, 700, x + 50, 800, x + 25, 900);
    cairo_close_path(cr);
    solid(cr);
  }
  for (Pt p : {Pt{230, 950}, Pt{384, 945}, Pt{540, 952}}) {
    ellipsePath(cr, p.x, p.y, 50, 26);
    ink(cr);
  }
  // Tail and fins behind the body.
  cairo_move_to(cr, 540, 470);
  cairo_curve_to(cr, 600, 420, 650, 360, 700, 330);
  cairo_curve_to(cr, 670, 430, 670, 530, 700, 620);
  cairo_curve_to(cr, 650, 590, 600, 530, 540, 480);
  cairo_close_path(cr);
  solid(cr);
  cairo_move_to(cr, 300, 350);
  cairo_curve_to(cr, 340, 240, 440, 230, 500, 290);
  cairo_line_to(cr, 470, 380);
  cairo_close_path(cr);
  solid(cr);
  cairo_move_to(cr, 330, 600);
  cairo_curve_to(cr, 360, 680, 420, 690, 450, 670);
  cairo_line_to(cr, 440, 580);
  cairo_close_path(cr);
  solid(cr);
  // The outline is kept in a lambda because it is needed twice: solid uses the path up, so it is
  // traced again for the clip. The body also has to come after the tail and fins, whose inner ends
  // lie inside it and are cleared by it.
  auto body = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 110, 470);
    cairo_curve_to(cr, 200, 300, 450, 290, 570, 470);
    cairo_curve_to(cr, 450, 650, 200, 640, 110, 470);
    cairo_close_path(cr);
  };
  body();
  solid(cr);
  cairo_save(cr);
  body();
  cairo_clip(cr);
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 6; ++k) {
      // Odd rows shift by 26, half the 52 between scales, so they interlock like bricks. Each
      // scale is the right half of a circle, and new_sub_path stops cairo_arc from joining it by a
      // line to the previous one. The rows go on past the body, as far as x = 646 against its tip
      // at 570, and the clip trims them.
      double x = 330 + k * 52 + (row % 2) * 26, y = 380 + row * 52;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 30, -kPi / 2, kPi / 2);
    }
  }
  ink(cr);
  cairo_restore(cr);
  cairo_move_to(cr, 280, 352);
  cairo_curve_to(cr, 320, 420, 320, 520, 280, 588);
  ink(cr);
  circlePath(cr, 200, 440, 34);
  ink(cr);
  circlePath(cr, 205, 440, 14);
  ink(cr);
  for (Pt p : {Pt{100, 300}, Pt{140, 210}, Pt{110, 120}, Pt{600, 160}, Pt{650, 90}}) {
    circlePath(cr, p.x, p.y, p.y < 200 ? 30 : 22);
    ink(cr);
  }
}

void butterfly(cairo_t* cr) {
  struct W {
    double x, y, rx, ry, a;
  };
  // The wings are listed as mirrored pairs about x = 384, with opposite angles. The lower pair
  // comes second and overlaps the upper one, and the body is drawn after both to cover the inner
  // edges. The small circle is moved 20 outwards, the sign depending on the side of the wing.
  const W ws[] = {{230, 380, 190, 135, -0.55},
                  {538, 380, 190, 135, 0.55},
                  {255, 640, 140, 110, 0.6},
                  {513, 640, 140, 110, -0.6}};
  for (W w : ws) {
    ellipsePath(cr, w.x, w.y, w.rx, w.ry, w.a);
    solid(cr);
    ellipsePath(cr, w.x, w.y, w.rx * 0.62, w.ry * 0.55, w.a);
    ink(cr);
    circlePath(cr, w.x + (w.x < 384 ? -20 : 20), w.y, w.ry * 0.28);
    ink(cr);
  }
  for (Pt p : {Pt{150, 270}, Pt{618, 270}, Pt{200, 730}, Pt{568, 730}}) {
    circlePath(cr, p.x, p.y, 24);
    ink(cr);
  }
  ellipsePath(cr, 384, 540, 30, 200);
  solid(cr);
  for (double y : {450.0, 520.0, 590.0, 660.0})
    line(cr, 358, y, 410, y);
  ink(cr);
  circlePath(cr, 384, 310, 46);
  solid(cr);
  cairo_move_to(cr, 366, 270);
  cairo_curve_to(cr, 350, 200, 300, 160, 260, 150);
  cairo_move_to(cr, 402, 270);
  cairo_curve_to(cr, 418, 200, 468, 160, 508, 150);
  ink(cr);
  // The knobs are solid and follow the antennae, so they clear the line ends at (260, 150) and
  // (508, 150) that fall inside them.
  circlePath(cr, 250, 148, 22);
  solid(cr);
  circlePath(cr, 518, 148, 22);
  solid(cr);
  smallFlower(cr, 110, 938, 46, 6);
  smallFlower(cr, 658, 938, 46, 6);
}

void owl(cairo_t* cr) {
  roundRectPath(cr, 50, 850, 668, 60, 28);
  solid(cr);
  leaf(cr, 640, 860, 90, -0.9);
  leaf(cr, 110, 860, 90, kPi + 0.9);
  // Here and below, d is -1 for the left side and 1 for the right, which mirrors a part about x =
  // 384. The ears precede the body so that it covers their inner corners.
  for (double d : {-1.0, 1.0}) {
    cairo_move_to(cr, 384 + d * 70, 225);
    cairo_line_to(cr, 384 + d * 180, 130);
    cairo_line_to(cr, 384 + d * 185, 300);
    cairo_close_path(cr);
    solid(cr);
  }
  ellipsePath(cr, 384, 540, 240, 330);
  solid(cr, kBold);
  for (double d : {-1.0, 1.0}) {
    // The angle is measured from straight down, and d * -0.15 tilts both wings outwards. They
    // overlap the body, and the belly drawn next clears their inner edges where it meets them.
    roundPetalPath(cr, 384 + d * 200, 420, 0, 330, kPi / 2 + d * -0.15, 110);
    solid(cr);
  }
  ellipsePath(cr, 384, 650, 140, 190);
  solid(cr);
  cairo_save(cr);
  ellipsePath(cr, 384, 650, 140, 190);
  cairo_clip(cr);
  for (int row = 0; row < 5; ++row) {
    double y = 520 + row * 62;
    // Arcs from 0 to kPi are lower halves, as y grows downwards, so the feathers hang as scallops.
    // Radius 40 and a step of 80 make neighbours touch end to end, and odd rows shift by half a
    // step. The clip repeats the belly ellipse and must keep its numbers.
    for (double x = 270 + (row % 2) * 40; x < 520; x += 80) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 40, 0, kPi);
    }
  }
  ink(cr);
  cairo_restore(cr);
  for (double d : {-1.0, 1.0}) {
    circlePath(cr, 384 + d * 95, 380, 88);
    solid(cr);
    circlePath(cr, 384 + d * 95, 380, 48);
    ink(cr);
    circlePath(cr, 384 + d * 95, 380, 20);
    ink(cr);
  }
  cairo_move_to(cr, 354, 450);
  cairo_line_to(cr, 414, 450);
  cairo_line_to(cr, 384, 510);
  cairo_close_path(cr);
  solid(cr);
  for (double d : {-1.0, 1.0}) {
    for (int k = -1; k <= 1; ++k) {
      ellipsePath(cr, 384 + d * 80 + k * 26, 858, 14, 30);
      solid(cr);
    }
  }
  circlePath(cr, 110, 130, 60);
  ink(cr);
  for (Pt p : {Pt{600, 110}, Pt{680, 220}, Pt{240, 90}}) {
    starPath(cr, p.x, p.y, 36, 16, 5);
    ink(cr);
  }
}

void house(cairo_t* cr) {
  ground(cr, 860);
  sun(cr, 110, 120, 55);
  cloud(cr, 560, 120, 230);
  // Tree behind the house.
  roundRectPath(cr, 640, 640, 46, 230, 10);
  solid(cr);
  circlePath(cr, 663, 560, 90);
  solid(cr);
  // The chimney's slanted foot is meant to vanish behind the roof. The right slope passes y = 330
  // at x = 480 and y = 391 at x = 545, so the corners at 400 and 440 are both under it. That needs
  // the roof to be drawn later, and it also covers the wall's top edge, ten above the eaves.
  cairo_move_to(cr, 480, 400);
  cairo_line_to(cr, 480, 270);
  cairo_line_to(cr, 545, 270);
  cairo_line_to(cr, 545, 440);
  cairo_close_path(cr);
  solid(cr);
  cairo_rectangle(cr, 170, 480, 430, 380);
  solid(cr, kBold);
  cairo_move_to(cr, 120, 490);
  cairo_line_to(cr, 385, 240);
  cairo_line_to(cr, 650, 490);
  cairo_close_path(cr);
  solid(cr, kBold);
  circlePath(cr, 385, 400, 44);
  ink(cr);
  line(cr, 341, 400, 429, 400);
  ink(cr);
  roundRectPath(cr, 340, 680, 100, 180, 14);
  ink(cr);
  circlePath(cr, 420, 775, 10);
  ink(cr);
  for (double x : {205.0, 475.0}) {
    cairo_rectangle(cr, x, 560, 96, 96);
    line(cr, x + 48, 560, x + 48, 656);
    line(cr, x, 608, x + 96, 608);
    ink(cr);
  }
  cairo_move_to(cr, 350, 860);
  cairo_line_to(cr, 300, 990);
  cairo_move_to(cr, 430, 860);
  cairo_line_to(cr, 480, 990);
  ink(cr);
  for (double x : {90.0, 690.0}) {
    smallFlower(cr, x, 938, 46, 5);
  }
}

void car(cairo_t* cr) {
  ground(cr, 840);
  for (double x : {70.0, 250.0, 430.0, 610.0}) {
    roundRectPath(cr, x, 925, 90, 26, 13);
    ink(cr);
  }
  sun(cr, 640, 130, 55);
  cloud(cr, 190, 150, 220);
  auto bodyPath = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 90, 720);
    cairo_line_to(cr, 90, 600);
    cairo_curve_to(cr, 90, 570, 120, 560, 200, 555);
    cairo_line_to(cr, 260, 430);
    cairo_curve_to(cr, 270, 415, 280, 410, 300, 410);
    cairo_line_to(cr, 500, 410);
    cairo_curve_to(cr, 520, 410, 530, 415, 540, 430);
    cairo_line_to(cr, 610, 555);
    cairo_curve_to(cr, 660, 560, 690, 575, 690, 610);
    cairo_line_to(cr, 690, 720);
    cairo_close_path(cr);
  };
  bodyPath();
  solid(cr, kBold);
  cairo_move_to(cr, 235, 550);
  cairo_line_to(cr, 285, 450);
  cairo_line_to(cr, 385, 450);
  cairo_line_to(cr, 385, 550);
  cairo_close_path(cr);
  cairo_move_to(cr, 415, 550);
  cairo_line_to(cr, 415, 450);
  cairo_line_to(cr, 510, 450);
  cairo_line_to(cr, 570, 550);
  cairo_close_path(cr);
  ink(cr);
  line(cr, 400, 560, 400, 720);
  line(cr, 90, 640, 690, 640);
  ink(cr);
  roundRectPath(cr, 630, 585, 40, 34, 10);
  ink(cr);
  roundRectPath(cr, 100, 590, 36, 30, 10);
  ink(cr);
  // Wheels come after the body and are solid, which cuts the wheel arches out of the lower edge at
  // y = 720 without any arcs in the body path. The hub is only inked, as the wheel has just been
  // cleared.
  for (double x : {230.0, 550.0}) {
    circlePath(cr, x, 730, 78);
    solid(cr, kBold);
    circlePath(cr, x, 730, 34);
    ink(cr);
  }
}

void rocket(cairo_t* cr) {
  for (Pt p : {Pt{110, 130}, Pt{650, 250}, Pt{120, 520}, Pt{660, 620}, Pt{150, 860}}) {
    starPath(cr, p.x, p.y, 40, 17, 5);
    ink(cr);
  }
  circlePath(cr, 600, 110, 60);
  ink(cr);
  ellipsePath(cr, 600, 110, 105, 24, -0.3);
  ink(cr);
  // Flame.
  cairo_move_to(cr, 310, 760);
  cairo_curve_to(cr, 300, 860, 360, 900, 384, 990);
  cairo_curve_to(cr, 408, 900, 468, 860, 458, 760);
  cairo_close_path(cr);
  solid(cr);
  // The inner flame is left open at the top, where both ends meet the rocket's base line at y =
  // 760. The body is drawn later and supplies that edge.
  cairo_move_to(cr, 345, 760);
  cairo_curve_to(cr, 345, 830, 370, 860, 384, 910);
  cairo_curve_to(cr, 398, 860, 423, 830, 423, 760);
  ink(cr);
  for (double d : {-1.0, 1.0}) {
    // The fins begin 80 from the centre line while the body is 91 wide on each side, so their
    // inner edges are 11 inside it and disappear when the body is cleared.
    cairo_move_to(cr, 384 + d * 80, 560);
    cairo_line_to(cr, 384 + d * 190, 720);
    cairo_line_to(cr, 384 + d * 190, 800);
    cairo_line_to(cr, 384 + d * 80, 740);
    cairo_close_path(cr);
    solid(cr);
  }
  auto body = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 384, 150);
    cairo_curve_to(cr, 450, 210, 475, 320, 475, 420);
    cairo_line_to(cr, 475, 760);
    cairo_line_to(cr, 293, 760);
    cairo_line_to(cr, 293, 420);
    cairo_curve_to(cr, 293, 320, 318, 210, 384, 150);
    cairo_close_path(cr);
  };
  body();
  solid(cr, kBold);
  cairo_save(cr);
  body();
  cairo_clip(cr);
  // Both bands are drawn wider than the rocket and cut by the clip. This lets the upper one follow
  // the narrowing nose at y = 320 without working out where the curve is.
  line(cr, 250, 320, 520, 320);
  line(cr, 250, 690, 520, 690);
  ink(cr);
  cairo_restore(cr);
  circlePath(cr, 384, 450, 56);
  ink(cr);
  circlePath(cr, 384, 450, 32);
  ink(cr);
  circlePath(cr, 384, 590, 36);
  ink(cr);
  roundRectPath(cr, 370, 690, 28, 70, 8);
  ink(cr);
}

void cat(cairo_t* cr) {
  ground(cr, 890);
  // Tail, body, paws, head.
  cairo_move_to(cr, 540, 800);
  cairo_curve_to(cr, 700, 800, 720, 650, 660, 560);
  cairo_curve_to(cr, 640, 530, 610, 550, 630, 580);
  cairo_curve_to(cr, 670, 650, 650, 760, 540, 750);
  cairo_close_path(cr);
  solid(cr);
  ellipsePath(cr, 384, 680, 190, 215);
  solid(cr, kBold);
  ellipsePath(cr, 384, 720, 95, 130);
  ink(cr);
  for (double d : {-1.0, 1.0}) {
    ellipsePath(cr, 384 + d * 80, 880, 62, 34);
    solid(cr);
  }
  for (double d : {-1.0, 1.0}) {
    cairo_move_to(cr, 384 + d * 140, 300);
    cairo_line_to(cr, 384 + d * 150, 150);
    cairo_line_to(cr, 384 + d * 40, 240);
    cairo_close_path(cr);
    solid(cr);
    // The inner ear line is left open at the bottom. Its ends fall on or just inside the head
    // circle, for example (120, 270) is exactly 150 from the centre, so the solid head closes the
    // shape.
    cairo_move_to(cr, 384 + d * 120, 270);
    cairo_line_to(cr, 384 + d * 135, 195);
    cairo_line_to(cr, 384 + d * 75, 245);
    ink(cr);
  }
  circlePath(cr, 384, 360, 150);
  solid(cr, kBold);
  for (double d : {-1.0, 1.0}) {
    ellipsePath(cr, 384 + d * 60, 340, 30, 40);
    ink(cr);
    ellipsePath(cr, 384 + d * 60, 345, 11, 22);
    ink(cr);
    for (double k : {-1.0, 1.0})
      line(cr, 384 + d * 70, 420 + k * 8, 384 + d * 190, 405 + k * 30);
  }
  ink(cr, 7);
  cairo_move_to(cr, 366, 400);
  cairo_line_to(cr, 402, 400);
  cairo_line_to(cr, 384, 422);
  cairo_close_path(cr);
  solid(cr);
  cairo_move_to(cr, 384, 422);
  cairo_curve_to(cr, 384, 450, 350, 460, 338, 440);
  cairo_move_to(cr, 384, 422);
  cairo_curve_to(cr, 384, 450, 418, 460, 430, 440);
  ink(cr);
  // Yarn ball.
  circlePath(cr, 130, 800, 85);
  solid(cr);
  cairo_save(cr);
  circlePath(cr, 130, 800, 85);
  cairo_clip(cr);
  for (int k = -2; k <= 2; ++k) {
    cairo_move_to(cr, 30, 760 + k * 45);
    cairo_curve_to(cr, 100, 700 + k * 45, 180, 820 + k * 45, 240, 760 + k * 45);
  }
  ink(cr);
  cairo_restore(cr);
}

void turtle(cairo_t* cr) {
  ground(cr, 860);
  sun(cr, 640, 130, 55);
  cloud(cr, 170, 150, 200);
  // Legs, head and tail are drawn before the shell, which clears the parts that reach under it.
  // The rim bar then follows the shell and hides its straight base at y = 700.
  for (double x : {230.0, 470.0}) {
    roundRectPath(cr, x - 40, 700, 80, 150, 30);
    solid(cr);
  }
  ellipsePath(cr, 655, 600, 80, 60, -0.2);
  solid(cr);
  circlePath(cr, 675, 585, 12);
  ink(cr);
  cairo_move_to(cr, 95, 680);
  cairo_line_to(cr, 60, 720);
  cairo_line_to(cr, 110, 710);
  cairo_close_path(cr);
  solid(cr);
  auto shell = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 90, 700);
    cairo_curve_to(cr, 90, 380, 610, 380, 610, 700);
    cairo_close_path(cr);
  };
  shell();
  solid(cr, kBold);
  roundRectPath(cr, 70, 680, 560, 50, 25);
  solid(cr);
  cairo_save(cr);
  shell();
  cairo_clip(cr);
  polygonPath(cr, 350, 575, 75, 6, 0);
  ink(cr);
  // The seams continue from the hexagon's radius of 75 out to 300 in steps of 60 degrees. They are
  // longer than the shell on purpose, with the clip ending them at the curved outline.
  for (int i = 0; i < 6; ++i) {
    double a = 2 * kPi * i / 6;
    line(cr, 350 + 75 * std::cos(a), 575 + 75 * std::sin(a), 350 + 300 * std::cos(a),
         575 + 300 * std::sin(a));
  }
  ink(cr);
  cairo_restore(cr);
  for (double x : {150.0, 384.0, 618.0})
    smallFlower(cr, x, 938, 46, 5);
}

void snail(cairo_t* cr) {
  ground(cr, 860);
  cloud(cr, 600, 140, 230);
  auto bodyPath = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 90, 850);
    cairo_curve_to(cr, 70, 790, 120, 770, 200, 770);
    cairo_line_to(cr, 540, 770);
    cairo_curve_to(cr, 570, 700, 560, 560, 610, 520);
    cairo_curve_to(cr, 680, 470, 720, 560, 690, 620);
    cairo_curve_to(cr, 660, 700, 660, 800, 640, 850);
    cairo_close_path(cr);
  };
  bodyPath();
  solid(cr, kBold);
  cairo_move_to(cr, 630, 500);
  cairo_line_to(cr, 610, 380);
  cairo_move_to(cr, 670, 505);
  cairo_line_to(cr, 700, 390);
  ink(cr);
  circlePath(cr, 608, 370, 20);
  solid(cr);
  circlePath(cr, 702, 380, 20);
  solid(cr);
  circlePath(cr, 650, 560, 12);
  ink(cr);
  circlePath(cr, 320, 570, 210);
  solid(cr, kBold);
  cairo_move_to(cr, 320, 570);
  // The radius grows evenly with the angle, from 0 to 210 over 4.2 kPi, which is 2.1 turns, so the
  // windings are 100 apart. The last step, at t = 13.15, gives a radius of about 209.3, and the
  // spiral therefore ends at the shell's outline. Steps of 0.05 keep the straight pieces to some
  // 10 units at the rim.
  for (double t = 0; t <= 4.2 * kPi; t += 0.05) {
    double r = 210 * t / (4.2 * kPi);
    cairo_line_to(cr, 320 + r * std::cos(t), 570 + r * std::sin(t));
  }
  ink(cr);
  for (Pt p : {Pt{170, 470}, Pt{460, 470}, Pt{320, 720}}) {
    circlePath(cr, p.x, p.y, 16);
  }
  ink(cr);
  for (double x : {90.0})
    smallFlower(cr, x, 938, 46, 5);
  for (double x : {250.0, 640.0})
    smallFlower(cr, x, 938, 46, 5);
  // The stalk goes before the cap, whose flat underside at y = 910 covers the stalk's top at 905.
  // The arc from kPi to 2 * kPi is the upper half, and closing the path draws the underside.
  roundRectPath(cr, 470, 905, 30, 60, 8);
  solid(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 485, 910, 62, kPi, 2 * kPi);
  cairo_close_path(cr);
  solid(cr);
  circlePath(cr, 465, 885, 10);
  circlePath(cr, 510, 880, 10);
  ink(cr);
}

void tree(cairo_t* cr) {
  ground(cr, 870);
  cloud(cr, 130, 110, 170);
  sun(cr, 660, 110, 45);
  cairo_move_to(cr, 320, 870);
  cairo_curve_to(cr, 350, 780, 350, 650, 340, 560);
  cairo_line_to(cr, 430, 560);
  cairo_curve_to(cr, 420, 650, 420, 780, 450, 870);
  cairo_close_path(cr);
  solid(cr, kBold);
  cairo_move_to(cr, 350, 700);
  cairo_curve_to(cr, 320, 680, 290, 680, 260, 640);
  cairo_line_to(cr, 280, 625);
  cairo_curve_to(cr, 300, 650, 330, 660, 352, 670);
  ink(cr);
  // Order matters in this list: each circle clears the outlines it overlaps, so the edges that
  // remain are those of the later ones. Together they also cover the trunk's top edge at y = 560.
  // The fruits are solid as well, to wipe crown outlines passing behind them.
  const Pt crown[] = {{384, 300}, {240, 380}, {528, 380}, {190, 500},
                      {578, 500}, {300, 520}, {468, 520}, {384, 430}};
  for (Pt p : crown) {
    circlePath(cr, p.x, p.y, 125);
    solid(cr);
  }
  for (Pt p : {Pt{300, 330}, Pt{470, 300}, Pt{230, 470}, Pt{540, 450}, Pt{384, 520}, Pt{300, 590},
               Pt{480, 600}}) {
    circlePath(cr, p.x, p.y, 28);
    solid(cr);
  }
  cairo_rectangle(cr, 600, 760, 90, 110);
  solid(cr);
  circlePath(cr, 645, 810, 18);
  ink(cr);
  line(cr, 645, 870, 645, 940);
  ink(cr);
}

void sunPage(cairo_t* cr) {
  for (int i = 0; i < 12; ++i) {
    // Rays start at radius 205 and the face ends at 185, which leaves a clear ring of 20 between
    // them. With d = 0.15 a ray's base spans 0.3 radians, about 17 of the 30 degrees per step, so
    // neighbours do not touch. Even rays reach 320 and odd ones 275.
    double a = 2 * kPi * i / 12, d = 0.15;
    double len = (i % 2 == 0) ? 320 : 275;
    cairo_move_to(cr, 384 + 205 * std::cos(a - d), 450 + 205 * std::sin(a - d));
    cairo_line_to(cr, 384 + len * std::cos(a), 450 + len * std::sin(a));
    cairo_line_to(cr, 384 + 205 * std::cos(a + d), 450 + 205 * std::sin(a + d));
    cairo_close_path(cr);
    solid(cr);
  }
  circlePath(cr, 384, 450, 185);
  solid(cr, kBold);
  for (double d : {-1.0, 1.0}) {
    ellipsePath(cr, 384 + d * 65, 400, 28, 38);
    ink(cr);
    circlePath(cr, 384 + d * 65, 410, 12);
    ink(cr);
    circlePath(cr, 384 + d * 110, 480, 28);
    ink(cr);
  }
  cairo_move_to(cr, 300, 500);
  cairo_curve_to(cr, 330, 580, 438, 580, 468, 500);
  cairo_curve_to(cr, 420, 530, 348, 530, 300, 500);
  cairo_close_path(cr);
  ink(cr);
  cloud(cr, 200, 840, 280);
  cloud(cr, 560, 900, 260);
}

void boat(cairo_t* cr) {
  sun(cr, 120, 120, 55);
  cloud(cr, 560, 110, 220);
  roundRectPath(cr, 374, 220, 20, 440, 6);
  solid(cr);
  cairo_move_to(cr, 394, 250);
  cairo_line_to(cr, 394, 440);
  cairo_line_to(cr, 450, 440);
  cairo_line_to(cr, 420, 250);
  cairo_close_path(cr);
  solid(cr);
  cairo_move_to(cr, 364, 240);
  cairo_line_to(cr, 364, 600);
  cairo_line_to(cr, 150, 600);
  cairo_close_path(cr);
  solid(cr);
  cairo_move_to(cr, 404, 460);
  cairo_line_to(cr, 404, 600);
  cairo_line_to(cr, 560, 600);
  cairo_close_path(cr);
  solid(cr);
  cairo_move_to(cr, 394, 180);
  cairo_line_to(cr, 470, 200);
  cairo_line_to(cr, 394, 220);
  cairo_close_path(cr);
  solid(cr);
  auto hull = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 120, 640);
    cairo_line_to(cr, 650, 640);
    cairo_line_to(cr, 560, 770);
    cairo_line_to(cr, 210, 770);
    cairo_close_path(cr);
  };
  // The hull covers the mast's foot, which runs down to 660, below the deck line at 640. The water
  // is cleared later still, with its surface near 740, so it hides the hull's bottom at 770 and
  // the boat appears to float.
  hull();
  solid(cr, kBold);
  cairo_save(cr);
  hull();
  cairo_clip(cr);
  line(cr, 100, 725, 680, 725);
  ink(cr);
  cairo_restore(cr);
  // The seams follow the slanted edge of the large sail by hand-set ends: at y = 400 that edge is
  // near x = 269 and the seam stops at 266, at y = 500 it is near 209 and the seam stops at 206.
  // Changing the sail's corners means changing these too.
  line(cr, 364, 400, 266, 400);
  line(cr, 364, 500, 206, 500);
  ink(cr);
  for (double x : {260.0, 384.0, 508.0}) {
    circlePath(cr, x, 690, 24);
    ink(cr);
  }
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 30, 740);
  for (double x = 30; x <= kPageW - 30; x += 8)
    cairo_line_to(cr, x, 740 + 18 * std::sin(x / 45.0));
  cairo_line_to(cr, kPageW - 30, 990);
  cairo_line_to(cr, 30, 990);
  cairo_close_path(cr);
  solid(cr);
  for (double y : {840.0, 920.0}) {
    cairo_move_to(cr, 80, y);
    for (double x = 80; x <= 688; x += 8)
      cairo_line_to(cr, x, y + 14 * std::sin(x / 40.0 + y));
  }
  ink(cr);
  for (Pt p : {Pt{170, 880}, Pt{520, 870}, Pt{340, 955}}) {
    // The tail's point lies 40 from the fish's centre, inside the body's half width of 50. Drawing
    // the body second hides the point and joins the two.
    cairo_move_to(cr, p.x + 40, p.y);
    cairo_line_to(cr, p.x + 75, p.y - 22);
    cairo_line_to(cr, p.x + 75, p.y + 22);
    cairo_close_path(cr);
    solid(cr);
    ellipsePath(cr, p.x, p.y, 50, 26);
    solid(cr);
  }
  cairo_move_to(cr, 560, 300);
  cairo_curve_to(cr, 580, 280, 600, 280, 610, 300);
  cairo_curve_to(cr, 620, 280, 640, 280, 660, 300);
  ink(cr);
}

void balloon(cairo_t* cr) {
  cloud(cr, 140, 700, 200);
  cloud(cr, 630, 220, 200);
  circlePath(cr, 640, 560, 45);
  ink(cr);
  line(cr, 640, 605, 640, 650);
  ink(cr);
  roundRectPath(cr, 626, 650, 28, 24, 5);
  ink(cr);
  line(cr, 330, 640, 335, 760);
  line(cr, 438, 640, 433, 760);
  line(cr, 366, 640, 370, 760);
  line(cr, 402, 640, 398, 760);
  ink(cr);
  roundRectPath(cr, 315, 760, 138, 110, 14);
  solid(cr, kBold);
  line(cr, 315, 800, 453, 800);
  ink(cr);
  // The two slats split the basket into thirds: it is 138 wide from x = 315, so they fall at 315 +
  // 46 and 315 + 92.
  for (double x : {361.0, 407.0})
    line(cr, x, 800, x, 870);
  ink(cr);
  auto envelope = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 320, 640);
    cairo_curve_to(cr, 200, 520, 110, 420, 110, 340);
    cairo_curve_to(cr, 110, 170, 240, 90, 384, 90);
    cairo_curve_to(cr, 528, 90, 658, 170, 658, 340);
    cairo_curve_to(cr, 658, 420, 568, 520, 448, 640);
    cairo_close_path(cr);
  };
  envelope();
  solid(cr, kBold);
  cairo_save(cr);
  envelope();
  cairo_clip(cr);
  for (double k : {-0.62, -0.25, 0.25, 0.62}) {
    // The seams leave the crown at one point and narrow towards the neck, where the outer pair
    // ends 55.8 from the middle, inside the neck's half width of 64. The controls scale with k, so
    // opposite values mirror each other.
    cairo_move_to(cr, 384, 90);
    cairo_curve_to(cr, 384 + k * 330, 220, 384 + k * 300, 500, 384 + k * 90, 640);
  }
  ink(cr);
  cairo_move_to(cr, 100, 360);
  cairo_curve_to(cr, 250, 410, 518, 410, 668, 360);
  cairo_move_to(cr, 150, 470);
  cairo_curve_to(cr, 270, 510, 498, 510, 618, 470);
  ink(cr);
  cairo_restore(cr);
  cairo_move_to(cr, 120, 150);
  cairo_curve_to(cr, 135, 130, 150, 130, 160, 150);
  cairo_curve_to(cr, 170, 130, 185, 130, 200, 150);
  ink(cr);
  ground(cr, 880);
  for (double x : {150.0, 618.0}) {
    smallFlower(cr, x, 938, 46, 6);
  }
}

void icecream(cairo_t* cr) {
  auto cone = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 250, 560);
    cairo_line_to(cr, 518, 560);
    cairo_line_to(cr, 384, 960);
    cairo_close_path(cr);
  };
  cone();
  solid(cr, kBold);
  cairo_save(cr);
  cone();
  cairo_clip(cr);
  for (double d = -400; d <= 400; d += 70) {
    line(cr, 384 + d - 300, 560, 384 + d + 300, 960);
    line(cr, 384 + d + 300, 560, 384 + d - 300, 960);
  }
  ink(cr);
  cairo_restore(cr);
  auto scoop = [&](double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    // The arc goes over the top and a little past both sides, ending on the right about 0.25 r
    // below the centre. Three drips then lead back to the left, and closing the path joins the
    // last one to the arc's start. Drip depths are fixed amounts that do not scale with r: the
    // longest falls about 70 below y, to roughly 608 on the lower scoop, which covers parts of the
    // cone's edge at 560.
    cairo_arc(cr, cx, cy, r, kPi * 0.92, kPi * 2.08);
    double y = cy + r * 0.35;
    cairo_curve_to(cr, cx + r * 0.9, y + 60, cx + r * 0.65, y + 60, cx + r * 0.55, y + 10);
    cairo_curve_to(cr, cx + r * 0.4, y + 70, cx + r * 0.15, y + 70, cx, y + 12);
    cairo_curve_to(cr, cx - r * 0.2, y + 90, cx - r * 0.5, y + 90, cx - r * 0.55, y + 8);
    cairo_curve_to(cr, cx - r * 0.7, y + 50, cx - r * 0.95, y + 40, cx - r * 0.99, cy + r * 0.39);
    cairo_close_path(cr);
    solid(cr, kBold);
  };
  scoop(384, 480, 165);
  scoop(384, 320, 135);
  for (Pt p : {Pt{320, 470}, Pt{440, 440}, Pt{370, 540}, Pt{470, 520}, Pt{290, 540}}) {
    circlePath(cr, p.x, p.y, 17);
    ink(cr);
  }
  cairo_move_to(cr, 384, 150);
  cairo_curve_to(cr, 390, 110, 420, 90, 450, 80);
  ink(cr);
  circlePath(cr, 384, 185, 45);
  solid(cr);
  ellipsePath(cr, 368, 170, 12, 8, -0.5);
  ink(cr);
  for (Pt p : {Pt{110, 200}, Pt{660, 250}, Pt{120, 780}, Pt{650, 760}}) {
    heartPath(cr, p.x, p.y, 80);
    ink(cr);
  }
}

void cupcake(cairo_t* cr) {
  ellipsePath(cr, 384, 900, 300, 60);
  solid(cr);
  ellipsePath(cr, 384, 900, 220, 36);
  ink(cr);
  auto liner = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 200, 580);
    cairo_line_to(cr, 568, 580);
    cairo_line_to(cr, 520, 890);
    cairo_line_to(cr, 248, 890);
    cairo_close_path(cr);
  };
  liner();
  solid(cr, kBold);
  cairo_save(cr);
  liner();
  cairo_clip(cr);
  // The pleats are 52 apart at the top and 38 at the bottom, close to the ratio of the liner's
  // half widths, 184 and 136, so they lean in with its sides.
  for (int k = -3; k <= 3; ++k)
    line(cr, 384 + k * 52, 580, 384 + k * 38, 890);
  ink(cr);
  cairo_restore(cr);
  auto pillow = [&](double cy, double w, double h) {
    double x0 = 384 - w / 2;
    int bumps = 5;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, cy);
    cairo_curve_to(cr, x0, cy - h, 384 - w * 0.2, cy - h * 1.1, 384, cy - h);
    cairo_curve_to(cr, 384 + w * 0.2, cy - h * 1.1, x0 + w, cy - h, x0 + w, cy);
    // The top edge ends at the right, so the scallops are counted down to bring the path back to
    // x0. Each dips 0.45 h below cy: for the first layer, 440 wide and 80 high, that makes five
    // bumps 88 wide and 36 deep.
    for (int i = bumps; i > 0; --i) {
      double xa = x0 + w * i / bumps, xb = x0 + w * (i - 1) / bumps;
      cairo_curve_to(cr, xa, cy + h * 0.6, xb, cy + h * 0.6, xb, cy);
    }
    cairo_close_path(cr);
    solid(cr, kBold);
  };
  // Layers go from the bottom up, so the scalloped edge of each new one clears the top of the
  // layer beneath.
  pillow(560, 440, 80);
  pillow(450, 360, 75);
  pillow(345, 260, 70);
  for (Pt p : {Pt{290, 540}, Pt{400, 560}, Pt{500, 530}, Pt{330, 430}, Pt{450, 440}}) {
    ellipsePath(cr, p.x, p.y, 20, 12, 0.6);
    ink(cr);
  }
  cairo_move_to(cr, 384, 230);
  cairo_curve_to(cr, 390, 180, 420, 160, 450, 150);
  ink(cr);
  circlePath(cr, 384, 245, 42);
  solid(cr);
  for (Pt p : {Pt{110, 150}, Pt{658, 150}, Pt{110, 500}, Pt{658, 500}}) {
    starPath(cr, p.x, p.y, 50, 22, 5);
    ink(cr);
  }
}

void snowman(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 30, 880);
  cairo_curve_to(cr, 200, 830, 560, 840, kPageW - 30, 880);
  cairo_line_to(cr, kPageW - 30, 990);
  cairo_line_to(cr, 30, 990);
  cairo_close_path(cr);
  solid(cr);
  // Both arms start inside the middle snowball, 114 from its centre against a radius of 125, so
  // the ball hides their inner ends. The twigs branch off on the arm itself: at x = 160 the left
  // arm is at y = 446.7, matching the 447 used.
  cairo_move_to(cr, 270, 520);
  cairo_line_to(cr, 120, 420);
  cairo_move_to(cr, 160, 447);
  cairo_line_to(cr, 140, 390);
  cairo_move_to(cr, 498, 520);
  cairo_line_to(cr, 648, 420);
  cairo_move_to(cr, 608, 447);
  cairo_line_to(cr, 628, 390);
  ink(cr);
  circlePath(cr, 384, 760, 170);
  solid(cr, kBold);
  circlePath(cr, 384, 510, 125);
  solid(cr, kBold);
  for (double y : {460.0, 530.0, 700.0, 790.0}) {
    circlePath(cr, 384, y, 18);
    ink(cr);
  }
  // Scarf.
  roundRectPath(cr, 285, 380, 198, 44, 20);
  solid(cr);
  cairo_rectangle(cr, 420, 410, 44, 110);
  solid(cr);
  circlePath(cr, 384, 300, 95);
  solid(cr, kBold);
  for (double d : {-1.0, 1.0}) {
    circlePath(cr, 384 + d * 35, 280, 12);
    ink(cr);
  }
  cairo_move_to(cr, 384, 300);
  cairo_line_to(cr, 470, 318);
  cairo_line_to(cr, 384, 330);
  cairo_close_path(cr);
  solid(cr);
  roundRectPath(cr, 270, 200, 228, 36, 10);
  solid(cr);
  cairo_rectangle(cr, 315, 70, 138, 130);
  solid(cr);
  line(cr, 315, 160, 453, 160);
  ink(cr);
  for (Pt p : {Pt{100, 130}, Pt{660, 150}, Pt{120, 640}, Pt{650, 640}, Pt{640, 280}}) {
    starPath(cr, p.x, p.y, 38, 16, 6);
    ink(cr);
  }
}

void castle(cairo_t* cr) {
  ground(cr, 880);
  cloud(cr, 384, 110, 220);
  auto tower = [&](double x, double w, double top) {
    cairo_move_to(cr, x + w / 2, top - 160);
    cairo_line_to(cr, x + w + 20, top);
    cairo_line_to(cr, x - 20, top);
    cairo_close_path(cr);
    solid(cr);
    line(cr, x + w / 2, top - 160, x + w / 2, top - 220);
    ink(cr);
    cairo_move_to(cr, x + w / 2, top - 220);
    cairo_line_to(cr, x + w / 2 + 60, top - 200);
    cairo_line_to(cr, x + w / 2, top - 180);
    cairo_close_path(cr);
    solid(cr);
    // The wall's height is taken from 880, so every tower stands on the top edge of the ground
    // drawn at the start. That number is repeated in the keep and the gate and has to change in
    // all of them together.
    cairo_rectangle(cr, x, top, w, 880 - top);
    solid(cr, kBold);
    roundRectPath(cr, x + w / 2 - 22, top + 60, 44, 80, 20);
    ink(cr);
  };
  // Keep with battlements.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 220, 880);
  cairo_line_to(cr, 220, 420);
  // Each pass adds a raised part 41 wide at y = 370 and a gap 41 wide at 420. Four passes of 82
  // run from x = 220 to 548, the inner edges of the two towers, which are drawn afterwards so that
  // their roofs, 20 wider on each side, lie over the keep.
  for (int i = 0; i < 4; ++i) {
    double x = 220 + i * 82;
    cairo_line_to(cr, x, 370);
    cairo_line_to(cr, x + 41, 370);
    cairo_line_to(cr, x + 41, 420);
    cairo_line_to(cr, x + 82, 420);
  }
  cairo_line_to(cr, 548, 370);
  cairo_line_to(cr, 548, 880);
  cairo_close_path(cr);
  solid(cr, kBold);
  tower(90, 130, 420);
  tower(548, 130, 420);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 320, 880);
  cairo_line_to(cr, 320, 720);
  // The arc begins at (320, 720), where the path already is, and ends at (448, 720), so the gate's
  // sides join it smoothly. Its highest point is 64 above, at 656, which is where the line between
  // the two doors starts.
  cairo_arc(cr, 384, 720, 64, kPi, 2 * kPi);
  cairo_line_to(cr, 448, 880);
  cairo_close_path(cr);
  ink(cr);
  line(cr, 384, 656, 384, 880);
  ink(cr);
  for (double x : {290.0, 478.0}) {
    roundRectPath(cr, x - 30, 480, 60, 100, 28);
    ink(cr);
  }
  circlePath(cr, 384, 520, 40);
  ink(cr);
}

void flowerOld(cairo_t* cr) {
  ground(cr, 860);
  stem(cr, 384, 500, 384, 860, 26, 20);
  leaf(cr, 400, 700, 160, -0.5);
  // Five circles of radius 95 stand 130 from the centre, first one upwards. Neighbours are about
  // 153 apart, less than two radii, so they overlap, and the disc of 80 covers the space left in
  // the middle.
  for (int i = 0; i < 5; ++i) {
    circlePath(cr, 384 + 130 * std::cos(2 * kPi * i / 5 - kPi / 2),
               360 + 130 * std::sin(2 * kPi * i / 5 - kPi / 2), 95);
    solid(cr);
  }
  circlePath(cr, 384, 360, 80);
  solid(cr);
  circlePath(cr, 384, 360, 36);
  ink(cr);
  leaf(cr, 368, 780, 140, kPi + 0.5);
  cloud(cr, 150, 120, 200);
  for (double x : {150.0, 618.0})
    smallFlower(cr, x, 938, 46, 5);
  sun(cr, 640, 120, 50);
}

}  // namespace

// Appends one entry per page and keeps whatever is already in the list. A new page needs its
// drawing function above and an entry here. The string is separate from the function's name: "sun"
// is drawn by sunPage, because sun is the helper that other pages use for a small sun, and
// "flower_old" by flowerOld.
void addPicturePages(std::vector<PageDef>& out) {
  out.push_back({"heart1", heart1});
  out.push_back({"heart2", heart2});
  out.push_back({"heart3", heart3});
  out.push_back({"heart4", heart4});
  out.push_back({"heart5", heart5});
  out.push_back({"flower1", flower1});
  out.push_back({"flower2", flower2});
  out.push_back({"flower3", flower3});
  out.push_back({"flower4", flower4});
  out.push_back({"flower5", flower5});
  out.push_back({"flower6", flower6});
  out.push_back({"fish", fish});
  out.push_back({"butterfly", butterfly});
  out.push_back({"owl", owl});
  out.push_back({"house", house});
  out.push_back({"car", car});
  out.push_back({"rocket", rocket});
  out.push_back({"cat", cat});
  out.push_back({"turtle", turtle});
  out.push_back({"snail", snail});
  out.push_back({"tree", tree});
  out.push_back({"sun", sunPage});
  out.push_back({"boat", boat});
  out.push_back({"balloon", balloon});
  out.push_back({"icecream", icecream});
  out.push_back({"cupcake", cupcake});
  out.push_back({"snowman", snowman});
  out.push_back({"castle", castle});
  out.push_back({"flower_old", flowerOld});
}

}  // namespace cb::assetgen
