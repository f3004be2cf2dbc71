/*
 * Fills, checks and converts the save record of a placed text. The constructor stores the colour
 * already as text through TextColorToString, and ParseTextColor is the way back. IsWellFormed and
 * Repaired look at the five box numbers only, so a damaged colour shows up as an empty result from
 * ParseTextColor instead.
 */
#include "objects/text_save_object.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace cb {

TextSaveObject::TextSaveObject(float pPosX, float pPosY, float pWidth, float pHeight, float pRotZ,
                               Color pColor, std::string pFont, std::string pFontStyle,
                               std::string pText, bool pIsNonLatin, int32_t pSortingOrder) {
  posX = pPosX;
  posY = pPosY;
  width = pWidth;
  height = pHeight;
  rotZ = pRotZ;
  color = TextColorToString(pColor);
  font = std::move(pFont);
  fontStyle = std::move(pFontStyle);
  text = std::move(pText);
  isNonLatin = pIsNonLatin;
  sortingOrder = pSortingOrder;
}

bool TextSaveObject::IsWellFormed() const {
  return std::isfinite(posX) && std::isfinite(posY) && std::isfinite(width) &&
         std::isfinite(height) && std::isfinite(rotZ);
}

TextSaveObject TextSaveObject::Repaired() const {
  TextSaveObject r = *this;
  for (float* v : {&r.posX, &r.posY, &r.width, &r.height, &r.rotZ})
    if (!std::isfinite(*v)) *v = 0;
  return r;
}

namespace {

// Goes through to_chars because it ignores the locale: 0.5 gives "0.5" and 1 gives "1".
std::string floatText(float v) {
  // The general format with 7 significant digits, as the default float text gives it.
  std::array<char, 32> buf{};
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 7);
  if (ec != std::errc()) return "0";
  return std::string(buf.data(), end);
}

std::optional<float> parsePart(std::string_view part) {
  std::string s(part);
  // A decimal comma, written under a locale that uses one.
  if (s.find('.') == std::string::npos)
    if (const size_t comma = s.find(','); comma != std::string::npos) s[comma] = '.';
  size_t from = 0;
  while (from < s.size() && s[from] == ' ')
    ++from;
  // from_chars does not accept a leading plus, so it is skipped by hand.
  if (from < s.size() && s[from] == '+') ++from;
  size_t to = s.size();
  while (to > from && s[to - 1] == ' ')
    --to;
  if (from == to) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data() + from, s.data() + to, v);
  // The whole part has to be used up, so "0.5x" is refused rather than read as 0.5.
  if (ec != std::errc() || end != s.data() + to || !std::isfinite(v)) return std::nullopt;
  return v;
}

constexpr std::array<std::string_view, 8> kStyleTexts = {"Normal",    "Bold", "Italic", "3",
                                                         "Underline", "5",    "6",      "7"};

}  // namespace

std::string TextColorToString(Color c) {
  return floatText(c.r) + "/" + floatText(c.g) + "/" + floatText(c.b) + "/" + floatText(c.a);
}

std::optional<Color> ParseTextColor(std::string_view text) {
  std::array<float, 4> parts{};
  size_t at = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t slash = text.find('/', at);
    // The first three parts must end in a slash and the fourth must not: "1/0/0" fails at the
    // third part and "1/0/0/1/" at the fourth.
    if ((i < 3) != (slash != std::string_view::npos)) return std::nullopt;
    const std::string_view part =
        text.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    const auto v = parsePart(part);
    if (!v) return std::nullopt;
    parts[i] = *v;
    at = slash + 1;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string FontStyleToString(int style) {
  // The mask keeps the index inside the eight entries; a style of 9 gives "Bold".
  return std::string(kStyleTexts[static_cast<size_t>(style & 7)]);
}

int FontStyleFromString(std::string_view text) {
  for (size_t i = 0; i < kStyleTexts.size(); ++i)
    if (kStyleTexts[i] == text) return static_cast<int>(i);
  return 0;
}

}  // namespace cb
