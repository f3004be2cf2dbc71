// Right-to-left text through the fonts: shaped, in visual order, measured as drawn; and text
// without right-to-left characters drawn exactly as before directions came.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/text/bidi.h"
#include "platform/text/fonts.h"

namespace cb::test {
namespace {

FontPtr font(const char* name) {
  setLogEcho(false);
  FontPtr f = Font::find(name);
  EXPECT_NE(f, nullptr) << name;
  return f;
}

uint64_t pictureHash(const TexturePtr& t) {
  if (!t) return 0;
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the size and the pixels
  auto mix = [&](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(static_cast<uint64_t>(t->width()));
  mix(static_cast<uint64_t>(t->height()));
  for (const Color32& p : t->getPixels32()) {
    mix(p.r);
    mix(p.g);
    mix(p.b);
    mix(p.a);
  }
  return h;
}

// The pictures these texts had before right-to-left runs were shaped and ordered, taken with
// this machine's font files. The coloured line's picture lost one empty column on its right:
// measuring used to join runs of two colours that drawing kept apart.
TEST(Shaping, TextWithoutRightToLeftCharactersDrawsAsBefore) {
  const TextSettings rich{.size = 36, .color = {0.2f, 0.3f, 0.9f, 1}, .richText = true};
  const TextSettings wrap{.size = 44, .wrapWidth = 260, .align = TextHAlign::Center};
  const TextSettings outline{
      .size = 32, .look = FontLook::Outline, .outlineWidth = 3, .align = TextHAlign::Right};
  struct Case {
    const char* font;
    const char* text;
    TextSettings s;
    uint64_t hash;
  };
  const Case cases[] = {
      {"Quicksand", "Hello, colours!", {.size = 40}, 0x82e774b8be2a9e2full},
      {"Comic Neue", "<b>Bold</b> and <i>italic</i>, <u>under</u> <color=#ff0000>red</color> too",
       rich, 0xd153f9e0883fc508ull},
      {"Lobster Two", "The quick brown fox jumps over the lazy dog", wrap, 0xc5b51b57ba8d58ceull},
      {"DejaVu Sans", "Outlined 123\nsecond line (x)", outline, 0x9b204848fe03dbe5ull},
      {"Comic Neue", "Hi 中文! 42", {.size = 40}, 0xecc3f2c99368c818ull},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pictureHash(font(c.font)->render(c.text, c.s)), c.hash) << c.font << ": " << c.text;
}

// Joined letter forms are narrower than the same letters standing alone.
TEST(Shaping, ArabicIsShapedAndMeasuredAsDrawn) {
  for (const char* name : {"DejaVu Sans", "Comic Neue", "WenQuanYi Zen Hei"}) {
    SCOPED_TRACE(name);
    const FontPtr f = font(name);
    const TextSettings s{.size = 40};
    const char* word = "مرحبا";
    float alone = 0;
    for (char32_t c : decodeUtf8(word))
      alone += f->measure(encodeUtf8(c), s).x;
    const float joined = f->measure(word, s).x;
    EXPECT_LT(joined, alone * 0.9f);
    const TexturePtr t = f->render(word, s);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), static_cast<int>(std::ceil(joined)));
    int ink = 0;
    for (const Color32& p : t->getPixels32())
      ink += p.a > 128;
    EXPECT_GT(ink, 100);
  }
}

// Wrapping, fitting and drawing take the shaped widths: every wrapped line fits its box and
// the fitted size is the largest that fits.
TEST(Shaping, WrappingAndFittingAgreeWithTheShapedWidths) {
  const FontPtr f = font("DejaVu Sans");
  const std::string text = "مرحبا بالعالم وأهلا وسهلا שלום עולם 2024";
  TextSettings s{.size = 36, .wrapWidth = 220};
  const auto lines = f->layoutLines(text, s);
  EXPECT_GT(lines.size(), 2u);
  for (const std::string& l : lines)
    EXPECT_LE(f->measure(l, {.size = 36}).x, 220) << l;
  const Vec2 box{300, 200};
  const int size = f->fitSize(text, box, s, 8, 120);
  s.size = size;
  s.wrapWidth = box.x;
  EXPECT_LE(f->measure(text, s).x, box.x);
  EXPECT_LE(f->measure(text, s).y, box.y);
  s.size = size + 1;
  const Vec2 above = f->measure(text, s);
  EXPECT_TRUE(above.x > box.x || above.y > box.y);
}

// A Hebrew paragraph with a Latin word: the Latin word stands left of the Hebrew one, and
// the Hebrew word's first letter is its rightmost.
TEST(Shaping, TheCharactersStandInVisualOrder) {
  const FontPtr f = font("DejaVu Sans");
  const std::string text = "שלום abc";
  const TextGeometry g = f->geometry(text, {.size = 40});
  ASSERT_EQ(g.chars.size(), 8u);
  const auto& shin = g.chars[0];
  const auto& mem = g.chars[3];
  const auto& a = g.chars[5];
  const auto& c = g.chars[7];
  EXPECT_TRUE(shin.rtl);
  EXPECT_FALSE(a.rtl);
  EXPECT_LT(c.right, mem.left + 0.5f);
  EXPECT_LT(a.left, c.left);
  EXPECT_GT(shin.left, mem.left);
  EXPECT_NEAR(shin.right, g.size.x, 1);
  EXPECT_EQ(visualRuns(text).front().text, "abc");
}

}  // namespace
}  // namespace cb::test
