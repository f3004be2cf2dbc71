#include "colour/slider_to_text.h"

#include <cstdio>
#include <string>

#include <cstdlib>

#include "platform/ui/label.h"

namespace cb {

std::string SliderToText::DecimalText(float value) {
  // The shortest text that reads back as the same float.
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
}

void SliderToText::SetText(float text) {
  if (Label* l = textComponent.get()) l->setText(DecimalText(text));
}

}  // namespace cb
