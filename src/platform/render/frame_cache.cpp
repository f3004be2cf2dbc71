/*
 * Compares a frame's keys with the previous frame's to find what has settled, and with the cached
 * keys to find which checkpoints still hold. The caller owns the pixels and must follow each plan
 * in order: discard the checkpoints past `kept`, take the snapshots, then drop the shallowest.
 */
#include "platform/render/frame_cache.h"

#include <algorithm>

namespace cb {

namespace {
size_t commonPrefix(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i] == b[i])
    ++i;
  return i;
}
}  // namespace

FrameCache::Plan FrameCache::plan(const std::vector<Item>& items) {
  std::vector<uint64_t> keys;
  keys.reserve(items.size());
  for (const Item& it : items)
    keys.push_back(it.key);

  // Settled: unchanged since the last frame. What changes every frame is not worth keeping.
  const size_t settled = commonPrefix(keys, lastFrame_);
  // Replaced after the comparison above; the other way round every frame would look settled.
  lastFrame_ = keys;

  Plan p;
  const size_t valid = commonPrefix(keys, cached_);
  while (!checkpoints_.empty() && checkpoints_.back() > valid)
    checkpoints_.pop_back();
  p.kept = checkpoints_.size();
  p.drawFrom = checkpoints_.empty() ? 0 : checkpoints_.back();
  cached_.resize(p.drawFrom);

  // With five settled items in layers 0, 0, 0, 1, 1 and nothing cached, the snapshots are 3 and 5.
  if (settled > p.drawFrom && settled >= 2) {
    // A checkpoint after the clear alone would save nothing.
    for (size_t n = std::max<size_t>(p.drawFrom + 1, 2); n < settled; ++n)
      if (items[n - 1].layer != items[n].layer) p.snapshots.push_back(n);
    p.snapshots.push_back(settled);
    checkpoints_.insert(checkpoints_.end(), p.snapshots.begin(), p.snapshots.end());
    cached_.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(settled));
    if (checkpoints_.size() > kMaxCheckpoints) {
      // The count includes this frame's snapshots: six checkpoints give a drop of two.
      p.dropShallowest = checkpoints_.size() - kMaxCheckpoints;
      checkpoints_.erase(checkpoints_.begin(),
                         checkpoints_.begin() + static_cast<std::ptrdiff_t>(p.dropShallowest));
    }
  }
  return p;
}

void FrameCache::reset() {
  lastFrame_.clear();
  cached_.clear();
  checkpoints_.clear();
}

}  // namespace cb
