// The app's other pictures: the index backdrop, the worded buttons of each language, the
// companion-app icons and the interface art that an icon font cannot give.
#include <array>
#include <cmath>
#include <string>

#include "assets.h"
#include "canvas.h"
#include "services/companion_apps.h"

namespace cb::assetgen {

namespace {

namespace fs = std::filesystem;

// Paints back to front, each layer covering part of the one before: sky, sun, clouds, hills,
// flowers. Clouds and flowers draw their random numbers from one generator with a constant seed,
// so an extra draw in the cloud loop also moves every flower.
bool backdrop(const fs::path& out) {
  const int w = 2048, h = 1152;
  Picture pic = makePicture(w, h);
  cairo_t* cr = pic.cr.get();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.62, 0.84, 0.98);
  cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.90, 0.96, 1.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.99, 0.97, 0.92);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  circlePath(cr, 1720, 210, 110);
  setSource(cr, hex(0xfff3b0));
  cairo_fill(cr);
  circlePath(cr, 1720, 210, 150);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  Rng rng(0xc10d);
  for (int i = 0; i < 5; ++i) {
    double cx = 180 + i * 330 + rng.range(-50, 50), cy = rng.range(140, 380);
    double s = rng.range(0.7, 1.2);
    // All five circles go into one path and are filled once. Filling them one by one would make
    // the 0.85 white denser wherever two circles overlap.
    for (Pt p : {Pt{-80, 10}, Pt{-20, -30}, Pt{50, -10}, Pt{100, 15}, Pt{10, 20}}) {
      circlePath(cr, cx + p.x * s, cy + p.y * s, 55 * s);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
  }
  const uint32_t hills[] = {0xb9e4a8, 0x9fd98d, 0x86cc74};
  // The base line drops by 110 per hill, to 820, 930 and 1040, and the two sines move the crest by
  // at most 100 either way. Later hills are lower and cover the feet of earlier ones. The outline
  // starts and ends at the bottom corners, and since 2048 is a multiple of 8 the last step lands
  // exactly on the right edge.
  for (int k = 0; k < 3; ++k) {
    double base = 820 + k * 110;
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 8) {
      cairo_line_to(
          cr, x,
          base - 70 * std::sin(x / (300.0 + k * 90) + k * 1.7) - 30 * std::sin(x / 130.0 + k));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setSource(cr, hex(hills[k]));
    cairo_fill(cr);
  }
  // Flower centres start at y 1000, below the lowest point the first hill's crest can reach (820 +
  // 100 = 920), so they stand on green. A petal reaches 1.7 r from the centre, at most 30.6, which
  // the side margins of 40 allow for.
  for (int i = 0; i < 26; ++i) {
    double x = rng.range(40, w - 40), y = rng.range(1000, h - 30), r = rng.range(10, 18);
    const uint32_t petals[] = {0xffffff, 0xffd1e8, 0xfff0a6};
    for (int p = 0; p < 5; ++p) {
      double a = 2 * kPi * p / 5;
      circlePath(cr, x + r * std::cos(a), y + r * std::sin(a), r * 0.7);
    }
    setSource(cr, hex(petals[i % 3]));
    cairo_fill(cr);
    // The yellow heart comes after the petals because they overlap in the middle.
    circlePath(cr, x, y, r * 0.5);
    setSource(cr, hex(0xffc94d));
    cairo_fill(cr);
  }
  return writePng(pic.surface.get(), out / "IndexImage/background-wide-clean-large.png");
}

// Words on the buttons, in the order of kLanguageCodes: en cn nl fr de it pt ru es.
using Words = std::array<const char*, 9>;
// One row gives one picture per language, plus a grey one where the name calls for it. The
// language's position in kLanguageCodes indexes the words directly, so that list must not grow
// past nine without a new word in every row; a row with too few words would hold null pointers.
struct ButtonText {
  std::string_view name;  // without the "-grey" variant
  Words words;
  // Written as 0xRRGGBB. The grey variant uses the same row but replaces this colour.
  uint32_t colour;
};
const ButtonText kButtons[] = {
    {"btn-gallery",
     {"Gallery", "画廊", "Galerij", "Galerie", "Galerie", "Galleria", "Galeria", "Галерея",
      "Galería"},
     0x7e57c2},
    {"btn-new",
     {"New", "新的", "Nieuw", "Nouveau", "Neu", "Nuovo", "Novo", "Новые", "Nuevo"},
     0xff7043},
    {"btn-mandala",
     {"Mandala", "曼陀罗", "Mandala", "Mandala", "Mandala", "Mandala", "Mandala", "Мандала",
      "Mandala"},
     0x26a69a},
    {"btn-mystery",
     {"Mystery", "神秘", "Verrassing", "Mystère", "Überraschung", "Mistero", "Mistério", "Сюрприз",
      "Misterio"},
     0xec407a},
    {"btn-blank",
     {"Blank page", "空白页", "Lege pagina", "Page blanche", "Leere Seite", "Pagina bianca",
      "Página em branco", "Чистый лист", "Página en blanco"},
     0x42a5f5},
    {"btn-save",
     {"Save", "保存", "Opslaan", "Enregistrer", "Speichern", "Salva", "Salvar", "Сохранить",
      "Guardar"},
     0x66bb6a},
    {"btn-share",
     {"Share", "分享", "Delen", "Partager", "Teilen", "Condividi", "Compartilhar", "Поделиться",
      "Compartir"},
     0x29b6f6},
    {"btn-ok", {"OK", "好的", "OK", "OK", "OK", "OK", "OK", "ОК", "OK"}, 0x66bb6a},
    {"btn-cancel",
     {"Cancel", "取消", "Annuleren", "Annuler", "Abbrechen", "Annulla", "Cancelar", "Отмена",
      "Cancelar"},
     0xef5350},
    {"btn-rate",
     {"Rate", "评分", "Beoordelen", "Noter", "Bewerten", "Valuta", "Avaliar", "Оценить", "Valorar"},
     0xffb300},
    {"btn-later",
     {"Later", "稍后", "Later", "Plus tard", "Später", "Più tardi", "Mais tarde", "Позже",
      "Más tarde"},
     0x90a4ae},
};

// Chinese and Russian need families that carry their characters. Every other code falls through to
// the last line, so a new language in another script needs its own test here.
const char* fontFor(std::string_view code) {
  if (code == "cn") return "WenQuanYi Zen Hei";
  if (code == "ru") return "DejaVu Sans";
  return "Comic Neue";
}

// Stacks a soft shadow, the body, its outline, the word's shadow and the word. The body spans y 6
// to 126 and the button's shadow is the same shape 8 lower, ending at 134, inside the height of
// 140.
bool button(const fs::path& file, const char* text, const char* family, Rgb colour, bool grey) {
  const int w = 420, h = 140;
  Picture pic = makePicture(w, h);
  cairo_t* cr = pic.cr.get();
  // Must come before the gradient and the outline, since both derive their shades from this
  // colour.
  if (grey) colour = hex(0xb0b0b0);
  roundRectPath(cr, 8, 14, w - 16, h - 20, 54);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_fill(cr);
  roundRectPath(cr, 8, 6, w - 16, h - 20, 54);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, h - 14);
  Rgb top = mix(colour, hex(0xffffff), 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, colour.r, colour.g, colour.b);
  cairo_set_source(cr, g);
  // Keeps the path so that the stroke below outlines the same shape. The gradient can be released
  // right after, because the context holds its own reference to its source.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setSource(cr, mix(colour, hex(0x000000), 0.25));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // One size, fitted to a width of 420 - 70 = 350, serves both copies of the word. The dark copy
  // sits 2 right and 3 down, and would not line up at another size.
  double size = fitTextSize(cr, text, family, 64, w - 70);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
  centredText(cr, text, family, size, w / 2.0 + 2, (h - 14) / 2.0 + 3);
  setSource(cr, hex(0xffffff), grey ? 0.85 : 1.0);
  centredText(cr, text, family, size, w / 2.0, (h - 14) / 2.0);
  return writePng(pic.surface.get(), file);
}

// The id does two things: it names the PNG, and a search for the puzzle word in it picks the
// orange jigsaw icon. Any id without that word gets the purple flower.
bool appIcon(const fs::path& out, std::string_view id) {
  const int s = 256;
  Picture pic = makePicture(s, s);
  cairo_t* cr = pic.cr.get();
  bool puzzle = id.find(kPuzzleAppIdentifyingWord) != std::string_view::npos;
  roundRectPath(cr, 8, 8, s - 16, s - 16, 52);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, s, s);
  Rgb a = hex(puzzle ? 0xffb74d : 0xb388ff), b = hex(puzzle ? 0xf4511e : 0x5e35b1);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgb(cr, 1, 1, 1);
  if (puzzle) {
    // A jigsaw piece: a square with two knobs and two sockets.
    cairo_push_group(cr);
    // The piece is built in a group of its own so that cutting the sockets does not also cut
    // through the gradient behind it. The square spans x 74 to 182 and y 84 to 192; the knobs sit
    // on its top and right edges, the sockets on its left and bottom edges.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 74, 84, 108, 108);
    circlePath(cr, 128, 84, 24);
    circlePath(cr, 182, 138, 24);
    // With the winding rule the halves of the knobs inside the square stay filled; the even-odd
    // rule would turn them into holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // Erases within the group only. Popping the group restores the earlier operator, so the paint
    // that follows lays the piece over the background normally.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circlePath(cr, 74, 138, 22);
    circlePath(cr, 128, 192, 22);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  } else {
    cairo_set_line_width(cr, 9);
    // Eight petals, 45 degrees apart, gathered in one path and stroked together.
    for (int i = 0; i < 8; ++i) {
      petalPath(cr, 128, 128, 30, 100, 2 * kPi * i / 8, 40);
    }
    cairo_stroke(cr);
    circlePath(cr, 128, 128, 26);
    cairo_fill(cr);
  }
  return writePng(pic.surface.get(), out / "OtherAppIcons/iconsheet" / (std::string(id) + ".png"));
}

// Draws one of two layers that must keep the same size and coordinates, as they are laid on each
// other. The wood in the upper layer fills the gap between the body's top (x 12 to 84 at y 96) and
// the lead's base (x 34 to 62 at y 40).
bool pencil(const fs::path& out, bool shade) {
  const int w = 96, h = 320;
  Picture pic = makePicture(w, h);
  cairo_t* cr = pic.cr.get();
  if (!shade) {
    // The tinted part: body and tip lead, white so the colour shows through.
    cairo_rectangle(cr, 12, 96, 72, 224);
    cairo_move_to(cr, 34, 40);
    cairo_line_to(cr, 62, 40);
    cairo_line_to(cr, 48, 4);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  } else {
    // Wood, shading and edges laid over the tinted part.
    cairo_move_to(cr, 12, 96);
    cairo_line_to(cr, 84, 96);
    cairo_line_to(cr, 62, 40);
    cairo_line_to(cr, 34, 40);
    cairo_close_path(cr);
    setSource(cr, hex(0xf3d5a4));
    cairo_fill(cr);
    // The light strip on the left and the dark one on the right are translucent, so the tint below
    // still shows.
    cairo_rectangle(cr, 12, 96, 20, 224);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, 64, 96, 20, 224);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    cairo_rectangle(cr, 12, 96, 72, 224);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  return writePng(pic.surface.get(),
                  out / "UI" / (shade ? "pencil-foreground.png" : "pencil-background.png"));
}

// Has the pencil's outline but fixed colours, so a single picture is enough. Six bands of 12 fill
// the body's width of 72.
bool rainbowPencil(const fs::path& out) {
  const int w = 96, h = 320;
  Picture pic = makePicture(w, h);
  cairo_t* cr = pic.cr.get();
  const uint32_t bands[] = {0xef5350, 0xffa726, 0xffee58, 0x66bb6a, 0x42a5f5, 0xab47bc};
  for (int i = 0; i < 6; ++i) {
    cairo_rectangle(cr, 12 + i * 12, 96, 12, 224);
    setSource(cr, hex(bands[i]));
    cairo_fill(cr);
  }
  cairo_move_to(cr, 12, 96);
  cairo_line_to(cr, 84, 96);
  cairo_line_to(cr, 48, 4);
  cairo_close_path(cr);
  setSource(cr, hex(0xf3d5a4));
  cairo_fill(cr);
  // The wood was drawn as a full triangle up to the point, so the lead has to be painted over it.
  // Its lower corners lie on the sides of that triangle.
  cairo_move_to(cr, 34, 40);
  cairo_line_to(cr, 62, 40);
  cairo_line_to(cr, 48, 4);
  cairo_close_path(cr);
  setSource(cr, hex(0xab47bc));
  cairo_fill(cr);
  return writePng(pic.surface.get(), out / "UI/rainbow-pencil.png");
}

// White shapes with a soft shadow; the layout tints them.
bool panel(const fs::path& out, const char* name, int w, int h, double r, bool shadow) {
  Picture pic = makePicture(w, h);
  cairo_t* cr = pic.cr.get();
  // The wider margin leaves room for the shadow, whose largest outline runs from x 5 to w - 5 and
  // from y 8 to h - 2.
  double m = shadow ? 10 : 2;
  if (shadow) {
    // Six outlines, each one smaller than the last, add up where they overlap: 0.03 at the outer
    // rim, about 0.17 next to the shape. All are shifted 3 down.
    for (int k = 6; k >= 1; --k) {
      roundRectPath(cr, m - k + 1, m - k + 4, w - 2 * m + 2 * k - 2, h - 2 * m + 2 * k - 2, r + k);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.03);
      cairo_fill(cr);
    }
  }
  // The radius is capped at half the shorter side. For button-round that is (128 - 20) / 2 = 54
  // instead of 64, which makes a full circle.
  roundRectPath(cr, m, m, w - 2 * m, h - 2 * m, std::min(r, (std::min(w, h) - 2 * m) / 2.0));
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  return writePng(pic.surface.get(), out / "UI" / (std::string(name) + ".png"));
}

bool bin(const fs::path& out) {
  const int s = 128;
  Picture pic = makePicture(s, s);
  cairo_t* cr = pic.cr.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  roundRectPath(cr, 30, 24, 68, 14, 5);
  roundRectPath(cr, 52, 14, 24, 14, 5);
  cairo_fill(cr);
  cairo_move_to(cr, 34, 44);
  cairo_line_to(cr, 94, 44);
  cairo_line_to(cr, 88, 114);
  cairo_line_to(cr, 40, 114);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The slots are erased rather than painted, so whatever lies behind the picture shows through
  // them. This has to follow the fill of the body.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  for (double x : {52.0, 64.0, 76.0}) {
    roundRectPath(cr, x - 3, 56, 6, 46, 3);
  }
  cairo_fill(cr);
  return writePng(pic.surface.get(), out / "UI/pencil-bin.png");
}

bool handle(const fs::path& out) {
  const int s = 96;
  Picture pic = makePicture(s, s);
  cairo_t* cr = pic.cr.get();
  circlePath(cr, 48, 48, 40);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  setSource(cr, hex(0x7e57c2));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // Two curved arrows: rotate and resize.
  cairo_new_sub_path(cr);
  // Angles grow clockwise because y points down, so this arc passes over the top and the next one
  // under the bottom, leaving a gap of 36 degrees on each side. Both reuse the rim's colour and
  // line width.
  cairo_arc(cr, 48, 48, 22, -kPi * 0.9, -kPi * 0.1);
  cairo_stroke(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 48, 48, 22, kPi * 0.1, kPi * 0.9);
  cairo_stroke(cr);
  return writePng(pic.surface.get(), out / "UI/stamp-handle.png");
}

}  // namespace

// Only queues work; nothing is drawn until a job runs. The jobs therefore copy their paths, and
// the captured codes and ids are views whose text must live until then.
void addUiJobs(const fs::path& out, std::vector<Job>& jobs) {
  jobs.push_back([out] { return backdrop(out); });
  for (size_t lang = 0; lang < kLanguageCodes.size(); ++lang) {
    std::string_view code = kLanguageCodes[lang];
    fs::path sheet = out / "Translate" / ("translatesheet_" + std::string(code));
    jobs.push_back([sheet, code, lang] {
      bool ok = true;
      // A failed button makes the job report false but does not stop the rest of the sheet.
      for (const ButtonText& b : kButtons) {
        std::string name(b.name);
        ok &= button(sheet / (name + ".png"), b.words[lang], fontFor(code), hex(b.colour), false);
        bool hasGrey = false;
        // A grey picture is drawn only if the list names it: for btn-save it looks for
        // btn-save-grey.
        for (std::string_view n : kTranslatedButtonNames)
          hasGrey |= n == name + "-grey";
        if (hasGrey) {
          ok &= button(sheet / (name + "-grey.png"), b.words[lang], fontFor(code), hex(b.colour),
                       true);
        }
      }
      return ok;
    });
  }
  for (std::string_view id : kCompanionAppPackageNames) {
    jobs.push_back([out, id] { return appIcon(out, id); });
  }
  // Unlike the language jobs, this chain stops at the first picture that fails, and the later ones
  // are then not drawn.
  jobs.push_back([out] {
    return pencil(out, false) && pencil(out, true) && rainbowPencil(out) &&
           panel(out, "button-round", 128, 128, 64, true) &&
           panel(out, "button-rounded", 192, 96, 40, true) &&
           panel(out, "panel", 256, 256, 48, true) &&
           panel(out, "panel-flat", 128, 128, 32, false) && bin(out) && handle(out);
  });
}

}  // namespace cb::assetgen
