// Fonts: installed families, found, opened and drawn through the platform's font backend
// (font_backend.h). A Font answers glyph questions about itself, measures text, fits a font
// size into a box and renders text into a Texture. Laying out, measuring and rendering all
// take each character this font lacks from an installed font that has it, so no text shows
// boxes while some font on the system can draw it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/text/text_geometry.h"

namespace cb {

struct FontFile;

// Style bits of a text.
namespace font_style {
constexpr int Normal = 0;
constexpr int Bold = 1;
constexpr int Italic = 2;
constexpr int Underline = 4;
}  // namespace font_style

// The one font for texts in other scripts than Latin: Chinese, Japanese, Korean, Cyrillic and
// Greek of its own, Arabic and Hebrew through its fallback.
constexpr const char* kNonLatinFontFamily = "WenQuanYi Zen Hei";

// The two looks of every font: plain, or with an outline around the letters.
enum class FontLook { Normal = 0, Outline = 1 };

enum class TextHAlign { Left, Center, Right };

struct TextSettings {
  int size = 32;  // pixels (points at 72 dpi)
  int style = font_style::Normal;
  FontLook look = FontLook::Normal;
  float outlineWidth = 2;  // pixels, used by the Outline look
  Color color = Color::white();
  Color outlineColor = Color::black();
  float wrapWidth = 0;  // 0: no wrapping, lines break only at '\n'
  float lineSpacing = 1;
  TextHAlign align = TextHAlign::Left;
  // Interprets <b>, <i>, <u>, <color=#rrggbb> (and drops <size> and the like).
  bool richText = false;
};

// A piece of marked-up text with one style and one colour.
struct TextRun {
  std::string text;
  int style = font_style::Normal;
  Color color = Color::white();
  bool colored = false;  // the colour comes from a <color> tag
};
// Splits marked-up text into runs; unknown tags and stray '<' stay as text.
std::vector<TextRun> parseMarkup(std::string_view text, int baseStyle, Color baseColor);

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The installed font of that family ("Comic Neue", "Quicksand", "Lobster Two",
  // "DejaVu Sans", "WenQuanYi Zen Hei", "Material Icons"); "Arial.ttf" and "Arial" answer
  // DejaVu Sans, with WenQuanYi Zen Hei for the characters it lacks. WenQuanYi Zen Hei, the
  // non-Latin font, takes Arabic and Hebrew from DejaVu Sans. Nothing when the family is not
  // installed. Loaded once, then shared.
  static std::shared_ptr<Font> find(std::string_view name);

  const std::string& name() const { return name_; }  // as asked for
  const std::string& family() const { return family_; }
  const std::string& path() const { return paths_[0]; }

  // Whether this font itself holds a glyph for the character (no fallback fonts).
  bool hasCharacter(char32_t c) const;
  // Whether every character of the UTF-8 text has a glyph here (line breaks aside).
  bool hasCharacters(std::string_view utf8) const;
  // The characters of the text that neither this font nor any installed font can draw
  // (line breaks aside): the ones that would show as boxes.
  std::vector<char32_t> missingCharacters(std::string_view utf8) const;

  // Lines of the text as laid out with these settings (wrapping, '\n').
  std::vector<std::string> layoutLines(std::string_view utf8, const TextSettings& s) const;
  // Pixel size of the laid-out text, outline included; (0, h) for an empty text.
  Vec2 measure(std::string_view utf8, const TextSettings& s) const;
  // The largest whole size in [minSize, maxSize] at which the text fits the box (with
  // wrapping to the box width when the settings wrap); minSize when none fits.
  int fitSize(std::string_view utf8, Vec2 box, const TextSettings& s, int minSize,
              int maxSize) const;
  // The text drawn into an RGBA32 texture (bottom row first) sized by measure(); nothing for
  // an empty text. Right-to-left runs are shaped and the runs of a line put in visual order
  // (bidi.h).
  TexturePtr render(std::string_view utf8, const TextSettings& s) const;
  // Where each character of the text stands in the picture render() draws (for an empty
  // text: the one empty line a caret stands on).
  TextGeometry geometry(std::string_view utf8, const TextSettings& s) const;

 private:
  struct Face;
  Font(std::string name, std::string family, std::vector<std::string> paths,
       std::vector<long> indices);
  // The loaded face for this size and style (a real bold or italic file when installed);
  // `synthetic` answers the style bits the font library must still simulate.
  struct Face* face(int size, int style, int* synthetic) const;
  struct Glyph {
    std::string ch;  // one UTF-8 character
    int style;
    Color color;
    const Font* font = nullptr;  // the font that draws it when not this one
    size_t at = 0;               // its first byte in the text as shown
    char32_t c = 0;
    uint8_t level = 0;             // its direction (bidi.h): odd reads right to left
    const char* script = nullptr;  // the script its right-to-left run is shaped in
  };
  using Glyphs = std::vector<Glyph>;
  struct Line {
    Glyphs glyphs;
    size_t begin = 0;  // its first byte in the text as shown, also when it is empty
  };
  // A stretch of one line that the font library shapes in one go: one font, style, colour,
  // direction and script.
  struct Run {
    size_t from = 0, to = 0;  // glyphs of the line
    std::string text;
    uint8_t level = 0;
    int width = 0;
  };
  std::vector<Line> layout(std::string_view utf8, const TextSettings& s) const;
  // One glyph per character, with the style and colour of its run, the font that draws it and
  // its place in the text as shown.
  Glyphs glyphsOf(std::string_view utf8, const TextSettings& s) const;
  // Each glyph's direction and script, resolved over the whole paragraph.
  static void resolveDirections(Glyphs& paragraph);
  // A line of these glyphs; `begin` places it when it is empty.
  static void addLine(std::vector<Line>& lines, Glyphs glyphs, size_t begin);
  // The paragraph broken into lines at the settings' wrap width.
  void wrap(const Glyphs& para, size_t paraBegin, const TextSettings& s,
            std::vector<Line>& lines) const;
  // The runs of glyphs [from, to) in reading order, each measured.
  std::vector<Run> runs(const Glyphs& line, size_t from, size_t to, int size) const;
  int width(const Glyphs& line, size_t from, size_t to, int size) const;
  // The face that draws a run, set up for it; nullptr when it cannot be opened.
  struct Face* runFace(const Glyph& first, int size, int outline) const;
  static int outlinePixels(const TextSettings& s);
  static std::vector<uint8_t> levelsOf(const std::vector<Run>& runs);
  // Where a line of these runs starts in a picture of that width.
  static int lineStart(const std::vector<Run>& runs, int pictureWidth, int outline,
                       TextHAlign align);

  std::string name_, family_;
  // Regular, bold, italic, bold italic ("" when the family has no such file).
  std::vector<std::string> paths_;
  std::vector<long> indices_;  // the face within each file
  mutable std::vector<std::unique_ptr<Face>> faces_;
  // A font of one installed file, shared by every font that falls back to it.
  static std::shared_ptr<Font> fromFile(const FontFile& file);
  // The font that draws the character: this one when it has it, else an installed one that
  // has it, found once per character; this one again when none has it.
  const Font* fontFor(char32_t c) const;

  // The platform's built-in font draws what it lacks (Chinese) with this one first, as a
  // phone's system font does; every font then falls back to the installed fonts.
  std::shared_ptr<Font> fallback_;
  mutable std::map<char32_t, const Font*> fontFor_;
  // The font that draws a glyph.
  const Font& drawing(const Glyph& g) const { return g.font ? *g.font : *this; }
};
using FontPtr = std::shared_ptr<Font>;

// The text with rich-text tags (<b>, </i>, <color=#ff0000>, <size=40> ...) taken out.
std::string stripMarkup(std::string_view text);

// UTF-8 helpers.
std::vector<char32_t> decodeUtf8(std::string_view s);
std::string encodeUtf8(char32_t c);

// The UTF-8 text of a Material icon by its name ("palette", "brush", "undo"); "" when unknown.
std::string materialIcon(std::string_view name);

}  // namespace cb
