// Automatic sizing of a wrapping label keeps words whole: a text shrinks until its widest word
// fits the width and wraps between words; a text that fits at its size keeps it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/fonts.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using LabelFit = UiWorld;

constexpr int kSize = 26, kSmallest = 12;

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

TEST_F(LabelFit, ShrinksUntilNoWordBreaksAndLeavesAFittingTextAtItsSize) {
  struct Case {
    const char* text;
    Vec2 box;
    bool shrinks;
  };
  const Case cases[] = {
      {"Print", {200, 60}, false},
      {"Print empty page", {170, 80}, false},  // two lines at its size
      {"Malvorlagenbuch", {120, 80}, true},    // one long word
      {"Zieh zwei Finger auf der Seite auseinander", {152, 64}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Node* n = box("label", {0, 0, c.box.x, c.box.y});
    auto* l = n->addComponent<Label>();
    l->setFont("Quicksand");
    l->setFontSize(kSize);
    l->setAutoSize(true);
    l->setAutoSizeRange(kSmallest, kSize);
    l->setText(c.text);
    const int size = l->effectiveFontSize();
    EXPECT_EQ(size < kSize, c.shrinks) << size;
    EXPECT_LE(l->renderedSize().x, c.box.x);
    EXPECT_LE(l->renderedSize().y, c.box.y);
    // Every line holds whole words of the text.
    TextSettings s;
    s.size = size;
    s.wrapWidth = c.box.x;
    const std::vector<std::string> words = wordsOf(c.text);
    const std::set<std::string> whole(words.begin(), words.end());
    for (const std::string& line : l->font()->layoutLines(c.text, s))
      for (const std::string& w : wordsOf(line))
        EXPECT_TRUE(whole.contains(w)) << "'" << w << "' in '" << line << "'";
    world.destroy(n);
  }
}

TEST_F(LabelFit, ChineseWrapsAtItsSizeAndAWordThatFitsNoSizeStillFillsTheBox) {
  // Chinese and Japanese break between any characters: a narrow box takes more lines.
  Node* n = box("label", {0, 0, 120, 110});
  auto* l = n->addComponent<Label>();
  l->setFont("Quicksand");
  l->setFontSize(kSize);
  l->setAutoSize(true);
  l->setAutoSizeRange(kSmallest, kSize);
  l->setText("色を塗って楽しもう");
  EXPECT_EQ(l->effectiveFontSize(), kSize);
  EXPECT_LE(l->renderedSize().x, 120);
  EXPECT_LE(l->renderedSize().y, 110);
  // A file's path has no place to break: rather than the smallest size, the largest at which
  // its pieces fit the box.
  rectOf(*n).setSizeDelta({100, 200});
  l->setText("/home/someone/Pictures/Coloring Book/Coloring Book_12-00-00_01-01-24.pdf");
  EXPECT_GT(l->effectiveFontSize(), kSmallest);
  EXPECT_LE(l->renderedSize().x, 100);
  EXPECT_LE(l->renderedSize().y, 200);
}

}  // namespace
}  // namespace cb::test
