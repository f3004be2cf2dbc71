// Content keys: values combined into 64 bits, for telling whether a frame's item changed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cb {

class Node;

// Combines values into a 64-bit content key.
class KeyHash {
 public:
  KeyHash& add(uint64_t v) {
    // splitmix64 finaliser over the running value: cheap and well mixed.
    uint64_t z = h_ + v + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    h_ = z ^ (z >> 31);
    return *this;
  }
  KeyHash& add(float f);
  KeyHash& add(int v) { return add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  KeyHash& add(bool b) { return add(static_cast<uint64_t>(b ? 1 : 0)); }
  // Raw memory, eight bytes at a time, its length included.
  KeyHash& addBytes(const void* data, size_t size);
  // Where a node is in the world: its own and its parents' local transforms (the same chain
  // gives the same matrix, and hashing it costs no trigonometry).
  KeyHash& addPlacement(const Node& node);
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0x243f6a8885a308d3ull;
};

}  // namespace cb
