#include "platform/render/key_hash.h"

#include <bit>
#include <cstring>

#include "platform/core/node.h"

namespace cb {

KeyHash& KeyHash::add(float f) {
  // -0 and 0 draw alike; everything else by its bits.
  if (f == 0) f = 0;
  return add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f)));
}

KeyHash& KeyHash::addBytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  add(static_cast<uint64_t>(size));
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, p + i, 8);
    add(word);
  }
  if (i < size) {
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    add(tail);
  }
  return *this;
}

KeyHash& KeyHash::addPlacement(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->parent()) {
    const Vec3 p = n->localPosition(), s = n->localScale();
    add(p.x).add(p.y).add(s.x).add(s.y).add(n->localRotation());
  }
  return *this;
}

}  // namespace cb
