#include "app/touch_marks.h"

#include <cmath>

#include "platform/world.h"

namespace cb {

void TouchMarks::awake() {
  const int side = 2 * kRadius + 1;
  auto tex = Texture::create(side, side);
  tex->setFilterMode(FilterMode::Point);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int dx = x - kRadius, dy = y - kRadius;
      // The corners stay clear, the middle row and column reach the edge.
      const bool inside = dx * dx + dy * dy <= kRadius * kRadius;
      tex->setPixel32(x, y, inside ? kColor : Color32{0, 0, 0, 0});
    }
  dot_ = Sprite::create(tex, Vec2{0, 0}, 1, "touch-mark");
}

void TouchMarks::update() {
  const Input& in = world().input();
  if (in.keyDown("z", /*ctrl=*/true)) removeLastMark();
  if (in.mouseButtonDown()) addMark(in.mousePosition().xy());
}

void TouchMarks::addMark(Vec2 screen) {
  // Screen pixel = world unit under the canvas camera; the centre texel sits on the pixel.
  Node* n = world().createNode("TouchMark", &node());
  n->setPosition({std::floor(screen.x) - kRadius, std::floor(screen.y) - kRadius, 0});
  auto* r = n->addComponent<SpriteRenderer>();
  r->setSprite(dot_);
  marks_.push_back(n->ref());
}

void TouchMarks::removeLastMark() {
  while (!marks_.empty()) {
    Node* n = marks_.back().get();
    marks_.pop_back();
    if (n != nullptr) {
      world().destroy(n);
      return;
    }
  }
}

}  // namespace cb
