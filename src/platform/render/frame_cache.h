// Which part of a camera's frame is kept as pixels between frames.
//
// A frame is a list of items: the camera's clear, then its renderers back to front, each with a
// content key (equal keys draw equal pixels). The items that did not change since the last
// frame, from the start of the list, are drawn once and kept as checkpoints: copies of the
// target after that many items. A frame then starts from the deepest checkpoint that is still a
// prefix of its list and draws only the items after it. Checkpoints are also kept at each
// sorting-layer boundary inside the kept run, because new content mostly arrives at the end of
// a layer (a stroke under the page's line art): the frame after it then starts from the end of
// that layer instead of from the clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cb {

class FrameCache {
 public:
  struct Item {
    uint64_t key = 0;
    int layer = 0;  // sorting layer: checkpoints go at the boundaries
  };

  struct Plan {
    // Checkpoints still valid, shallowest first; the deepest one is copied onto the target, and
    // the ones after it are gone.
    size_t kept = 0;
    // Items already on the target after that copy; 0: clear and draw from the first item.
    size_t drawFrom = 0;
    // New checkpoints, ascending: after drawing this many items, keep the target's pixels.
    std::vector<size_t> snapshots;
    // Then this many of the shallowest checkpoints go: each is a screenful of memory.
    size_t dropShallowest = 0;
  };
  // The most checkpoints kept: the deepest ones, which the next stroke or an undo of the last
  // one start from.
  static constexpr size_t kMaxCheckpoints = 4;

  // Plans one frame over the cacheable run of its items (the run ends at the first item that
  // has no key), and records the checkpoints it makes as done.
  Plan plan(const std::vector<Item>& items);
  // Forgets everything (the pixels of the checkpoints are gone).
  void reset();

  // Item counts of the checkpoints, shallowest first.
  const std::vector<size_t>& checkpoints() const { return checkpoints_; }

 private:
  std::vector<uint64_t> lastFrame_;  // the keys of the last frame planned
  std::vector<uint64_t> cached_;     // the keys up to the deepest checkpoint
  std::vector<size_t> checkpoints_;
};

}  // namespace cb
