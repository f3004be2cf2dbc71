/*
 * Fonts are looked up by family name, and what they report about a text (glyphs, widths, line
 * breaks, fitted size) is checked against each other and against the pixels they render. Labels on
 * a canvas are then checked for when they redraw and at what size. The named families must be
 * installed where the tests run. Limits on ink and growth are loose, because exact glyph shapes
 * depend on the font files, while equalities are kept for cases where two routes must use the same
 * glyphs.
 */
#include "platform/text/fonts.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

// A failed lookup is recorded but null is still returned, since GoogleTest's ASSERT macros cannot
// be used in a function that returns a value. The log echo stays off afterwards.
FontPtr font(const char* name) {
  setLogEcho(false);
  FontPtr f = Font::find(name);
  EXPECT_NE(f, nullptr) << name;
  return f;
}

TEST(Fonts, InstalledFamiliesAreFoundAndArialMapsToDejaVuSans) {
  for (const char* name : {"Comic Neue", "Quicksand", "Lobster Two", "DejaVu Sans",
                           "WenQuanYi Zen Hei", "Material Icons"}) {
    FontPtr f = font(name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->family(), name);
  }
  EXPECT_EQ(font("Arial.ttf")->family(), "DejaVu Sans");
  // The second face of a collection file is its own family.
  EXPECT_EQ(font("WenQuanYi Zen Hei Sharp")->path(), font("WenQuanYi Zen Hei")->path());
  EXPECT_TRUE(font("WenQuanYi Zen Hei Sharp")->hasCharacter(U'中'));
  // The capture has to exist before the lookup that is expected to log the missing name.
  LogCapture log;
  EXPECT_EQ(Font::find("No Such Font Family"), nullptr);
  EXPECT_TRUE(log.contains("No Such Font Family"));
}

TEST(Fonts, GlyphPresenceDoesNotFallBackToOtherFonts) {
  struct Case {
    const char* font;
    char32_t c;
    bool has;
  };
  const Case cases[] = {
      {"Comic Neue", U'A', true},         {"Comic Neue", U'中', false},
      {"WenQuanYi Zen Hei", U'中', true}, {"Quicksand", U'中', false},
      {"DejaVu Sans", U'é', true},        {"Material Icons", 0xe40a, true},  // palette
      {"Lobster Two", 0x10FFFD, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(font(c.font)->hasCharacter(c.c), c.has)
        << c.font << " " << static_cast<uint32_t>(c.c);
  // The line break counts as present although it is not a drawable glyph, so text of several lines
  // passes the check.
  EXPECT_TRUE(font("Comic Neue")->hasCharacters("Hello!\n"));
  EXPECT_FALSE(font("Comic Neue")->hasCharacters("Hi 中"));
  for (const char* icon : {"palette", "brush", "undo", "redo", "delete", "share", "home", "check"})
    EXPECT_TRUE(font("Material Icons")->hasCharacters(materialIcon(icon))) << icon;
  EXPECT_EQ(materialIcon("no-such-icon"), "");
}

// A character a font lacks is laid out, measured and drawn with an installed font that has it:
// here the only Chinese font, so the run measures as it does there, and it leaves ink.
TEST(Fonts, MissingCharactersComeFromAnInstalledFontThatHasThem) {
  TextSettings s;
  s.size = 40;
  const FontPtr chinese = font("WenQuanYi Zen Hei");
  for (const char* name : {"Comic Neue", "Quicksand", "Lobster Two"}) {
    SCOPED_TRACE(name);
    const FontPtr f = font(name);
    // Without this the test would prove nothing: a font with its own glyph would never reach the
    // fallback.
    ASSERT_FALSE(f->hasCharacter(U'中'));
    // Unlike hasCharacter, which looks at the font alone, missingCharacters reports only what no
    // fallback supplies either.
    EXPECT_TRUE(f->missingCharacters("A中文").empty());
    EXPECT_EQ(f->measure("中文", s).x, chinese->measure("中文", s).x);
    const TexturePtr t = f->render("中文", s);
    ASSERT_NE(t, nullptr);
    int ink = 0;
    for (const Color32& p : t->getPixels32())
      ink += p.a > 128;
    EXPECT_GT(ink, 50);
    // Wrapping takes the same widths: two characters fit a box of their own width.
    TextSettings wrapped = s;
    // The box is exactly two characters wide, so a line that just equals the width must still fit.
    // If it did not, each line would hold one character and there would be four lines instead of
    // two.
    wrapped.wrapWidth = chinese->measure("中文", s).x;
    EXPECT_EQ(f->layoutLines("中文中文", wrapped).size(), 2u);
  }
  // No installed font draws a noncharacter: it stays missing.
  EXPECT_EQ(font("Comic Neue")->missingCharacters("a\U0002FFFD\n"), std::vector<char32_t>{0x2FFFD});
}

TEST(Fonts, MeasureFollowsSizeStyleOutlineAndLines) {
  FontPtr f = font("Quicksand");
  TextSettings s;
  s.size = 40;
  const Vec2 plain = f->measure("Colour", s);
  EXPECT_GT(plain.x, 60);
  EXPECT_GT(plain.y, 30);
  s.size = 80;
  // Twice the size should give about twice the width; 1.8 leaves room for rounding of glyph
  // widths.
  EXPECT_GT(f->measure("Colour", s).x, plain.x * 1.8f);
  // The settings are shared by all the steps, so size and style are put back before the next
  // property is compared with the plain measure.
  s.size = 40;
  s.style = font_style::Bold;
  EXPECT_GT(f->measure("Colour", s).x, plain.x);
  s.style = font_style::Normal;
  s.look = FontLook::Outline;
  s.outlineWidth = 4;
  // The outline adds its width on both sides: 4 + 4 = 8.
  EXPECT_EQ(f->measure("Colour", s).x, plain.x + 8);
  s.look = FontLook::Normal;
  EXPECT_GT(f->measure("a\nb", s).y, plain.y * 1.8f);
  s.wrapWidth = 150;
  const auto lines = f->layoutLines("one two three four five", s);
  EXPECT_GT(lines.size(), 1u);
  // Each line is measured with fresh settings of the same size, so the wrap width still set in s
  // cannot affect the result.
  for (const auto& l : lines)
    EXPECT_LE(f->measure(l, {.size = 40}).x, 150);
  // A word wider than the box, and text without spaces (Chinese), break between characters.
  EXPECT_GT(font("WenQuanYi Zen Hei")->layoutLines("中文字体测试中文字体测试", s).size(), 1u);
}

TEST(Fonts, FitSizeChoosesTheLargestSizeThatFits) {
  FontPtr f = font("Comic Neue");
  TextSettings s;
  const Vec2 box{300, 80};
  // The fitted size is tested from both sides: it fits the box, and one size larger overflows in
  // width or height. A search that stopped too early would pass the first check but not the
  // second.
  const int size = f->fitSize("Hello there", box, s, 8, 200);
  s.size = size;
  const Vec2 at = f->measure("Hello there", s);
  EXPECT_LE(at.x, box.x);
  EXPECT_LE(at.y, box.y);
  s.size = size + 1;
  const Vec2 above = f->measure("Hello there", s);
  EXPECT_TRUE(above.x > box.x || above.y > box.y);
  EXPECT_EQ(f->fitSize("Hello there", {1, 1}, s, 8, 200), 8);  // nothing fits: the minimum
  // A box with room to spare is limited by the maximum.
  EXPECT_EQ(f->fitSize("Hi", {5000, 5000}, s, 8, 60), 60);
}

TEST(Fonts, RenderDrawsTheTextInItsColourAndOutline) {
  FontPtr f = font("DejaVu Sans");
  TextSettings s;
  s.size = 40;
  s.color = {1, 0, 0, 1};
  // Empty text gives no texture at all, so callers have to expect null.
  EXPECT_EQ(f->render("", s), nullptr);
  auto tex = f->render("H", s);
  ASSERT_NE(tex, nullptr);
  int red = 0, black = 0;
  // Both counters restart on each call, so every count describes one texture. Blended edge pixels
  // match neither colour test and are ignored.
  auto count = [&](const Texture& t) {
    red = black = 0;
    for (const Color32& c : t.getPixels32()) {
      if (c.a > 200 && c.r > 200 && c.g < 50) ++red;
      if (c.a > 200 && c.r < 50 && c.g < 50 && c.b < 50) ++black;
    }
  };
  count(*tex);
  EXPECT_GT(red, 50);
  // No black without the outline look is what makes the black counted further down evidence of an
  // outline.
  EXPECT_EQ(black, 0);
  // Marked-up colours: a green run beside the red.
  s.richText = true;
  auto mixed = f->render("H<color=#00ff00>H</color>", s);
  ASSERT_NE(mixed, nullptr);
  int green = 0;
  for (const Color32& c : mixed->getPixels32())
    if (c.a > 200 && c.g > 200 && c.r < 50) ++green;
  EXPECT_GT(green, 50);
  // Rich text is still on here, so the tags take no width and the result equals the same letter
  // set in bold through the style.
  EXPECT_EQ(f->measure("<b>H</b>", s).x,
            f->measure("H", {.size = 40, .style = font_style::Bold}).x);
  s.richText = false;
  s.look = FontLook::Outline;
  s.outlineWidth = 3;
  count(*f->render("H", s));
  EXPECT_GT(red, 50);
  EXPECT_GT(black, 50);
}

TEST(Fonts, MarkupAndUtf8) {
  EXPECT_EQ(stripMarkup("<b>Bold</b> and <color=#ff0000>red</color><size=40>!</size>"),
            "Bold and red!");
  // Only tags that are understood are removed; a lone < or an unknown tag is ordinary text.
  EXPECT_EQ(stripMarkup("a < b and <unknown> stay"), "a < b and <unknown> stay");
  EXPECT_EQ(stripMarkup("line<br>next"), "line\nnext");
  const auto runs =
      parseMarkup("a<b>b<i>c</b>d</i><color=#00ff00>e</color><color=nope>f", 0, Color::black());
  // Bold and italic are tracked separately, so closing b inside i leaves italic on. The runs are
  // a, b (bold), c (both), d (italic), e (green) and the unreadable tag with f. The count is
  // asserted because the checks below index up to 5.
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].style, font_style::Bold);
  EXPECT_EQ(runs[2].style, font_style::Bold | font_style::Italic);
  EXPECT_EQ(runs[3].style, font_style::Italic);
  EXPECT_TRUE(runs[4].colored);
  EXPECT_EQ(runs[4].color, Color(0, 1, 0, 1));
  EXPECT_EQ(runs[5].text, "<color=nope>f");  // an unreadable colour stays as text
  EXPECT_EQ(decodeUtf8("a中"), (std::vector<char32_t>{U'a', U'中'}));
  // The byte 0xff never occurs in valid UTF-8, and it decodes to the replacement character instead
  // of being dropped.
  EXPECT_EQ(decodeUtf8("\xff"), (std::vector<char32_t>{0xFFFD}));
  EXPECT_EQ(encodeUtf8(U'中'), "中");
}

using LabelTest = UiWorld;

TEST_F(LabelTest, RedrawsOnlyWhenTextOrLookChanges) {
  Node* n = box("label", {0, 0, 400, 100});
  auto* l = n->addComponent<Label>();
  l->setFont("Comic Neue");
  l->setText("Hello");
  DrawList out;
  canvas->draw(out);
  // Nothing changed since the first draw, so the picture is reused and the count stays at 1.
  canvas->draw(out);
  EXPECT_EQ(l->redrawCount(), 1);
  l->setText("Hello");
  l->setColor({0, 0, 1, 1});  // a tint, not a new picture
  rectOf(*n).setAnchoredPosition({50, 50});
  canvas->draw(out);
  EXPECT_EQ(l->redrawCount(), 1);
  int expected = 1;
  // The order matters: the colour change comes last, after the outline look is set. With plain
  // text a colour is only a tint, as above, but with an outline the fill has its own colour in the
  // picture and a new one is needed.
  const std::function<void()> changes[] = {
      [&] { l->setText("Hello!"); },
      [&] { l->setFont("Quicksand"); },
      [&] { l->setFontSize(50); },
      [&] { l->setFontStyle(font_style::Italic); },
      [&] { l->setLook(FontLook::Outline); },
      [&] {
        l->setColor({1, 0, 0, 1});
      },  // baked in
  };
  for (const auto& change : changes) {
    change();
    canvas->draw(out);
    // Each of the six changes must cost exactly one redraw, taking the count from 1 to 7.
    EXPECT_EQ(l->redrawCount(), ++expected);
  }
}

TEST_F(LabelTest, AutoSizeFitsTheBoxAndMarkupIsNotShown) {
  Node* n = box("label", {0, 0, 300, 60});
  auto* l = n->addComponent<Label>();
  l->setFont("Quicksand");
  l->setText("<b>Fit</b> me in");
  EXPECT_EQ(l->parsedText(), "Fit me in");
  l->setAutoSize(true);
  l->setAutoSizeRange(10, 200);
  const int fitted = l->effectiveFontSize();
  EXPECT_GT(fitted, 20);
  EXPECT_LE(l->renderedSize().x, 300);
  EXPECT_LE(l->renderedSize().y, 60);
  rectOf(*n).setSizeDelta({600, 120});
  // The larger box takes effect at once, with no draw in between, so the fitted size must not be a
  // stale one.
  EXPECT_GT(l->effectiveFontSize(), fitted);
  l->setRichText(false);
  EXPECT_EQ(l->parsedText(), "<b>Fit</b> me in");
}

TEST_F(LabelTest, AScaledCanvasDrawsTextAtScreenPixels) {
  Node* n = box("label", {0, 0, 600, 100});
  auto* l = n->addComponent<Label>();
  l->setFont("DejaVu Sans");
  l->setFontSize(40);
  l->setText("Sharp");
  // The box's own image is switched off so that the first textured batch found below is the
  // label's.
  n->getComponent<Image>()->setEnabled(false);
  auto pictureHeight = [&] {
    DrawList out;
    canvas->draw(out);
    for (const auto& b : out.batches())
      if (b.texture != nullptr) return b.texture->height();
    return 0;
  };
  const Vec2 size = l->renderedSize();
  const int full = pictureHeight();
  // At half scale the 40 unit text is drawn about 20 pixels high instead of being drawn large and
  // shrunk. The font size and the measured size stay in layout units.
  canvas->setScaleFactor(0.5f);
  EXPECT_NEAR(pictureHeight(), full / 2, 2);
  // In layout units the text keeps its size.
  EXPECT_NEAR(l->renderedSize().x, size.x, size.x * 0.06f);
  EXPECT_EQ(l->effectiveFontSize(), 40);
}

}  // namespace
}  // namespace cb::test

namespace cb::test {
namespace {

// The built-in font stands for a phone's system font: what DejaVu Sans lacks (Chinese)
// is drawn from WenQuanYi Zen Hei, while the glyph check itself has no fallback.
TEST(BuiltInFont, DrawsChineseThroughItsFallback) {
  FontPtr arial = Font::find("Arial.ttf");
  ASSERT_TRUE(arial);
  EXPECT_FALSE(arial->hasCharacter(U'中'));
  // A missing texture counts as no ink, so a failed render shows up as a failed comparison rather
  // than a crash.
  auto inked = [](const TexturePtr& t) {
    int n = 0;
    if (!t) return 0;
    for (const Color32 c : t->getPixels32())
      n += c.a > 128;
    return n;
  };
  TextSettings s;
  s.size = 40;
  EXPECT_GT(inked(arial->render("评价我们?", s)), 200);
  // A named font reaches the same installed Chinese font through its own fallback.
  FontPtr comic = Font::find("Comic Neue");
  ASSERT_TRUE(comic);
  // The same ink for the same character and size shows that both fonts reached the same glyph.
  EXPECT_EQ(inked(comic->render("中", s)), inked(arial->render("中", s)));
}

}  // namespace
}  // namespace cb::test

namespace cb::test {
namespace {

// The non-Latin font holds Chinese, Japanese, Korean, Cyrillic and Greek itself; Arabic and
// Hebrew come from DejaVu Sans, so they measure as they do there.
TEST(NonLatinFont, DrawsEveryScriptOfTheTexts) {
  const FontPtr f = Font::find(kNonLatinFontFamily);
  ASSERT_TRUE(f);
  const std::string text = "中文 日本語 한국어 Русский Ελληνικά العربية עברית";
  EXPECT_TRUE(f->missingCharacters(text).empty());
  for (const char* own : {"中文", "日本語", "ひらがな", "한국어", "Русский", "Ελληνικά"})
    EXPECT_TRUE(f->hasCharacters(own)) << own;
  // This shows that Arabic is not the font's own, so the empty missing list above depends on the
  // fallback.
  EXPECT_FALSE(f->hasCharacter(U'ع'));
  const TextSettings s{.size = 40};
  const FontPtr dejavu = Font::find("DejaVu Sans");
  for (const char* borrowed : {"العربية", "עברית"})
    EXPECT_EQ(f->measure(borrowed, s).x, dejavu->measure(borrowed, s).x) << borrowed;
  const TexturePtr t = f->render(text, s);
  ASSERT_NE(t, nullptr);
  // The texture is as wide as the measured text rounded up to a whole pixel, even when the line
  // mixes glyphs from two fonts.
  EXPECT_EQ(t->width(), static_cast<int>(std::ceil(f->measure(text, s).x)));
  int ink = 0;
  for (const Color32& p : t->getPixels32())
    ink += p.a > 128;
  EXPECT_GT(ink, 2000);
}

}  // namespace
}  // namespace cb::test
