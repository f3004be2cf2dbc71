#include "platform/render/key_hash.h"

#include <bit>

#include "platform/core/node.h"

namespace cb {

KeyHash& KeyHash::add(float f) {
  // -0 and 0 draw alike; everything else by its bits.
  if (f == 0) f = 0;
  return add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f)));
}

KeyHash& KeyHash::addPlacement(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->parent()) {
    const Vec3 p = n->localPosition(), s = n->localScale();
    add(p.x).add(p.y).add(s.x).add(s.y).add(n->localRotation());
  }
  return *this;
}

}  // namespace cb
