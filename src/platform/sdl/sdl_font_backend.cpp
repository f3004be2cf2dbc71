/*
 * Finds font files through fontconfig and measures and draws text through SDL_ttf. matchFamily and
 * faceWithCharacter answer with a file path and a face index, and open turns such a pair into an
 * SdlFontFace. Style, outline and direction are state kept on the face, so they have to be set
 * before the measuring or rendering they should affect. SDL_ttf must have been started, which
 * ready does, before open can succeed.
 */
#include "platform/sdl/sdl_font_backend.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "platform/text/fonts.h"

namespace cb {

namespace {

// Both lookups call this before touching fontconfig; a thread arriving during the first call waits
// until FcInit has returned.
void fontconfigReady() {
  static std::once_flag once;
  std::call_once(once, [] {
    FcInit();
    std::atexit(FcFini);  // hands back the parsed configuration
  });
}

// Styles combine: Bold with Italic sets both SDL_ttf bits. Other bits in the argument are ignored.
int ttfStyle(int style) {
  int out = TTF_STYLE_NORMAL;
  if (style & font_style::Bold) out |= TTF_STYLE_BOLD;
  if (style & font_style::Italic) out |= TTF_STYLE_ITALIC;
  if (style & font_style::Underline) out |= TTF_STYLE_UNDERLINE;
  return out;
}

// Owns its TTF_Font and closes it on destruction; copying is deleted because two owners would
// close the same font twice.
class SdlFontFace final : public FontFace {
 public:
  explicit SdlFontFace(TTF_Font* font) : font_(font) {}
  ~SdlFontFace() override { TTF_CloseFont(font_); }
  SdlFontFace(const SdlFontFace&) = delete;
  SdlFontFace& operator=(const SdlFontFace&) = delete;

  bool hasGlyph(char32_t c) override {
    return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(c)) != 0;
  }
  void setStyle(int syntheticStyle, int outline) override {
    const int style = ttfStyle(syntheticStyle);
    // Setting a style or an outline makes SDL_ttf drop its cached glyphs, even when the value is
    // the same, hence the comparisons first.
    if (TTF_GetFontStyle(font_) != style) TTF_SetFontStyle(font_, style);
    if (TTF_GetFontOutline(font_) != outline) TTF_SetFontOutline(font_, outline);
  }
  void setDirection(bool rightToLeft, const char* script) override {
    // "Zzzz" is HarfBuzz's unknown script: how every run was shaped before directions came.
    const std::string tag = script != nullptr ? script : "Zzzz";
    // rtl_ and script_ hold what the font was last told, so runs of the same direction and script
    // skip the calls. A new face counts as left-to-right with "Zzzz".
    if (rightToLeft == rtl_ && tag == script_) return;
    TTF_SetFontDirection(font_, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font_, tag.c_str());
    rtl_ = rightToLeft;
    script_ = tag;
  }
  int textWidth(const std::string& utf8) override {
    int w = 0, h = 0;
    // A failed measurement gives 0, the same as empty text.
    return TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0 ? w : 0;
  }
  int height() override { return TTF_FontHeight(font_); }
  int lineSkip() override { return TTF_FontLineSkip(font_); }
  bool render(const std::string& utf8, GlyphCoverage& out) override {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font_, utf8.c_str(), white);
    if (drawn == nullptr) return false;
    // On a little-endian machine this format lays each pixel out as the bytes R, G, B, A, so alpha
    // is byte 3: column 2 reads byte 2 * 4 + 3 = 11. Up to here out is untouched, so a false
    // result leaves it as it was.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (s == nullptr) return false;
    SDL_LockSurface(s);
    out.width = s->w;
    out.height = s->h;
    out.alpha.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int row = 0; row < s->h; ++row) {
      // Surface rows are pitch bytes apart, which can be more than width * 4, while the output
      // rows are packed without gaps.
      const auto* line =
          static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(row) * s->pitch;
      for (int col = 0; col < s->w; ++col)
        out.alpha[static_cast<size_t>(row) * static_cast<size_t>(s->w) + static_cast<size_t>(col)] =
            line[col * 4 + 3];
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
  }

 private:
  TTF_Font* font_;
  bool rtl_ = false;
  std::string script_ = "Zzzz";
};

}  // namespace

FontBackend& fontBackend() {
  // Built on the first call and shared by all callers, and with it the cache of faceWithCharacter.
  static SdlFontBackend backend;
  return backend;
}

bool SdlFontBackend::ready() {
  // Runs once: a failed start is logged a single time and remembered, and later calls return false
  // without trying again.
  static const bool ok = [] {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      logError(std::string("SDL_ttf could not start: ") + TTF_GetError());
      return false;
    }
    return true;
  }();
  return ok;
}

// The file fontconfig picks for the family at this weight and slant, when its family really
// is the one asked for (fontconfig would otherwise answer any font).
std::optional<FontFile> SdlFontBackend::matchFamily(const std::string& family, bool bold,
                                                    bool italic) {
  fontconfigReady();
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Fontconfig needs both substitutions, the configured rules and then the defaults, before a
  // pattern is matched.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (match == nullptr) return std::nullopt;
  FontFile file;
  bool sameFamily = false;
  FcChar8* value = nullptr;
  // A font may list several family names; one that equals the request, ignoring ASCII case, is
  // enough.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (asciiLower(reinterpret_cast<const char*>(value)) == asciiLower(family)) sameFamily = true;
  // The string belongs to match, so the path is copied before the pattern is destroyed.
  if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
    file.path = reinterpret_cast<const char*>(value);
  int index = 0;  // the face within a collection (.ttc)
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  file.index = index;
  // When the file states no weight or slant the zeros stay; they read as thin and roman, so a bold
  // or italic request is refused.
  int weight = 0, slant = 0;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  FcPatternDestroy(match);
  if (file.path.empty()) return std::nullopt;
  // A styled request only counts when the file really has that style.
  if (bold && weight < FC_WEIGHT_DEMIBOLD) return std::nullopt;
  // Only roman is refused, so an oblique face satisfies an italic request.
  if (italic && slant == FC_SLANT_ROMAN) return std::nullopt;
  return file;
}

// The family is only a preference here: unlike matchFamily, this may answer with a face of another
// family.
std::optional<FontFile> SdlFontBackend::faceWithCharacter(char32_t c, const std::string& family) {
  // Held through the whole search, so two threads asking for the same character do not both run
  // it.
  std::lock_guard guard(lock_);
  const auto key = std::make_pair(family, c);
  // Misses are stored as well: a character no font has is searched for once per family.
  if (auto it = withCharacter_.find(key); it != withCharacter_.end()) return it->second;
  fontconfigReady();
  std::optional<FontFile> found;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
  FcPatternAddCharSet(pat, FC_CHARSET, wanted);
  // The pattern keeps its own reference to the set, so this one can be given back at once.
  FcCharSetDestroy(wanted);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  // Sorted from the closest; the first that really has the character wins.
  FcFontSet* fonts = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
  FcPatternDestroy(pat);
  for (int i = 0; fonts != nullptr && i < fonts->nfont && !found; ++i) {
    FcPattern* f = fonts->fonts[i];
    FcCharSet* has = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetCharSet(f, FC_CHARSET, 0, &has) != FcResultMatch ||
        !FcCharSetHasChar(has, static_cast<FcChar32>(c)) ||
        FcPatternGetString(f, FC_FILE, 0, &path) != FcResultMatch)
      continue;
    int index = 0;
    FcPatternGetInteger(f, FC_INDEX, 0, &index);
    // FontFile copies the path, which belongs to the font set destroyed below.
    found = FontFile{reinterpret_cast<const char*>(path), index};
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  withCharacter_.emplace(key, found);
  return found;
}

std::unique_ptr<FontFace> SdlFontBackend::open(const FontFile& file, int size, std::string* error) {
  TTF_Font* ttf = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
  if (ttf == nullptr) {
    // error may be null, and it is written only on failure.
    if (error) *error = TTF_GetError();
    return nullptr;
  }
  return std::make_unique<SdlFontFace>(ttf);
}

}  // namespace cb
