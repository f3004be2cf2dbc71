/*
 * Checks a colour picker made of a saturation and value square and a hue strip, and the RGB to HSV
 * conversion in both directions. One picker is set from code and then driven by pointer presses,
 * and the results are read back from the picker, its preview image and its change callback.
 */
#include "platform/ui/color_picker.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using ColorPickerTest = UiWorld;

void expectColor(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 0.02f);
  EXPECT_NEAR(got.g, want.g, 0.02f);
  EXPECT_NEAR(got.b, want.b, 0.02f);
}

TEST(Hsv, RoundTripsColours) {
  for (Color c : {Color{1, 0, 0}, Color{0, 1, 0}, Color{0, 0, 1}, Color{0.2f, 0.6f, 0.4f},
                  Color{1, 1, 1}, Color{0, 0, 0}, Color{0.9f, 0.1f, 0.5f}})
    expectColor(hsvToRgb(rgbToHsv(c)), c);
  // Hue runs from 0 to 1, not in degrees: blue at 240 of 360 is 2/3.
  EXPECT_NEAR(rgbToHsv({0, 0, 1}).h, 2.0f / 3, 1e-5);
}

TEST_F(ColorPickerTest, ShowsAColourAndDraggingPaintsThePreview) {
  Node* n = box("picker", {0, 0, 560, 500});
  auto* picker = n->addComponent<ColorPicker>();
  Node* p = box("preview", {700, 0, 100, 100});
  auto* preview = p->getComponent<Image>();
  picker->setPreviewImage(preview);
  picker->setColor({0.2f, 0.6f, 0.4f});
  expectColor(picker->color(), {0.2f, 0.6f, 0.4f});
  // A grey keeps the hue shown so far.
  const float hue = picker->hsv().h;
  picker->setColor({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(picker->hsv().h, hue);

  picker->setColor({1, 0, 0});
  const Rect sq = picker->squareRect();
  // The list counts pointer changes only: one press and two moves make three entries, and the
  // release adds none.
  std::vector<Color> seen;
  picker->onColorChanged.add([&](Color c) { seen.push_back(c); });
  down({sq.xMax() - 1, sq.yMax() - 1});  // full saturation and value: pure red
  expectColor(preview->color(), {1, 0, 0});
  move({sq.x + 1, sq.yMax() - 1});  // no saturation: white
  expectColor(preview->color(), {1, 1, 1});
  move({sq.x + 1, -200});  // off the square: held at its edge, black
  expectColor(preview->color(), {0, 0, 0});
  EXPECT_TRUE(picker->dragging());
  up();
  EXPECT_FALSE(picker->dragging());
  EXPECT_EQ(seen.size(), 3u);
  // The strip changes the hue.
  picker->setColor({1, 0, 0});
  const Rect st = picker->stripRect();
  // Hue grows upwards from the strip's bottom edge, so a third of the height is green and two
  // thirds is blue.
  tap({st.center().x, st.y + st.height / 3});
  expectColor(picker->color(), {0, 1, 0});
  expectColor(*picker->colorAt({st.center().x, st.y + st.height * 2 / 3}), {0, 0, 1});
  EXPECT_FALSE(picker->colorAt({2000, 2000}).has_value());
}

}  // namespace
}  // namespace cb::test
