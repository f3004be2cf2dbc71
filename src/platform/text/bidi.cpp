#include "platform/text/bidi.h"

#include <algorithm>
#include <cstring>

#include "platform/text/fonts.h"

namespace cb {

namespace {

// What a character does to the direction around it.
enum class Kind : uint8_t {
  L,           // strong left to right
  R,           // strong right to left
  Digit,       // part of a number
  Separator,   // joins two digits into one number: 1,5  12:30  1/2
  Terminator,  // belongs to an adjacent number: 50%  $5  20°
  Mark,        // a combining mark or a joiner: whatever the character before it is
  Neutral,
};

struct Range {
  char32_t first, last;
};

bool inRanges(char32_t c, const Range* ranges, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (c >= ranges[i].first && c <= ranges[i].last) return true;
  return false;
}

// Combining marks of the scripts we shape, the general ones, variation selectors, joiners.
constexpr Range kMarks[] = {
    {0x0300, 0x036F}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
    {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A},
    {0x07A6, 0x07B0}, {0x08D3, 0x08FF}, {0x200C, 0x200D}, {0xFB1E, 0xFB1E}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
};

// Blocks of punctuation and symbols (letters in them are few and do not matter here).
constexpr Range kNeutrals[] = {
    {0x0000, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x00A9},   {0x00AB, 0x00B4},
    {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},   {0x02B9, 0x02FF},
    {0x060C, 0x060C}, {0x2000, 0x200B}, {0x2010, 0x2BFF}, {0x3000, 0x3004},   {0x3008, 0x3020},
    {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFEFF, 0xFEFF}, {0xFF01, 0xFF0F},   {0xFF1A, 0xFF20},
    {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF9, 0xFFFD}, {0x1F000, 0x1FAFF},
};

bool isDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

Kind kindOf(char32_t c) {
  if (isDigit(c)) return Kind::Digit;
  if (c == 0x200E) return Kind::L;  // the left-to-right mark
  if (c == 0x200F || c == 0x061C) return Kind::R;
  if (inRanges(c, kMarks, std::size(kMarks))) return Kind::Mark;
  switch (c) {
    case '.':
    case ',':
    case ':':
    case '/':
    case '+':
    case '-':
    case 0x066B:  // Arabic decimal and thousands separators
    case 0x066C:
      return Kind::Separator;
    case '#':
    case '$':
    case '%':
    case 0x00A2:  // cent, pound, yen
    case 0x00A3:
    case 0x00A5:
    case 0x00B0:  // degree, plus-minus
    case 0x00B1:
    case 0x066A:  // Arabic percent
    case 0x20AC:  // euro
      return Kind::Terminator;
    default:
      break;
  }
  if (rtlScript(c) != nullptr) return Kind::R;
  if (inRanges(c, kNeutrals, std::size(kNeutrals))) return Kind::Neutral;
  return Kind::L;
}

}  // namespace

// One pointer per script, so runs compare their scripts by pointer.
constexpr const char* kHebrew = "Hebr";
constexpr const char* kArabic = "Arab";
constexpr const char* kSyriac = "Syrc";
constexpr const char* kThaana = "Thaa";

const char* rtlScript(char32_t c) {
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return kHebrew;
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
      (c >= 0x0870 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE))
    return kArabic;
  if ((c >= 0x0700 && c <= 0x074F) || (c >= 0x0860 && c <= 0x086F)) return kSyriac;
  if (c >= 0x0780 && c <= 0x07BF) return kThaana;
  return nullptr;
}

BidiParagraph resolveBidi(const std::vector<char32_t>& text) {
  const size_t n = text.size();
  BidiParagraph p;
  // Without a right-to-left letter everything reads left to right: the common case, quickly.
  if (std::none_of(text.begin(), text.end(), [](char32_t c) {
        return c >= 0x0590 && (rtlScript(c) != nullptr || c == 0x200F || c == 0x061C);
      })) {
    p.levels.assign(n, 0);
    p.scripts.assign(n, nullptr);
    return p;
  }
  std::vector<Kind> k(n);
  for (size_t i = 0; i < n; ++i) {
    k[i] = kindOf(text[i]);
    if (k[i] == Kind::Mark) k[i] = i > 0 ? k[i - 1] : Kind::Neutral;
  }
  for (size_t i = 0; i < n; ++i)
    if (k[i] == Kind::L || k[i] == Kind::R) {
      p.rtl = k[i] == Kind::R;
      break;
    }
  const Kind paragraph = p.rtl ? Kind::R : Kind::L;

  // Numbers: a lone separator between two digits and terminators next to digits join them.
  for (size_t i = 1; i + 1 < n; ++i)
    if (k[i] == Kind::Separator && k[i - 1] == Kind::Digit && k[i + 1] == Kind::Digit)
      k[i] = Kind::Digit;
  for (size_t i = 0; i < n; ++i) {
    if (k[i] != Kind::Terminator) continue;
    size_t j = i;
    while (j < n && k[j] == Kind::Terminator)
      ++j;
    const bool touches = (i > 0 && k[i - 1] == Kind::Digit) || (j < n && k[j] == Kind::Digit);
    for (size_t m = i; m < j; ++m)
      k[m] = touches ? Kind::Digit : Kind::Neutral;
    i = j - 1;
  }
  for (Kind& kind : k)
    if (kind == Kind::Separator) kind = Kind::Neutral;
  // A number after left-to-right text (or at the start of a left-to-right paragraph) is
  // simply part of it.
  Kind strong = paragraph;
  for (size_t i = 0; i < n; ++i) {
    if (k[i] == Kind::L || k[i] == Kind::R) strong = k[i];
    if (k[i] == Kind::Digit && strong == Kind::L) k[i] = Kind::L;
  }
  // Neutrals between two sides of one direction take it (numbers count as right to left);
  // the others take the paragraph's.
  auto side = [&](Kind kind) { return kind == Kind::Digit ? Kind::R : kind; };
  for (size_t i = 0; i < n; ++i) {
    if (k[i] != Kind::Neutral) continue;
    size_t j = i;
    while (j < n && k[j] == Kind::Neutral)
      ++j;
    const Kind before = i > 0 ? side(k[i - 1]) : paragraph;
    const Kind after = j < n ? side(k[j]) : paragraph;
    for (size_t m = i; m < j; ++m)
      k[m] = before == after ? before : paragraph;
    i = j - 1;
  }

  p.levels.resize(n);
  for (size_t i = 0; i < n; ++i)
    p.levels[i] = k[i] == Kind::R ? 1 : k[i] == Kind::Digit ? 2 : p.rtl ? 2 : 0;
  // A right-to-left run is shaped in the script of its letters: each character takes the
  // script of the nearest letter before it, or after it at the start.
  p.scripts.assign(n, nullptr);
  const char* last = nullptr;
  for (size_t i = 0; i < n; ++i) {
    if (const char* s = rtlScript(text[i]); s != nullptr && k[i] == Kind::R) last = s;
    if ((p.levels[i] & 1) != 0) p.scripts[i] = last;
  }
  last = nullptr;
  for (size_t i = n; i-- > 0;) {
    if (const char* s = rtlScript(text[i]); s != nullptr && k[i] == Kind::R) last = s;
    if ((p.levels[i] & 1) != 0 && p.scripts[i] == nullptr) p.scripts[i] = last;
  }
  return p;
}

std::vector<size_t> visualOrder(const std::vector<uint8_t>& levels) {
  std::vector<size_t> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  if (levels.empty()) return order;
  const uint8_t highest = *std::max_element(levels.begin(), levels.end());
  uint8_t lowestOdd = 255;
  for (uint8_t l : levels)
    if ((l & 1) != 0) lowestOdd = std::min(lowestOdd, l);
  // From the highest level down to the lowest odd one, every stretch at that level or
  // above turns round.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    size_t i = 0;
    while (i < order.size()) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && levels[order[j]] >= level)
        ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

bool VisualRun::operator==(const VisualRun& o) const {
  const bool sameScript = script == o.script || (script != nullptr && o.script != nullptr &&
                                                 std::strcmp(script, o.script) == 0);
  return text == o.text && rtl == o.rtl && sameScript;
}

std::vector<VisualRun> visualRuns(std::string_view utf8Line) {
  const std::vector<char32_t> text = decodeUtf8(utf8Line);
  const BidiParagraph p = resolveBidi(text);
  // Runs of one level and script in reading order, then put in visual order.
  std::vector<VisualRun> runs;
  std::vector<uint8_t> levels;
  for (size_t i = 0; i < text.size(); ++i) {
    if (runs.empty() || levels.back() != p.levels[i] || runs.back().script != p.scripts[i]) {
      runs.push_back({"", (p.levels[i] & 1) != 0, p.scripts[i]});
      levels.push_back(p.levels[i]);
    }
    runs.back().text += encodeUtf8(text[i]);
  }
  std::vector<VisualRun> out;
  for (size_t i : visualOrder(levels))
    out.push_back(std::move(runs[i]));
  return out;
}

}  // namespace cb
