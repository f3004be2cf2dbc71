#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

class LabelCaretTest : public UiWorld {
 protected:
  // A 400 × 300 label; its own units run from its bottom-left corner.
  Label* label(const char* text, TextAnchor anchor = TextAnchor::MiddleLeft, bool wrap = false) {
    Node* n = box("label", {100, 100, 400, 300});
    n->getComponent<Image>()->setEnabled(false);
    auto* l = n->addComponent<Label>();
    l->setFont("DejaVu Sans");
    l->setFontSize(40);
    l->setWordWrap(wrap);
    l->setAlignment(anchor);
    l->setText(text);
    return l;
  }
  static Vec2 middle(const Rect& r) { return r.center(); }
};

// Wherever the caret is drawn, a tap there answers its index: through wrapping, every
// alignment and right-to-left runs.
TEST_F(LabelCaretTest, ATapWhereTheCaretStandsAnswersItsIndex) {
  struct Case {
    const char* text;
    TextAnchor anchor;
    bool wrap;
  };
  const Case cases[] = {
      {"Hello world, colours", TextAnchor::UpperLeft, true},
      {"Hello world, colours", TextAnchor::MiddleCenter, true},
      {"Hello world, colours", TextAnchor::LowerRight, true},
      {"a\n\nb", TextAnchor::MiddleLeft, false},
      {"שלום עולם", TextAnchor::MiddleRight, false},
      {"中文 Ab", TextAnchor::MiddleCenter, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Label* l = label(c.text, c.anchor, c.wrap);
    const std::string shown = l->parsedText();
    for (size_t i = 0; i <= shown.size(); ++i) {
      if (i < shown.size() && (static_cast<unsigned char>(shown[i]) & 0xC0) == 0x80) continue;
      l->setCaret(i);
      const auto r = l->caretRect();
      ASSERT_TRUE(r);
      EXPECT_GT(r->height, 30);
      const size_t back = l->caretIndexAt(middle(*r));
      // Either side of a line break or a dropped wrapping space is the same place.
      const bool sameSpot =
          back == i || (i > 0 && back == i - 1 && (shown[i - 1] == ' ' || shown[i - 1] == '\n'));
      EXPECT_TRUE(sameSpot) << "index " << i << " came back as " << back;
    }
    world.destroy(&l->node());
  }
}

TEST_F(LabelCaretTest, TheCaretFollowsLinesAlignmentAndDirection) {
  Label* l = label("Hello world", TextAnchor::UpperLeft, true);
  rectOf(l->node()).setSizeDelta({200, 300});  // two lines
  l->setCaret(0);
  const Rect start = *l->caretRect();
  EXPECT_NEAR(start.center().x, 0, 1);
  EXPECT_NEAR(start.yMax(), 300, 3);  // the top line of an upper-left label
  l->setCaret(5);
  const Rect afterHello = *l->caretRect();
  EXPECT_EQ(afterHello.y, start.y);
  EXPECT_GT(afterHello.x, start.x + 50);
  l->setCaret(6);  // after the wrapping space: the start of the next line
  const Rect next = *l->caretRect();
  EXPECT_LT(next.y, start.y - 30);
  EXPECT_NEAR(next.x, start.x, 1);
  // Drawn at half the pixels, the caret keeps its place in the label's own units.
  canvas->setScaleFactor(0.5f);
  l->setCaret(5);
  EXPECT_NEAR(l->caretRect()->x, afterHello.x, afterHello.x * 0.06f);
  EXPECT_NEAR(l->caretRect()->height, afterHello.height, afterHello.height * 0.06f);
  EXPECT_EQ(l->caretIndexAt(l->caretRect()->center()), 5u);
  canvas->setScaleFactor(1);

  // Right to left: the first letter stands at the right, the end of the word at its left.
  Label* he = label("שלום", TextAnchor::MiddleRight);
  he->setCaret(0);
  EXPECT_NEAR(he->caretRect()->center().x, 400, 1);
  he->setCaret(he->text().size());
  const float end = he->caretRect()->x;
  EXPECT_LT(end, 400 - 50);
  EXPECT_EQ(he->caretIndexAt({end + 1, 150}), he->text().size());

  // An empty text still shows the caret, where its alignment starts a line.
  Label* empty = label("", TextAnchor::MiddleCenter);
  EXPECT_FALSE(empty->caretRect());
  empty->setCaret(0);
  ASSERT_TRUE(empty->caretRect());
  EXPECT_NEAR(empty->caretRect()->center().x, 200, 1);
  EXPECT_NEAR(empty->caretRect()->center().y, 150, 1);
  EXPECT_EQ(empty->caretIndexAt({0, 0}), 0u);
  // Without an installed font there is nothing to place it with.
  empty->setFont("No Such Font Family");
  EXPECT_FALSE(empty->caretRect());
  EXPECT_EQ(empty->caretIndexAt({10, 10}), 0u);
}

// The caret and the underline are drawn over the cached picture: moving them draws them
// elsewhere but makes no new picture.
TEST_F(LabelCaretTest, CaretAndUnderlineMoveWithoutARedraw) {
  Label* l = label("にほんご text");
  l->setColor({0, 0, 1, 1});
  auto bars = [&] {
    DrawList out;
    canvas->draw(out);
    std::vector<Vertex> v;
    for (const auto& b : out.batches())
      if (b.texture == nullptr) v.insert(v.end(), b.vertices.begin(), b.vertices.end());
    return v;
  };
  EXPECT_TRUE(bars().empty());
  l->setCaret(3);
  const auto first = bars();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].color.b, 255);  // the text's colour
  l->setCaret(6);
  EXPECT_NE(bars()[0].position.x, first[0].position.x);
  l->setUnderlined(std::pair<size_t, size_t>{0, 12});
  const auto under = l->underlineRects();
  ASSERT_EQ(under.size(), 1u);
  EXPECT_NEAR(under[0].x, 0, 3);
  EXPECT_GT(under[0].width, 100);
  EXPECT_LT(under[0].width, l->renderedSize().x - 50);  // the four kana, not the word after
  EXPECT_GT(bars().size(), first.size());
  EXPECT_EQ(l->redrawCount(), 1);
  l->setCaret(std::nullopt);
  l->setUnderlined(std::nullopt);
  EXPECT_TRUE(bars().empty());
  EXPECT_EQ(l->redrawCount(), 1);
}

}  // namespace
}  // namespace cb::test
