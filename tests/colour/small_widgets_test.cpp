/*
 * Checks three small colour widgets by direct calls, with no world step: a picker that drives an
 * animator flag, a scroll position passed to a slider, and numbers turned into text.
 */
#include <gtest/gtest.h>

#include "colour/set_slider_from_scroll_rect.h"
#include "colour/show_color_page_picker.h"
#include "colour/slider_to_text.h"
#include "platform/core/world.h"
#include "platform/ui/animator.h"
#include "platform/ui/slider.h"

namespace cb {
namespace {

TEST(ColourWidgets, PagePickerSliderAndNumberText) {
  World w;
  Node* picker = w.createNode("picker");
  auto* anim = picker->addComponent<Animator>();
  auto* show = w.createNode("show")->addComponent<ShowColorPagePicker>();
  show->colorPagePicker = picker->ref();
  show->ShowPickerPage(true);
  EXPECT_TRUE(anim->getBool("shown"));
  show->ShowPickerPage(false);
  EXPECT_FALSE(anim->getBool("shown"));

  Node* s = w.createNode("slider");
  auto* slider = s->addComponent<Slider>();
  slider->setRange(0, 1);
  slider->setValue(0.25f);
  auto* follow = s->addComponent<SetSliderFromScrollRect>();
  // Only the second coordinate reaches the slider on the same node; the 0.9 is ignored.
  follow->SetValue({0.9f, 0.6f});
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
  follow->SetValue({0.9f, 0});  // not above 0: stays
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);

  struct Case {
    float value;
    const char* text;
  };
  // Whole numbers get no decimal point, and 0.1f, which has no exact binary form, must still read
  // 0.1.
  const Case cases[] = {{5, "5"}, {0.5f, "0.5"}, {12.25f, "12.25"}, {-3, "-3"}, {0.1f, "0.1"}};
  for (const Case& c : cases)
    EXPECT_EQ(SliderToText::DecimalText(c.value), c.text);
}

}  // namespace
}  // namespace cb
