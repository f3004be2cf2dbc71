// What the fonts need from a font library and the system's list of installed fonts: finding
// files, opening faces at a size, and measuring and drawing runs of text. The implementation
// lives with the platform backend (platform/sdl), the only code that calls those libraries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cb {

// One face of an installed font file (a collection such as .ttc holds several).
struct FontFile {
  std::string path;
  long index = 0;
  bool operator==(const FontFile&) const = default;
};

// A run of text drawn as coverage: 0 (none) to 255 (full), top row first.
struct GlyphCoverage {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
};

// A face opened at one pixel size.
class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual bool hasGlyph(char32_t c) = 0;
  // The style bits (font_style) the library must simulate, and the outline width in pixels,
  // for the calls that follow.
  virtual void setStyle(int syntheticStyle, int outline) = 0;
  // The direction and script the runs that follow are shaped in: right to left with an
  // ISO 15924 tag ("Arab", "Hebr"), or left to right with nullptr, the library's own guess.
  // Widths and pictures of a run are the same only under the same setting.
  virtual void setDirection(bool rightToLeft, const char* script) = 0;
  virtual int textWidth(const std::string& utf8) = 0;
  virtual int height() = 0;
  virtual int lineSkip() = 0;
  // False when nothing could be drawn (an empty run among them).
  virtual bool render(const std::string& utf8, GlyphCoverage& out) = 0;
};

class FontBackend {
 public:
  virtual ~FontBackend() = default;
  // False when the font library could not start; no font is found then.
  virtual bool ready() = 0;
  // The installed file of that family at this weight and slant; nothing when the family is not
  // installed, or not in that cut.
  virtual std::optional<FontFile> matchFamily(const std::string& family, bool bold,
                                              bool italic) = 0;
  // An installed face that has a glyph for the character, as close to the family as the
  // system's font list allows; nothing when no installed font has it.
  virtual std::optional<FontFile> faceWithCharacter(char32_t c, const std::string& family) = 0;
  virtual std::unique_ptr<FontFace> open(const FontFile& file, int size, std::string* error) = 0;
};

// The backend of this platform.
FontBackend& fontBackend();

}  // namespace cb
