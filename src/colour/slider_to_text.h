// Shows a slider's number in a label.
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

class Label;

class SliderToText : public Component {
 public:
  SliderToText() = default;
  SliderToText(const SliderToText&) = default;

  Ref<Label> textComponent;

  void SetText(float text);
  // The default decimal text of a number: "5", "0.5", "12.25".
  static std::string DecimalText(float value);
};

}  // namespace cb
