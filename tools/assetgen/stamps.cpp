// Stamp pictures: full-colour stickers on transparent, 256 x 256, with a dark outline so they
// stand out on any colouring.
#include <cmath>
#include <string>

#include "assets.h"
#include "canvas.h"

namespace cb::assetgen {

namespace {

namespace fs = std::filesystem;
// Side of the square canvas. Many stamps also use literal coordinates, such as the eye height of
// 104 or the crown corners, so changing this value alone would move only the parts placed through
// kC.
constexpr int kSize = 256;
constexpr double kC = kSize / 2.0;

Rgb darker(Rgb c) {
  return mix(c, hex(0x2a1a2e), 0.55);
}
Rgb lighter(Rgb c) {
  return mix(c, hex(0xffffff), 0.55);
}

// Fills the current path with a soft top-left highlight and strokes it darker.
void sticker(cairo_t* cr, Rgb c, double width = 6) {
  double x0, y0, x1, y1;
  // The extents must be read while the path still exists. They make the gradient run corner to
  // corner of this one shape, so a small knot gets the same highlight and shade as a full-size
  // balloon.
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(g, 0, lighter(c).r, lighter(c).g, lighter(c).b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, c.r, c.g, c.b);
  // The far stop takes only 30% of the outline colour and 70% of the base, so the shaded corner
  // stays distinct from the stroke around it.
  cairo_pattern_add_color_stop_rgb(g, 1, darker(c).r * 0.3 + c.r * 0.7,
                                   darker(c).g * 0.3 + c.g * 0.7, darker(c).b * 0.3 + c.b * 0.7);
  cairo_set_source(cr, g);
  // Preserve keeps the path for the stroke below; a plain fill would clear it and leave no
  // outline.
  cairo_fill_preserve(cr);
  // The context holds its own reference from cairo_set_source, so ours can be released here.
  cairo_pattern_destroy(g);
  setSource(cr, darker(c));
  cairo_set_line_width(cr, width);
  // The stroke is centred on the edge: with the default width of 6, about 3 pixels fall outside
  // the shape. It also clears the path, so the next shape starts fresh.
  cairo_stroke(cr);
}

// Fills without an outline, for small details on top of a sticker. Like sticker, it consumes the
// path, so each call needs a newly built one.
void flat(cairo_t* cr, Rgb c) {
  setSource(cr, c);
  cairo_fill(cr);
}

// Call it after the shape it sits on, since the white at 70% opacity has to blend with colour
// already painted.
void shine(cairo_t* cr, double x, double y, double rx, double ry, double a = -0.6) {
  ellipsePath(cr, x, y, rx, ry, a);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_fill(cr);
}

// ---- hearts ----
void heartStamp(cairo_t* cr, int variant) {
  const uint32_t colours[] = {0xe63950, 0xff7eb6, 0xe63950, 0xa35cd6, 0xff9a3c, 0x3cc4a0};
  Rgb c = hex(colours[variant % 6]);
  // The layout switches on the raw variant while the colour wraps at 6. Variants 0, 1 and 5 share
  // the default layout and differ only in colour.
  switch (variant) {
    case 2:  // two hearts
      // The pink heart goes first so that the red one, colours[2], overlaps it in front.
      heartPath(cr, 96, 112, 150, -0.25);
      sticker(cr, hex(0xff7eb6));
      heartPath(cr, 160, 148, 160, 0.2);
      sticker(cr, c);
      shine(cr, 130, 110, 16, 9);
      break;
    case 3:  // dotted
      heartPath(cr, kC, kC + 6, 224);
      sticker(cr, c);
      for (Pt p :
           {Pt{90, 100}, Pt{165, 100}, Pt{128, 150}, Pt{90, 160}, Pt{165, 160}, Pt{128, 205}}) {
        circlePath(cr, p.x, p.y, 13);
        flat(cr, lighter(c));
      }
      break;
    case 4:  // heart in heart
      heartPath(cr, kC, kC + 6, 224);
      sticker(cr, c);
      heartPath(cr, kC, kC + 2, 120);
      sticker(cr, hex(0xffe066), 5);
      break;
    default:
      heartPath(cr, kC, kC + 6, 224);
      sticker(cr, c);
      shine(cr, 78, 88, 24, 13);
      break;
  }
}

// ---- flowers ----
void flowerStamp(cairo_t* cr, int variant) {
  const uint32_t petals[] = {0xff6fa8, 0xffc83d, 0x9b7bff, 0xff7a45, 0x4fc3f7, 0xf06292,
                             0xffffff, 0xba68c8, 0xffd54f, 0xef5350, 0x81c784, 0x64b5f6};
  const uint32_t centres[] = {0xffd54f, 0x8d5524, 0xffee58, 0xffee58, 0xfff59d, 0xffd54f,
                              0xffca28, 0xfff176, 0x6d4c41, 0xffee58, 0xfff59d, 0xffe082};
  Rgb p = hex(petals[variant % 12]), c = hex(centres[variant % 12]);
  // Gives 5 to 11 petals: variant 0 has 5, variant 3 has 5 + 3 = 8, and variant 7 has 5 + 3 + 3 =
  // 11.
  int n = 5 + variant % 4 + (variant > 6 ? 3 : 0);
  bool round = variant % 2 == 0;
  // Variants 1, 4, 7 and 10 get a second ring, painted first so it shows only behind the main
  // petals. The half step in its angle puts each back petal between two front ones.
  if (variant % 3 == 1) {
    for (int i = 0; i < n; ++i) {
      petalPath(cr, kC, kC, 20, 122, 2 * kPi * (i + 0.5) / n - kPi / 2, 60);
      // Only the red channel decides how strongly the back petals are tinted towards white.
      sticker(cr, darker(p).r > 0.5 ? mix(p, hex(0xffffff), 0.3) : lighter(p), 4);
    }
  }
  for (int i = 0; i < n; ++i) {
    // Subtracting a quarter turn starts the ring at the top, because y grows downwards in cairo.
    double a = 2 * kPi * i / n - kPi / 2;
    if (round) {
      // The last argument shrinks as petals are added, to keep the ring from crowding: 5 petals
      // give 300 / 5 + 14 = 74, and 10 give 44.
      roundPetalPath(cr, kC, kC, 20, 118, a, 300.0 / n + 14);
    } else {
      petalPath(cr, kC, kC, 20, 118, a, 340.0 / n + 18);
    }
    sticker(cr, p, 5);
  }
  // Painted after the petals to cover the place where they meet. The radius is 34, 38 or 42,
  // depending on the variant.
  circlePath(cr, kC, kC, 34 + (variant % 3) * 4);
  sticker(cr, c, 5);
  // Variants 3, 7 and 11 get six seeds. They reach 18 + 4 = 22 from the middle, well inside even
  // the smallest centre.
  if (variant % 4 == 3) {
    for (int i = 0; i < 6; ++i) {
      double a = 2 * kPi * i / 6;
      circlePath(cr, kC + 18 * std::cos(a), kC + 18 * std::sin(a), 4);
      flat(cr, darker(c));
    }
  }
  shine(cr, kC - 12, kC - 14, 10, 6);
}

// ---- smileys ----
void eyes(cairo_t* cr, int kind) {
  // One pass per eye, at x = 86 and then x = 170. Inside the switch, break leads to the plain open
  // eye after it, while continue moves on to the next eye and skips that drawing.
  for (double d : {-1.0, 1.0}) {
    double x = kC + d * 42, y = 104;
    switch (kind) {
      case 1:  // wink on the right
        // Only the right eye becomes a curve; the left one breaks out and is drawn open.
        if (d > 0) {
          cairo_move_to(cr, x - 16, y + 2);
          cairo_curve_to(cr, x - 6, y - 10, x + 6, y - 10, x + 16, y + 2);
          setSource(cr, hex(0x3e2723));
          cairo_set_line_width(cr, 7);
          cairo_stroke(cr);
          continue;
        }
        break;
      case 2:  // hearts
        heartPath(cr, x, y, 46);
        sticker(cr, hex(0xe53950), 4);
        continue;
      case 3:  // stars
        starPath(cr, x, y, 24, 10, 5);
        sticker(cr, hex(0xffb300), 3);
        continue;
      case 4:  // laughing, closed
        cairo_move_to(cr, x - 16, y + 6);
        cairo_curve_to(cr, x - 6, y - 12, x + 6, y - 12, x + 16, y + 6);
        setSource(cr, hex(0x3e2723));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        continue;
      case 5:  // sunglasses drawn once below
        continue;
      default:
        break;
    }
    ellipsePath(cr, x, y, 13, 19);
    flat(cr, hex(0x3e2723));
    circlePath(cr, x + 4, y - 7, 5);
    flat(cr, hex(0xffffff));
  }
  // The lenses span x 52 to 120 and 136 to 204, and the bar from 58 to 198 bridges the gap between
  // them.
  if (kind == 5) {
    cairo_move_to(cr, 58, 96);
    cairo_line_to(cr, 198, 96);
    setSource(cr, hex(0x212121));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    for (double d : {-1.0, 1.0}) {
      roundRectPath(cr, kC + d * 42 - 34, 92, 68, 40, 16);
      flat(cr, hex(0x212121));
    }
    shine(cr, 70, 104, 10, 5, 0);
  }
}

void mouth(cairo_t* cr, int kind) {
  // Colour and width are set up front for the kinds that stroke directly. sticker and flat replace
  // the source, so a plain stroke has to come before them, as in the tongue case.
  setSource(cr, hex(0x3e2723));
  cairo_set_line_width(cr, 8);
  switch (kind) {
    case 1:  // open grin
      cairo_move_to(cr, 72, 150);
      cairo_curve_to(cr, 90, 220, 166, 220, 184, 150);
      cairo_close_path(cr);
      // Filling and then stroking in the same colour thickens the grin and rounds its corners
      // through the line join set by the job.
      cairo_fill_preserve(cr);
      cairo_stroke(cr);
      ellipsePath(cr, kC, 192, 26, 12);
      flat(cr, hex(0xef5350));
      break;
    case 2:  // tongue
      cairo_move_to(cr, 80, 156);
      cairo_curve_to(cr, 100, 196, 156, 196, 176, 156);
      cairo_stroke(cr);
      cairo_move_to(cr, 130, 180);
      cairo_curve_to(cr, 130, 215, 170, 215, 166, 174);
      cairo_close_path(cr);
      sticker(cr, hex(0xf06292), 5);
      break;
    case 3:  // surprised
      ellipsePath(cr, kC, 172, 20, 26);
      flat(cr, hex(0x3e2723));
      break;
    case 4:  // kiss
      heartPath(cr, kC + 6, 172, 40, 0.3);
      sticker(cr, hex(0xe53950), 4);
      break;
    default:
      cairo_move_to(cr, 76, 150);
      cairo_curve_to(cr, 96, 200, 160, 200, 180, 150);
      // The round cap stays set on the context. smileyStamp calls this function last and each job
      // has its own picture, so no other stroke picks it up.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      break;
  }
}

void smileyStamp(cairo_t* cr, int variant) {
  const uint32_t faces[] = {0xffd54f, 0xffca28, 0xffb74d, 0xffe082, 0xffd54f,
                            0xffca28, 0xaed581, 0xffd54f, 0x80deea, 0xf48fb1};
  // The two tables are read with the same index and must stay the same length as faces. Variant 6
  // pairs sunglasses (5) with the plain smile (0); variant 9 pairs heart eyes (2) with the kiss
  // (4).
  const int eyeKinds[] = {0, 0, 1, 2, 4, 3, 5, 0, 1, 2};
  const int mouthKinds[] = {0, 1, 0, 1, 1, 0, 0, 3, 2, 4};
  circlePath(cr, kC, kC, 114);
  sticker(cr, hex(faces[variant % 10]));
  for (double d : {-1.0, 1.0}) {
    circlePath(cr, kC + d * 74, 156, 17);
    // The low alpha lets the face colour show through, so one blush suits every face.
    cairo_set_source_rgba(cr, 1, 0.45, 0.5, 0.45);
    cairo_fill(cr);
  }
  eyes(cr, eyeKinds[variant % 10]);
  mouth(cr, mouthKinds[variant % 10]);
}

// ---- theme stamps ----
void starStamp(cairo_t* cr, int v) {
  starPath(cr, kC, kC + 8, 120, 52, 5);
  sticker(cr, hex(v ? 0x7e57c2 : 0xffc107));
  shine(cr, 104, 100, 14, 8);
}

void butterflyStamp(cairo_t* cr, int v) {
  Rgb w1 = hex(v ? 0x4fc3f7 : 0xff8a65), w2 = hex(v ? 0xba68c8 : 0xffd54f);
  for (double d : {-1.0, 1.0}) {
    // The angle changes sign with d, which makes the left and right wings mirror images.
    ellipsePath(cr, kC + d * 62, 92, 60, 52, d * 0.5);
    sticker(cr, w1, 5);
    ellipsePath(cr, kC + d * 54, 174, 44, 38, -d * 0.5);
    sticker(cr, w2, 5);
    circlePath(cr, kC + d * 66, 92, 18);
    flat(cr, lighter(w1));
  }
  // Painted over the wings to hide their inner edges. It reaches up to y = 58, so the antennae
  // starting at y = 62 join onto it.
  ellipsePath(cr, kC, 136, 14, 78);
  sticker(cr, hex(0x5d4037), 4);
  for (double d : {-1.0, 1.0}) {
    cairo_move_to(cr, kC + d * 5, 62);
    cairo_curve_to(cr, kC + d * 10, 40, kC + d * 30, 26, kC + d * 44, 24);
    setSource(cr, hex(0x5d4037));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    circlePath(cr, kC + d * 46, 24, 8);
    flat(cr, hex(0x5d4037));
  }
}

void balloonStamp(cairo_t* cr, int v) {
  // The string is drawn first: its top end at y = 196 disappears under the balloon, which reaches
  // down to y = 200.
  cairo_move_to(cr, kC, 196);
  cairo_curve_to(cr, kC - 20, 220, kC + 20, 230, kC, 252);
  setSource(cr, hex(0x757575));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  ellipsePath(cr, kC, 104, 84, 96);
  sticker(cr, hex(v ? 0x42a5f5 : 0xef5350));
  // The knot comes last, overlapping the balloon's lower edge and the start of the string.
  cairo_move_to(cr, kC - 12, 208);
  cairo_line_to(cr, kC + 12, 208);
  cairo_line_to(cr, kC, 194);
  cairo_close_path(cr);
  sticker(cr, hex(v ? 0x42a5f5 : 0xef5350), 4);
  shine(cr, 100, 62, 18, 10);
}

void rainbowStamp(cairo_t* cr, int) {
  const uint32_t bands[] = {0xef5350, 0xffa726, 0xffee58, 0x66bb6a, 0x42a5f5, 0xab47bc};
  for (int i = 0; i < 6; ++i) {
    // Each band is 14 wide and starts where the previous one ends: the first covers radii 118 to
    // 104, the last 48 to 34.
    double r = 118 - i * 14;
    cairo_new_sub_path(cr);
    // With y pointing down, going from pi to 2 pi passes over the top. The negative arc returns
    // along the inner edge, so closing the path gives a half ring.
    cairo_arc(cr, kC, 186, r, kPi, 2 * kPi);
    cairo_arc_negative(cr, kC, 186, r - 14, 2 * kPi, kPi);
    cairo_close_path(cr);
    flat(cr, hex(bands[i]));
  }
  // The clouds go on last to cover the outer band ends at y = 186.
  for (double d : {-1.0, 1.0}) {
    ellipsePath(cr, kC + d * 88, 196, 34, 24);
    sticker(cr, hex(0xffffff), 5);
  }
}

void sunStamp(cairo_t* cr, int) {
  // Rays come before the disc, whose radius of 76 covers their inner ends at 70.
  for (int i = 0; i < 12; ++i) {
    double a = 2 * kPi * i / 12;
    petalPath(cr, kC, kC, 70, 122, a, 34);
    sticker(cr, hex(0xffa726), 4);
  }
  circlePath(cr, kC, kC, 76);
  sticker(cr, hex(0xffd54f));
  for (double d : {-1.0, 1.0}) {
    circlePath(cr, kC + d * 26, 116, 9);
    flat(cr, hex(0x5d4037));
  }
  cairo_move_to(cr, 100, 146);
  cairo_curve_to(cr, 114, 172, 142, 172, 156, 146);
  setSource(cr, hex(0x5d4037));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void cloudStamp(cairo_t* cr, int) {
  // Outline all puffs first, then fill them all: only the outer edge of the union stays.
  auto puffs = [&] {
    circlePath(cr, 78, 150, 46);
    circlePath(cr, 112, 104, 46);
    circlePath(cr, 164, 98, 52);
    circlePath(cr, 190, 150, 46);
    roundRectPath(cr, 78, 130, 112, 66, 20);
  };
  // The path is built twice because the stroke consumes it. The fill then hides the inner half of
  // the 12-wide line, leaving about 6 pixels outside the union.
  puffs();
  setSource(cr, darker(hex(0xe3f2fd)));
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  puffs();
  // Runs vertically over the whole cloud, which spans y 46 to 196, so the puffs shade as one body.
  // sticker would instead outline every puff.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 50, 0, 200);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.9, 0.98);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (double d : {-1.0, 1.0}) {
    circlePath(cr, kC + d * 30, 140, 8);
    flat(cr, hex(0x455a64));
  }
}

void ladybugStamp(cairo_t* cr, int) {
  circlePath(cr, kC, 66, 40);
  sticker(cr, hex(0x37474f));
  // The body, starting at y = 58, overlaps the lower part of the head. The line down the middle,
  // from 60 to 240, stays just within it.
  ellipsePath(cr, kC, 150, 96, 92);
  sticker(cr, hex(0xe53935));
  cairo_move_to(cr, kC, 60);
  cairo_line_to(cr, kC, 240);
  setSource(cr, hex(0x37474f));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  for (Pt p : {Pt{86, 120}, Pt{170, 120}, Pt{80, 182}, Pt{176, 182}, Pt{110, 212}, Pt{146, 212}}) {
    circlePath(cr, p.x, p.y, 15);
    flat(cr, hex(0x37474f));
  }
  shine(cr, 90, 96, 14, 7);
}

void fishStamp(cairo_t* cr, int) {
  // The tail's point at x = 180 lies under the body, which extends to x = 204 and is painted next,
  // so the two look joined.
  cairo_move_to(cr, 180, 128);
  cairo_line_to(cr, 240, 80);
  cairo_line_to(cr, 240, 176);
  cairo_close_path(cr);
  sticker(cr, hex(0xff8a65));
  ellipsePath(cr, 112, 128, 92, 66);
  sticker(cr, hex(0xffb74d));
  circlePath(cr, 64, 112, 14);
  flat(cr, hex(0xffffff));
  circlePath(cr, 62, 112, 7);
  flat(cr, hex(0x3e2723));
  for (double x : {120.0, 150.0}) {
    cairo_new_sub_path(cr);
    // Sweeps about 69 degrees to either side of the rightward direction, giving a bow that bulges
    // towards the tail.
    cairo_arc(cr, x, 128, 30, -kPi / 2.6, kPi / 2.6);
    setSource(cr, darker(hex(0xffb74d)));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
}

void crownStamp(cairo_t* cr, int) {
  cairo_move_to(cr, 30, 200);
  cairo_line_to(cr, 22, 80);
  cairo_line_to(cr, 80, 130);
  cairo_line_to(cr, kC, 50);
  cairo_line_to(cr, 176, 130);
  cairo_line_to(cr, 234, 80);
  cairo_line_to(cr, 226, 200);
  cairo_close_path(cr);
  sticker(cr, hex(0xffca28));
  // The band covers the crown's lower edge at y = 200, and the red gems at y = 205 sit on its
  // centre line.
  roundRectPath(cr, 30, 190, 196, 30, 8);
  sticker(cr, hex(0xffb300));
  for (Pt p : {Pt{80, 205}, Pt{128, 205}, Pt{176, 205}}) {
    circlePath(cr, p.x, p.y, 9);
    sticker(cr, hex(0xe53935), 3);
  }
  circlePath(cr, kC, 130, 16);
  sticker(cr, hex(0x42a5f5), 4);
}

void giftStamp(cairo_t* cr, int) {
  roundRectPath(cr, 40, 100, 176, 136, 10);
  sticker(cr, hex(0x7e57c2));
  roundRectPath(cr, 30, 80, 196, 40, 8);
  sticker(cr, hex(0x9575cd));
  // Runs from the top of the lid to the bottom of the box (100 + 136 = 236), so it must follow
  // both to cross their outlines.
  cairo_rectangle(cr, 114, 80, 28, 156);
  flat(cr, hex(0xffd54f));
  for (double d : {-1.0, 1.0}) {
    ellipsePath(cr, kC + d * 34, 60, 36, 20, d * 0.4);
    sticker(cr, hex(0xffd54f), 5);
  }
}

void moonStamp(cairo_t* cr, int) {
  cairo_new_sub_path(cr);
  // The outer arc goes round the left side; the second, on a smaller circle shifted right and up,
  // comes back and carves out the hollow. Their ends do not coincide, so cairo joins them with
  // short straight edges: the upper tip runs from about (189, 44) to (165, 29).
  cairo_arc(cr, kC, kC, 104, kPi * 0.3, kPi * 1.7);
  cairo_arc_negative(cr, kC + 50, kC - 16, 84, kPi * 1.45, kPi * 0.6);
  cairo_close_path(cr);
  sticker(cr, hex(0xfff176));
  starPath(cr, 200, 70, 26, 11, 5);
  sticker(cr, hex(0xffd54f), 4);
  starPath(cr, 210, 170, 18, 8, 5);
  sticker(cr, hex(0xffd54f), 4);
}

void cupcakeStamp(cairo_t* cr, int) {
  cairo_move_to(cr, 56, 140);
  cairo_line_to(cr, 200, 140);
  cairo_line_to(cr, 180, 236);
  cairo_line_to(cr, 76, 236);
  cairo_close_path(cr);
  sticker(cr, hex(0x4fc3f7));
  cairo_new_sub_path(cr);
  // The icing's base at y = 146 hangs over the cup's rim at 140, so the cup has to be painted
  // first.
  cairo_move_to(cr, 44, 146);
  cairo_curve_to(cr, 30, 90, 90, 60, kC, 50);
  cairo_curve_to(cr, 166, 60, 226, 90, 212, 146);
  cairo_close_path(cr);
  sticker(cr, hex(0xf8bbd0));
  circlePath(cr, kC, 44, 20);
  sticker(cr, hex(0xe53935), 4);
  for (Pt p : {Pt{90, 110}, Pt{130, 90}, Pt{170, 112}, Pt{112, 130}, Pt{150, 132}}) {
    roundRectPath(cr, p.x - 8, p.y - 3, 16, 6, 3);
    flat(cr, hex(0x7e57c2));
  }
}

// One output picture: sheet becomes the folder, name the file name without extension, and draw is
// called with variant. sheet is a bare pointer that gets copied into the jobs, so it must point to
// something that outlives them, such as a literal.
struct StampDef {
  const char* sheet;
  std::string name;
  void (*draw)(cairo_t*, int);
  int variant;
};

std::vector<StampDef> stampDefs() {
  std::vector<StampDef> v;
  // File numbers start at 1 and variants at 0, so hearts_3 is variant 2, the two hearts. Number 3
  // goes to the Deprecated folder, here and for the flowers.
  for (int i = 1; i <= 6; ++i) {
    v.push_back({i == 3 ? "Deprecated" : "Common", "General stamps_hearts_" + std::to_string(i),
                 heartStamp, i - 1});
  }
  for (int i = 1; i <= 12; ++i) {
    v.push_back({i == 3 ? "Deprecated" : "Common", "General stamps_flowers_" + std::to_string(i),
                 flowerStamp, i - 1});
  }
  for (int i = 1; i <= 10; ++i) {
    v.push_back({"Common", "General stamps_smileys_" + std::to_string(i), smileyStamp, i - 1});
  }
  // Only star, butterfly and balloon read their variant; the other theme stamps ignore it. A name
  // must be unique within its sheet, or two jobs would write the same path.
  v.push_back({"Theme", "Theme stamps_star_1", starStamp, 0});
  v.push_back({"Theme", "Theme stamps_star_2", starStamp, 1});
  v.push_back({"Theme", "Theme stamps_butterfly_1", butterflyStamp, 0});
  v.push_back({"Theme", "Theme stamps_butterfly_2", butterflyStamp, 1});
  v.push_back({"Theme", "Theme stamps_balloon_1", balloonStamp, 0});
  v.push_back({"Theme", "Theme stamps_balloon_2", balloonStamp, 1});
  v.push_back({"Theme", "Theme stamps_rainbow_1", rainbowStamp, 0});
  v.push_back({"Theme", "Theme stamps_sun_1", sunStamp, 0});
  v.push_back({"Theme", "Theme stamps_cloud_1", cloudStamp, 0});
  v.push_back({"Theme", "Theme stamps_ladybug_1", ladybugStamp, 0});
  v.push_back({"Theme", "Theme stamps_fish_1", fishStamp, 0});
  v.push_back({"Theme", "Theme stamps_crown_1", crownStamp, 0});
  v.push_back({"Theme", "Theme stamps_gift_1", giftStamp, 0});
  v.push_back({"Theme", "Theme stamps_moon_1", moonStamp, 0});
  v.push_back({"Theme", "Theme stamps_cupcake_1", cupcakeStamp, 0});
  return v;
}

}  // namespace

// Only appends work to the list: no drawing or writing happens until a job is run.
void addStampJobs(const fs::path& out, std::vector<Job>& jobs) {
  for (const StampDef& s : stampDefs()) {
    // Both captures are copies on purpose, since the list being looped over is a temporary and out
    // is a reference, and a job may run after both are gone.
    jobs.push_back([out, s] {
      // Every job draws on its own picture, so line settings left behind by one stamp cannot reach
      // another.
      Picture pic = makePicture(kSize, kSize);
      cairo_set_line_join(pic.cr.get(), CAIRO_LINE_JOIN_ROUND);
      s.draw(pic.cr.get(), s.variant);
      // The result of writePng is the job's result. The first heart goes to
      // Stampsheet/Common/General stamps_hearts_1.png under out.
      return writePng(pic.surface.get(), out / "Stampsheet" / s.sheet / (s.name + ".png"));
    });
  }
}

}  // namespace cb::assetgen
