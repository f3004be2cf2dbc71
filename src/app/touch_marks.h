// A stand-in for the drawing tools until they exist: a tap or click leaves a small dark dot
// under the pointer and Ctrl+Z takes the last one away, so a session can see the app react.
#pragma once

#include <vector>

#include "platform/node.h"
#include "platform/render.h"

namespace cb {

class TouchMarks : public Component {
 public:
  static constexpr int kRadius = 6;  // the dot covers the pointer's pixel ± kRadius
  static constexpr Color32 kColor{40, 40, 48, 255};

  void awake() override;
  void update() override;

  size_t markCount() const { return marks_.size(); }

 private:
  void addMark(Vec2 screen);
  void removeLastMark();

  SpritePtr dot_;
  std::vector<Ref<Node>> marks_;
};

}  // namespace cb
