#include "platform/text/fonts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "platform/text/bidi.h"
#include "platform/text/font_backend.h"

namespace cb {

// An open face is identified by size and file alone. Simulated style, outline and direction are
// not part of the key, because runFace() sets them anew on the shared face before use.
struct Font::Face {
  int size = 0;
  int file = 0;  // index into paths_
  std::unique_ptr<FontFace> font;
  uint64_t lastUse = 0;
};

namespace {
// Open faces kept per font; fitting a size tries many, so the least recently used go.
constexpr size_t kMaxFaces = 24;
// One counter serves all fonts; only the order of the values within one font's faces_ matters.
uint64_t gFaceClock = 0;
}  // namespace

namespace {

// Narrower than canonicalFamily(): "sans" also maps to DejaVu Sans but is not built in, so find()
// gives it no non-Latin fallback here.
bool isBuiltIn(std::string_view name) {
  const std::string l = asciiLower(name);
  return l == "arial.ttf" || l == "arial";
}

// Maps a requested name to the family asked of the system. "Roboto.TTF" becomes "Roboto": the
// extension is compared in lower case, but the rest keeps its own case.
std::string canonicalFamily(std::string_view name) {
  std::string n(name);
  const std::string l = asciiLower(n);
  if (l == "arial.ttf" || l == "arial" || l == "liberationsans" || l == "sans")
    return "DejaVu Sans";
  // l is not shortened along with n, so at most one extension is cut; a name that is nothing but
  // an extension stays whole.
  for (const char* ext : {".ttf", ".otf", ".ttc"})
    if (l.size() > 4 && l.ends_with(ext)) n.resize(n.size() - 4);
  return n;
}

}  // namespace

// paths and indices run in parallel with four entries: 0 regular, 1 bold, 2 italic, 3 bold italic.
// An empty path marks a cut that is not there, but entry 0 has to be filled, since face() falls
// back to it without looking.
Font::Font(std::string name, std::string family, std::vector<std::string> paths,
           std::vector<long> indices)
    : name_(std::move(name)),
      family_(std::move(family)),
      paths_(std::move(paths)),
      indices_(std::move(indices)) {}

Font::~Font() = default;

// Looks a font up by the name as given, so "arial" and "Arial.ttf" are separate entries. Returns
// null when the family has no installed cut, when the name is empty or when the font library is
// not ready.
FontPtr Font::find(std::string_view name) {
  // Recursive because find() calls itself for the fallback fonts while it still holds the lock.
  static std::recursive_mutex lock;
  static std::map<std::string, FontPtr, std::less<>> cache;
  std::lock_guard guard(lock);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  FontPtr font;
  if (fontBackend().ready() && !name.empty()) {
    const std::string family = canonicalFamily(name);
    std::vector<std::string> paths;
    std::vector<long> indices(4, 0);
    for (int k = 0; k < 4; ++k) {
      // Bit 0 of k is bold and bit 1 italic, the numbering face() uses to pick a file.
      const auto file = fontBackend().matchFamily(family, (k & 1) != 0, (k & 2) != 0);
      paths.push_back(file ? file->path : std::string());
      if (file) indices[static_cast<size_t>(k)] = file->index;
    }
    // A family installed only in a styled cut (Lobster Two) uses that cut as its regular face.
    for (size_t k = 1; k < paths.size() && paths[0].empty(); ++k)
      if (!paths[k].empty()) {
        paths[0] = paths[k];
        indices[0] = indices[k];
      }
    if (!paths[0].empty())
      font.reset(new Font(std::string(name), family, std::move(paths), std::move(indices)));
    // The chain of fallbacks must end, as a font enters the cache only after its fallback is
    // found. It does so at "DejaVu Sans", which isBuiltIn() does not accept.
    if (font && isBuiltIn(name)) font->fallback_ = find(kNonLatinFontFamily);
    // The non-Latin face has no Arabic or Hebrew: one installed face has them all.
    if (font && asciiLower(family) == asciiLower(kNonLatinFontFamily))
      font->fallback_ = find("DejaVu Sans");
  }
  // The null result is cached too, so a missing font is looked up and logged once per name.
  if (!font) logWarning("Font not installed: " + std::string(name));
  cache.emplace(std::string(name), font);
  return font;
}

// Wraps one installed file, found by character rather than by name. Entries are never removed from
// this cache, which lets fontFor() hand out and remember plain pointers to them.
FontPtr Font::fromFile(const FontFile& file) {
  static std::mutex lock;
  static std::map<std::pair<std::string, long>, FontPtr> cache;
  std::lock_guard guard(lock);
  FontPtr& font = cache[{file.path, file.index}];
  if (!font) {
    const size_t slash = file.path.rfind('/');
    std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
    // Just the regular cut is filled, so face() has bold and italic simulated for these fonts. The
    // file name, such as "a.ttc" from "/x/a.ttc", serves as both name and family.
    font.reset(new Font(name, name, {file.path, "", "", ""}, {file.index, 0, 0, 0}));
  }
  return font;
}

// Picks the font that draws a character: this one first, then fallback_, then whatever the
// system's list offers. Never null: when nothing has the character the answer is this font.
const Font* Font::fontFor(char32_t c) const {
  if (hasCharacter(c)) return this;
  if (auto it = fontFor_.find(c); it != fontFor_.end()) return it->second;
  const Font* chosen = this;  // nothing installed has it: our own box
  if (fallback_ && fallback_->hasCharacter(c)) {
    chosen = fallback_.get();
  } else if (const auto file = fontBackend().faceWithCharacter(c, family_)) {
    const FontPtr other = fromFile(*file);
    if (other->hasCharacter(c)) chosen = other.get();  // kept alive by fromFile's cache
  }
  // The answer is remembered even when nothing was found, so the system's font list is asked at
  // most once per character.
  fontFor_.emplace(c, chosen);
  return chosen;
}

// fontFor() returns this font when nothing has the character, so the second hasCharacter() fails
// exactly for those. A character missing twice is listed twice, in text order.
std::vector<char32_t> Font::missingCharacters(std::string_view utf8) const {
  std::vector<char32_t> out;
  for (char32_t c : decodeUtf8(utf8))
    if (c != '\n' && c != '\r' && !fontFor(c)->hasCharacter(c)) out.push_back(c);
  return out;
}

// Returns the open face for a size and style, opening it if needed, and reports in synthetic the
// style bits the library has to simulate. The pointer lasts until a later call on this font drops
// the face as the least recently used. Null when the file cannot be opened.
Font::Face* Font::face(int size, int style, int* synthetic) const {
  size = std::clamp(size, 1, 1000);
  const bool bold = (style & font_style::Bold) != 0, italic = (style & font_style::Italic) != 0;
  // Bold and italic together give file 3. If that cut is absent but file 1 exists, the bold file
  // is used and only the slant is simulated.
  int file = (bold ? 1 : 0) + (italic ? 2 : 0);
  // No cut holds underlined letters, so underline is left to the library whichever file is chosen.
  int simulated = style & font_style::Underline;
  if (paths_[static_cast<size_t>(file)].empty()) {
    // Fall back to a cut we have and let the font library simulate the rest.
    if (bold && italic && !paths_[1].empty()) {
      file = 1;
      simulated |= font_style::Italic;
    } else if (bold && italic && !paths_[2].empty()) {
      file = 2;
      simulated |= font_style::Bold;
    } else {
      file = 0;
      if (bold) simulated |= font_style::Bold;
      if (italic) simulated |= font_style::Italic;
    }
  }
  *synthetic = simulated;
  for (auto& f : faces_)
    if (f->size == size && f->file == file) {
      f->lastUse = ++gFaceClock;
      return f.get();
    }
  // Makes room before opening, so the font holds no more than kMaxFaces faces once the new one is
  // added.
  if (faces_.size() >= kMaxFaces) {
    auto oldest = std::min_element(faces_.begin(), faces_.end(), [](const auto& a, const auto& b) {
      return a->lastUse < b->lastUse;
    });
    faces_.erase(oldest);
  }
  std::string error;
  auto opened = fontBackend().open(
      {paths_[static_cast<size_t>(file)], indices_[static_cast<size_t>(file)]}, size, &error);
  if (opened == nullptr) {
    logError("Font could not be opened: " + paths_[static_cast<size_t>(file)] + ": " + error);
    return nullptr;
  }
  auto f = std::make_unique<Face>();
  f->size = size;
  f->file = file;
  f->font = std::move(opened);
  f->lastUse = ++gFaceClock;
  faces_.push_back(std::move(f));
  return faces_.back().get();
}

// Asks the regular cut at a fixed size of 16, so the check needs one open face however many sizes
// are in use. The answer stands for the styled cuts as well. False when the face cannot be opened.
bool Font::hasCharacter(char32_t c) const {
  int synthetic = 0;
  Face* f = face(16, 0, &synthetic);
  return f != nullptr && f->font->hasGlyph(c);
}

// Looks at this font's own glyphs alone, unlike missingCharacters(), which also accepts a
// character that another font can draw. Line breaks need no glyph.
bool Font::hasCharacters(std::string_view utf8) const {
  for (char32_t c : decodeUtf8(utf8))
    if (c != '\n' && c != '\r' && !hasCharacter(c)) return false;
  return true;
}

namespace {

// Byte offsets of the UTF-8 character starts of s, plus s.size().
std::vector<size_t> charStarts(std::string_view s) {
  // A byte of the form 10xxxxxx continues a character. For "aé", bytes 61 C3 A9, the result is 0,
  // 1, 3, so character k spans entries k to k + 1; an empty string gives just 0.
  std::vector<size_t> out;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
  out.push_back(s.size());
  return out;
}

// The value 0 to 15 of a hex digit in either case, or -1. The cast to unsigned char is needed
// because tolower() is undefined for negative values.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads the value of a color tag: # with 3, 4, 6 or 8 hex digits, or one of the names below in any
// case. Anything else gives nothing, and parseMarkup() then shows the tag as text.
std::optional<Color> parseColor(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    std::vector<int> d;
    for (char c : v) {
      const int h = hexDigit(c);
      if (h < 0) return std::nullopt;
      d.push_back(h);
    }
    auto byte = [&](size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
    // Multiplying by 17 doubles the digit: 8 becomes 0x88, or 136, and F becomes 255, so #F80
    // equals #FF8800.
    auto nib = [&](size_t i) { return static_cast<float>(d[i] * 17) / 255.0f; };
    if (d.size() == 3) return Color{nib(0), nib(1), nib(2), 1};
    if (d.size() == 4) return Color{nib(0), nib(1), nib(2), nib(3)};
    if (d.size() == 6) return Color{byte(0), byte(2), byte(4), 1};
    if (d.size() == 8) return Color{byte(0), byte(2), byte(4), byte(6)};
    return std::nullopt;
  }
  static const std::pair<const char*, Color> kNames[] = {
      {"black", {0, 0, 0, 1}},     {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
  };
  for (const auto& [name, c] : kNames)
    if (asciiLower(v) == name) return c;
  return std::nullopt;
}

}  // namespace

// Splits text into runs of one style and colour, with the tags it knows taken out. A tag it does
// not know, or a "<" without a ">", stays in the text as typed.
std::vector<TextRun> parseMarkup(std::string_view text, int baseStyle, Color baseColor) {
  // These tags are removed without effect; the text between them stays.
  static const char* const kDropped[] = {"size", "font",  "material", "mark",    "sup",
                                         "sub",  "align", "alpha",    "noparse", "s"};
  std::vector<TextRun> runs;
  // Counters rather than flags, so in "<b><b>x</b>y</b>" the y is still bold. They stop at 0, so a
  // stray closing tag does not cancel a later opening one.
  int bold = 0, italic = 0, underline = 0;
  std::vector<Color> colors;
  // Tags only add to baseStyle; none can switch off a style set there. The innermost open colour
  // wins, and colored records that a tag set it, even if it equals baseColor.
  auto current = [&] {
    int st = baseStyle;
    if (bold > 0) st |= font_style::Bold;
    if (italic > 0) st |= font_style::Italic;
    if (underline > 0) st |= font_style::Underline;
    return TextRun{{}, st, colors.empty() ? baseColor : colors.back(), !colors.empty()};
  };
  // Joins a piece to the run before when nothing differs, so a tag that changes nothing does not
  // split the text and its shaping.
  auto append = [&](std::string_view piece) {
    TextRun r = current();
    if (!runs.empty() && runs.back().style == r.style && runs.back().color == r.color &&
        runs.back().colored == r.colored) {
      runs.back().text += piece;
    } else {
      r.text = std::string(piece);
      runs.push_back(std::move(r));
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view inner = text.substr(i + 1, close - i - 1);
        const bool closing = !inner.empty() && inner[0] == '/';
        if (closing) inner.remove_prefix(1);
        // The name ends at "=" or a space: "color=#F00" gives the tag "color" and the value
        // "#F00".
        const size_t eq = inner.find_first_of("= ");
        const std::string tag = asciiLower(inner.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : inner.substr(eq + 1);
        bool known = true;
        const int step = closing ? -1 : 1;
        if (tag == "b") {
          bold = std::max(0, bold + step);
        } else if (tag == "i") {
          italic = std::max(0, italic + step);
        } else if (tag == "u") {
          underline = std::max(0, underline + step);
        } else if (tag == "br") {
          append("\n");
        } else if (tag == "color") {
          if (closing) {
            if (!colors.empty()) colors.pop_back();
          } else if (auto c = parseColor(value)) {
            colors.push_back(*c);
          } else {
            known = false;
          }
        } else {
          known = std::find(std::begin(kDropped), std::end(kDropped), tag) != std::end(kDropped);
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // Plain text, or a tag kept as typed, runs up to the next "<". Searching from i + 1 steps over
    // a "<" at i itself, so the loop always moves on.
    const size_t next = text.find('<', i + 1);
    append(text.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
    i = next == std::string_view::npos ? text.size() : next;
  }
  return runs;
}

Font::Glyphs Font::glyphsOf(std::string_view utf8, const TextSettings& s) const {
  Glyphs all;
  const std::vector<TextRun> markup =
      s.richText ? parseMarkup(utf8, s.style, s.color)
                 : std::vector<TextRun>{{std::string(utf8), s.style, s.color, false}};
  size_t shownAt = 0;
  for (const TextRun& r : markup) {
    const auto starts = charStarts(r.text);
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
      std::string ch = r.text.substr(starts[k], starts[k + 1] - starts[k]);
      if (ch == "\r") continue;
      const auto cps = decodeUtf8(ch);
      const char32_t c = cps.empty() ? 0xFFFD : cps[0];
      // Glyph by glyph: a character this font lacks is drawn by an installed font that has it.
      const Font* by = ch == "\n" ? this : fontFor(c);
      all.push_back(
          {std::move(ch), r.style, r.color, by == this ? nullptr : by, shownAt + starts[k], c});
    }
    shownAt += r.text.size();
  }
  return all;
}

void Font::resolveDirections(Glyphs& paragraph) {
  std::vector<char32_t> cps;
  cps.reserve(paragraph.size());
  for (const Glyph& g : paragraph)
    cps.push_back(g.c);
  const BidiParagraph bidi = resolveBidi(cps);
  for (size_t k = 0; k < paragraph.size(); ++k) {
    paragraph[k].level = bidi.levels[k];
    paragraph[k].script = bidi.scripts[k];
  }
}

void Font::addLine(std::vector<Line>& lines, Glyphs glyphs, size_t begin) {
  if (!glyphs.empty()) begin = glyphs.front().at;
  lines.push_back({std::move(glyphs), begin});
}

void Font::wrap(const Glyphs& para, size_t paraBegin, const TextSettings& s,
                std::vector<Line>& lines) const {
  // Greedy: words while they fit; a word wider than the box breaks between characters. The
  // line so far is always one stretch [from, to) of the paragraph, so a candidate is measured
  // where it stands.
  const float limit = s.wrapWidth;
  auto fits = [&](size_t a, size_t b) {
    return static_cast<float>(width(para, a, b, s.size)) <= limit;
  };
  auto slice = [&](size_t a, size_t b) {
    return Glyphs(para.begin() + static_cast<std::ptrdiff_t>(a),
                  para.begin() + static_cast<std::ptrdiff_t>(b));
  };
  size_t from = 0, to = 0;
  size_t i = 0;
  while (i <= para.size()) {
    size_t j = i;
    while (j < para.size() && para[j].ch != " ")
      ++j;
    // With the space before the word when the line has something.
    const size_t start = from < to ? from : i;
    if (fits(start, j)) {
      from = start;
      to = j;
    } else {
      if (from < to) addLine(lines, slice(from, to), paraBegin);
      from = i;
      for (size_t k = from + 2; k <= j; ++k)
        if (!fits(from, k)) {
          addLine(lines, slice(from, k - 1), paraBegin);
          from = k - 1;
        }
      to = j;
    }
    if (j >= para.size()) break;
    i = j + 1;
  }
  addLine(lines, slice(from, to), paraBegin);
}

std::vector<Font::Line> Font::layout(std::string_view utf8, const TextSettings& s) const {
  const Glyphs all = glyphsOf(utf8, s);
  std::vector<Line> lines;
  size_t p = 0;
  size_t paraBegin = 0;
  for (;;) {
    size_t q = p;
    while (q < all.size() && all[q].ch != "\n")
      ++q;
    Glyphs para(all.begin() + static_cast<std::ptrdiff_t>(p),
                all.begin() + static_cast<std::ptrdiff_t>(q));
    // Directions are a matter of the whole paragraph; lines then cut it.
    resolveDirections(para);
    if (s.wrapWidth <= 0)
      addLine(lines, std::move(para), paraBegin);
    else
      wrap(para, paraBegin, s, lines);
    if (q >= all.size()) break;
    paraBegin = all[q].at + 1;
    p = q + 1;
  }
  return lines;
}

// Opens the face for a run and gives it the run's style, direction and outline. Runs share faces,
// so call this again whenever another run or another outline width may have come between. Null
// when the face cannot be opened.
Font::Face* Font::runFace(const Glyph& first, int size, int outline) const {
  int synthetic = 0;
  Face* f = drawing(first).face(size, first.style, &synthetic);
  if (f == nullptr) return nullptr;
  f->font->setStyle(synthetic, outline);
  f->font->setDirection((first.level & 1) != 0, first.script);
  return f;
}

// Cuts [from, to) into stretches that one face can shape and draw in one colour in a single call.
// The runs come in reading order; visualOrder() puts them in screen order later.
std::vector<Font::Run> Font::runs(const Glyphs& line, size_t from, size_t to, int size) const {
  std::vector<Run> out;
  size_t i = from;
  while (i < to) {
    Run r;
    r.from = i;
    const Glyph& g = line[i];
    r.level = g.level;
    while (i < to && line[i].style == g.style && line[i].color == g.color &&
           &drawing(line[i]) == &drawing(g) && line[i].level == g.level &&
           line[i].script == g.script)
      r.text += line[i++].ch;
    r.to = i;
    // Measured without outline, so the advance from run to run is the same for the outline and the
    // fill.
    if (Face* f = runFace(g, size, 0)) r.width = f->font->textWidth(r.text);
    out.push_back(std::move(r));
  }
  return out;
}

// Adds up whole runs, not single characters, so joined letters and kerning count as they will be
// drawn. Screen order does not change the sum.
int Font::width(const Glyphs& line, size_t from, size_t to, int size) const {
  int total = 0;
  for (const Run& r : runs(line, from, to, size))
    total += r.width;
  return total;
}

std::vector<std::string> Font::layoutLines(std::string_view utf8, const TextSettings& s) const {
  std::vector<std::string> out;
  for (const Line& l : layout(utf8, s)) {
    std::string t;
    for (const Glyph& g : l.glyphs)
      t += g.ch;
    out.push_back(std::move(t));
  }
  return out;
}

// The size of the picture render() needs, before rounding up. Line heights come from this font's
// face alone, so characters drawn by another font do not move the lines. Zero size when the face
// cannot be opened.
Vec2 Font::measure(std::string_view utf8, const TextSettings& s) const {
  int synthetic = 0;
  // f is still open after layout() below: that uses this font's regular cut at 16 and at most four
  // files at s.size, far fewer than kMaxFaces.
  Face* f = face(s.size, s.style, &synthetic);
  if (f == nullptr) return {};
  const auto lines = layout(utf8, s);
  int w = 0;
  for (const auto& l : lines)
    w = std::max(w, width(l.glyphs, 0, l.glyphs.size(), s.size));
  const float skip = static_cast<float>(f->font->lineSkip()) * s.lineSpacing;
  // One full height plus a skip for each further line: height 20, skip 36 and three lines give 20
  // + 72 = 92.
  const float h =
      static_cast<float>(f->font->height()) + skip * static_cast<float>(lines.size() - 1);
  const float pad = s.look == FontLook::Outline ? 2 * std::max(0.0f, s.outlineWidth) : 0;
  // Empty text still has the height of one line, but no width and no room for an outline.
  if (w == 0 && utf8.empty()) return {0, h};
  return {static_cast<float>(w) + pad, h + pad};
}

// Finds the largest size from minSize to maxSize whose text fits the box, by halving the range;
// this takes it that a text which fits at one size fits at the smaller ones too.
int Font::fitSize(std::string_view utf8, Vec2 box, const TextSettings& s, int minSize,
                  int maxSize) const {
  minSize = std::max(1, minSize);
  maxSize = std::max(minSize, maxSize);
  TextSettings t = s;
  // The box decides the wrapping width, but only when the settings ask for wrapping at all.
  if (t.wrapWidth > 0) t.wrapWidth = box.x;
  auto fits = [&](int size) {
    t.size = size;
    const Vec2 m = measure(utf8, t);
    return m.x <= box.x + 0.01f && m.y <= box.y + 0.01f;
  };
  // When even the smallest size is too large it is returned anyway, so the caller can still get a
  // text that overflows the box.
  if (!fits(minSize)) return minSize;
  int lo = minSize, hi = maxSize;  // lo fits
  while (lo < hi) {
    // Rounded up so that the range shrinks: with lo 4 and hi 5, mid is 5, while rounding down
    // would give 4 and repeat for ever.
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

namespace {

// Blends a white-on-alpha glyph surface into the texture in one colour at (x, yTop), where
// yTop counts rows from the texture's top.
void blit(const GlyphCoverage& s, Texture& dst, int x, int yTop, Color color) {
  auto& data = dst.mutableData();
  const int W = dst.width(), H = dst.height();
  const Color32 c = color.to32();
  for (int row = 0; row < s.height; ++row) {
    // Texture rows count from the bottom: with H 10, row 0 at yTop 0 lands in row 9. Rows and
    // columns outside the texture are skipped.
    const int ty = H - 1 - (yTop + row);
    if (ty < 0 || ty >= H) continue;
    const uint8_t* line = s.alpha.data() + static_cast<size_t>(row) * static_cast<size_t>(s.width);
    for (int col = 0; col < s.width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= W) continue;
      const float a = line[col] / 255.0f * c.a / 255.0f;
      // Skipping empty pixels also keeps oa above 0, which the division below needs.
      if (a <= 0) continue;
      uint8_t* p =
          &data[(static_cast<size_t>(ty) * static_cast<size_t>(W) + static_cast<size_t>(tx)) * 4];
      // Source over destination, straight alpha.
      const float da = p[3] / 255.0f;
      // Half coverage over an opaque pixel gives oa 1 and the mean of both colours; over a fully
      // transparent one it gives oa 0.5 and the text colour unchanged.
      const float oa = a + da * (1 - a);
      for (int k = 0; k < 3; ++k) {
        const float sc = (k == 0 ? c.r : k == 1 ? c.g : c.b) / 255.0f;
        const float dc = p[k] / 255.0f;
        p[k] = Color32::channel((sc * a + dc * da * (1 - a)) / oa);
      }
      p[3] = Color32::channel(oa);
    }
  }
}

}  // namespace

// The outline in whole pixels, as the font library takes it: 1.4 becomes 1, 1.5 becomes 2, and a
// negative width counts as 0.
int Font::outlinePixels(const TextSettings& s) {
  return s.look == FontLook::Outline ? static_cast<int>(std::lround(std::max(0.0f, s.outlineWidth)))
                                     : 0;
}

std::vector<uint8_t> Font::levelsOf(const std::vector<Run>& runs) {
  std::vector<uint8_t> out;
  out.reserve(runs.size());
  for (const Run& r : runs)
    out.push_back(r.level);
  return out;
}

// The x where a line's first run on screen begins. For a picture 100 wide, a line of 40 and an
// outline of 2: left 2, centre 30, right 58. Centring needs no outline term, since its room is
// equal on both sides.
int Font::lineStart(const std::vector<Run>& runs, int pictureWidth, int outline, TextHAlign align) {
  int w = 0;
  for (const Run& r : runs)
    w += r.width;
  if (align == TextHAlign::Center) return (pictureWidth - w) / 2;
  if (align == TextHAlign::Right) return pictureWidth - outline - w;
  return outline;
}

// Draws the text into a new texture the size of measure(). Null for empty text or when the base
// face cannot be opened; a run whose own face fails is left out and the others are still drawn.
TexturePtr Font::render(std::string_view utf8, const TextSettings& s) const {
  if (utf8.empty()) return nullptr;
  int synthetic = 0;
  Face* base = face(s.size, s.style, &synthetic);
  if (base == nullptr) return nullptr;
  const Vec2 size = measure(utf8, s);
  // Beyond this a picture would take more memory than any screen shows; the rest is cut.
  constexpr float kMaxSide = 8192;
  const int W = static_cast<int>(std::clamp(std::ceil(size.x), 1.0f, kMaxSide));
  const int H = static_cast<int>(std::clamp(std::ceil(size.y), 1.0f, kMaxSide));
  auto tex = Texture::create(W, H);
  tex->setName("text");
  const int outline = outlinePixels(s);
  const float skip = static_cast<float>(base->font->lineSkip()) * s.lineSpacing;
  GlyphCoverage drawn;
  const auto lines = layout(utf8, s);
  for (size_t li = 0; li < lines.size(); ++li) {
    const Glyphs& line = lines[li].glyphs;
    if (line.empty()) continue;
    const auto rs = runs(line, 0, line.size(), s.size);
    int x = lineStart(rs, W, outline, s.align);
    // Rounded from the line number each time rather than added up, so rounding errors do not grow
    // down the text. geometry() computes its tops in the same way and has to stay in step.
    const int y = outline + static_cast<int>(std::lround(skip * static_cast<float>(li)));
    for (size_t k : visualOrder(levelsOf(rs))) {
      const Run& r = rs[k];
      const Glyph& first = line[r.from];
      // The outline goes under the fill. Its picture is larger by the outline on each side, so it
      // is drawn that much further left and up.
      if (outline > 0)
        if (Face* f = runFace(first, s.size, outline); f && f->font->render(r.text, drawn))
          blit(drawn, *tex, x - outline, y - outline, s.outlineColor);
      // The face has to be set again, because the outline pass left its outline width on it.
      if (Face* f = runFace(first, s.size, 0); f && f->font->render(r.text, drawn))
        blit(drawn, *tex, x, y, first.color);
      x += r.width;
    }
  }
  tex->apply();
  return tex;
}

// Where each line and character of the render() picture lies, in pixels from its top left, with
// byte positions in the shown text. Empty text still gives one line without characters.
TextGeometry Font::geometry(std::string_view utf8, const TextSettings& s) const {
  TextGeometry g;
  int synthetic = 0;
  Face* base = face(s.size, s.style, &synthetic);
  if (base == nullptr) return g;
  g.size = measure(utf8, s);
  // The picture's width as render() makes it; an empty text has none.
  const int W = utf8.empty() ? 0 : static_cast<int>(std::max(1.0f, std::ceil(g.size.x)));
  const int outline = outlinePixels(s);
  const float skip = static_cast<float>(base->font->lineSkip()) * s.lineSpacing;
  const float height = static_cast<float>(base->font->height());
  const auto lines = layout(utf8, s);
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const auto rs = runs(line.glyphs, 0, line.glyphs.size(), s.size);
    int x = lineStart(rs, W, outline, s.align);
    TextGeometry::Line out;
    out.begin = out.end = line.begin;
    // The end is that of the last character kept, so the line break, or a space dropped by
    // wrapping, lies outside the line.
    if (!line.glyphs.empty()) out.end = line.glyphs.back().at + line.glyphs.back().ch.size();
    out.top =
        static_cast<float>(outline + static_cast<int>(std::lround(skip * static_cast<float>(li))));
    out.height = height;
    out.start = static_cast<float>(x);
    g.lines.push_back(out);
    const size_t firstChar = g.chars.size();
    for (size_t k : visualOrder(levelsOf(rs))) {
      const Run& r = rs[k];
      const bool rtl = (r.level & 1) != 0;
      // runs() has measured the whole line by now and left the face set for another run perhaps,
      // so it is set again before the parts are measured.
      Face* f = runFace(line.glyphs[r.from], s.size, 0);
      // Each character's edges from the widths of the run's beginnings: shaping may join
      // letters differently in a part, so the edges are as near as the parts allow.
      std::string part;
      int before = 0;
      for (size_t i = r.from; i < r.to; ++i) {
        const Glyph& gl = line.glyphs[i];
        part += gl.ch;
        // The last character takes the run's full width, so neighbouring runs meet without a gap.
        // The clamp keeps edges from moving backwards when a longer part comes out narrower.
        const int upTo =
            i + 1 == r.to ? r.width : std::clamp(f ? f->font->textWidth(part) : 0, before, r.width);
        TextGeometry::Char c{gl.at, gl.ch.size(), static_cast<int>(li), 0, 0, rtl};
        // For a run 30 wide at x 10 whose first character measures 12, that character spans 10 to
        // 22 left to right, and 28 to 40 right to left, counted back from the right edge.
        c.left = static_cast<float>(rtl ? x + r.width - upTo : x + before);
        c.right = static_cast<float>(rtl ? x + r.width - before : x + upTo);
        g.chars.push_back(c);
        before = upTo;
      }
      x += r.width;
    }
    // Reading order within the line.
    std::sort(g.chars.begin() + static_cast<std::ptrdiff_t>(firstChar), g.chars.end(),
              [](const TextGeometry::Char& a, const TextGeometry::Char& b) { return a.at < b.at; });
  }
  return g;
}

// Style and colour passed here do not matter: they only decide where runs are split, and the runs
// are joined again.
std::string stripMarkup(std::string_view text) {
  std::string out;
  for (const TextRun& r : parseMarkup(text, 0, Color::white()))
    out += r.text;
  return out;
}

// Decodes to code points. Bytes that form no character each become U+FFFD, so bad input never
// stops the decoding.
std::vector<char32_t> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 110 two bytes, 1110 three, 11110 four. A continuation byte
    // at the start gives 0 and is treated as stray, as is a character cut off by the end of the
    // string.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
      out.push_back(0xFFFD);  // a stray byte: the replacement character
      ++i;
      continue;
    }
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // Only one byte is skipped, so what follows is read afresh: C3 41 gives U+FFFD and then "A".
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(n);
  }
  return out;
}

// The reverse of decodeUtf8() for one character: 0xE145 becomes the bytes EE 85 85. Values from
// 0x110000 up give an empty string.
std::string encodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// A table of the icon font's code points, one line an icon.
// NOLINTNEXTLINE(readability-function-size)
std::string materialIcon(std::string_view name) {
  static const std::unordered_map<std::string_view, char32_t> kIcons = {
      {"add", 0xe145},
      {"add_circle", 0xe147},
      {"apps", 0xe5c3},
      {"arrow_back", 0xe5c4},
      {"arrow_forward", 0xe5c8},
      {"auto_fix_normal", 0xe664},
      {"blur_on", 0xe3a5},
      {"brush", 0xe3ae},
      {"change_history", 0xe86b},
      {"check", 0xe5ca},
      {"check_circle", 0xe86c},
      {"chevron_left", 0xe5cb},
      {"chevron_right", 0xe5cc},
      {"close", 0xe5cd},
      {"cloud", 0xe2bd},
      {"color_lens", 0xe3b7},
      {"colorize", 0xe3b8},
      {"crop_square", 0xe3c6},
      {"description", 0xe873},
      {"delete", 0xe872},
      {"delete_sweep", 0xe16c},
      {"done", 0xe876},
      {"edit", 0xe3c9},
      {"expand_less", 0xe5ce},
      {"expand_more", 0xe5cf},
      {"extension", 0xe87b},
      {"face", 0xe87c},
      {"favorite", 0xe87d},
      {"favorite_border", 0xe87e},
      {"fiber_manual_record", 0xe061},
      {"flare", 0xe3e4},
      {"flip", 0xe3e8},
      {"folder_open", 0xe2c8},
      {"format_bold", 0xe238},
      {"format_color_fill", 0xe23a},
      {"format_italic", 0xe23f},
      {"format_paint", 0xe243},
      {"format_underlined", 0xe249},
      {"gesture", 0xe155},
      {"gradient", 0xe3e9},
      {"help_outline", 0xe8fd},
      {"home", 0xe88a},
      {"image", 0xe3f4},
      {"info", 0xe88e},
      {"keyboard", 0xe312},
      {"line_weight", 0xe91a},
      {"local_florist", 0xe545},
      {"lock", 0xe897},
      {"mail", 0xe158},
      {"menu", 0xe5d2},
      {"mood", 0xe7f2},
      {"more_vert", 0xe5d4},
      {"mouse", 0xe323},
      {"opacity", 0xe91c},
      {"palette", 0xe40a},
      {"pause", 0xe034},
      {"pets", 0xe91d},
      {"picture_as_pdf", 0xe415},
      {"photo", 0xe410},
      {"photo_library", 0xe413},
      {"pinch", 0xeb38},
      {"play_arrow", 0xe037},
      {"print", 0xe8ad},
      {"radio_button_unchecked", 0xe836},
      {"redo", 0xe15a},
      {"refresh", 0xe5d5},
      {"remove", 0xe15b},
      {"reorder", 0xe8fe},
      {"save", 0xe161},
      {"settings", 0xe8b8},
      {"share", 0xe80d},
      {"shopping_cart", 0xe8cc},
      {"smart_display", 0xf06a},
      {"star", 0xe838},
      {"star_border", 0xe83a},
      {"text_fields", 0xe262},
      {"timeline", 0xe922},
      {"title", 0xe264},
      {"tune", 0xe429},
      {"undo", 0xe166},
      {"visibility", 0xe8f4},
      {"volume_up", 0xe050},
      {"zoom_in", 0xe8ff},
      {"zoom_out", 0xe900},
  };
  auto it = kIcons.find(name);
  return it == kIcons.end() ? std::string() : encodeUtf8(it->second);
}

}  // namespace cb
