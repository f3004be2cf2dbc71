/*
 * Measures a node's active children and sets their anchors, size and position to form a row,
 * column or grid. rebuild() first takes contentSize(), then resizes the group if it fits its
 * content, and only then reads the group's size to align the block of children inside the padding.
 * Rows and columns use the children's own sizes, while a grid gives each child the cell size.
 */
#include "platform/ui/layout_group.h"

#include <cmath>
#include <vector>

namespace cb {

namespace {

// Keeps the order of the node's children. Inactive ones and those without a RectTransform take no
// slot and leave no gap.
std::vector<RectTransform*> laidOutChildren(const Node& n) {
  std::vector<RectTransform*> out;
  for (Node* c : n.children())
    if (c->activeSelf())
      if (auto* rt = c->getComponent<RectTransform>()) out.push_back(rt);
  return out;
}

int columnsThatFit(float width, float cell, float spacing) {
  const float step = cell + spacing;
  if (!(step > 0)) return 1;
  // The last column has no gap after it, so one spacing is added to the width: 320 with cells of
  // 100 and spacing 10 gives 330 / 110 = 3.
  const float n = std::floor((width + spacing) / step);
  // The range is checked before the cast, since converting an out-of-range float to int is
  // undefined; NaN fails both tests and gives 1.
  return n >= 1 && n < 10000 ? static_cast<int>(n) : (n >= 10000 ? 10000 : 1);
}

}  // namespace

Vec2 LayoutGroup::contentSize() const {
  const auto kids = laidOutChildren(node());
  const float n = static_cast<float>(kids.size());
  float w = 0, h = 0;
  if (kind_ == LayoutKind::Grid) {
    const RectTransform& self = rectOf(node());
    int cols = columns_;
    if (cols <= 0) {
      const float avail = self.size().x - padding_.left - padding_.right;
      cols = columnsThatFit(avail, cellSize_.x, spacing_.x);
    }
    const int count = static_cast<int>(kids.size());
    // Fewer children than columns make a narrower block, which is then aligned as a whole. Seven
    // children in 3 columns need (7 + 2) / 3 = 3 rows.
    const int usedCols = std::min(cols, std::max(count, 1));
    const int rows = count == 0 ? 0 : (count + cols - 1) / cols;
    w = static_cast<float>(usedCols) * cellSize_.x +
        static_cast<float>(std::max(usedCols - 1, 0)) * spacing_.x;
    h = static_cast<float>(rows) * cellSize_.y +
        static_cast<float>(std::max(rows - 1, 0)) * spacing_.y;
  } else {
    const bool horiz = kind_ == LayoutKind::Horizontal;
    for (RectTransform* k : kids) {
      const Vec2 s = k->size();
      if (horiz) {
        w += s.x;
        h = std::max(h, s.y);
      } else {
        h += s.y;
        w = std::max(w, s.x);
      }
    }
    // A column also takes its gap from spacing_.x; spacing_.y matters only to grids. The test
    // keeps an empty group from getting a negative gap.
    if (n > 1) (horiz ? w : h) += spacing_.x * (n - 1);
  }
  return {w + padding_.left + padding_.right, h + padding_.top + padding_.bottom};
}

void LayoutGroup::rebuild() {
  RectTransform& self = rectOf(node());
  const auto kids = laidOutChildren(node());
  const Vec2 content = contentSize();
  if (fit_) {
    if (kind_ != LayoutKind::Vertical) self.setSizeWithCurrentAnchors(0, content.x);
    if (kind_ != LayoutKind::Horizontal) self.setSizeWithCurrentAnchors(1, content.y);
  }
  const Vec2 size = self.size();
  const float innerW = size.x - padding_.left - padding_.right;
  const float innerH = size.y - padding_.top - padding_.bottom;
  const float col = static_cast<float>(alignment_ % 3) / 2.0f;  // 0 left, 0.5 centre, 1 right
  const float row = static_cast<float>(alignment_ / 3) / 2.0f;  // 0 top, 0.5 middle, 1 bottom
  const float usedW = content.x - padding_.left - padding_.right;
  const float usedH = content.y - padding_.top - padding_.bottom;
  // Children are placed from the group's top-left corner, in the group's own space.
  auto place = [&](RectTransform* k, float x, float yDown, Vec2 s) {
    // With both anchors on one point the size delta is the full size. Local y points up, so yDown
    // is negated: a 100 × 40 child at (10, 0) with a centred pivot goes to (60, -20).
    k->setAnchors({0, 1}, {0, 1});
    k->setSizeDelta(s);
    const Vec2 p = k->pivot();
    k->setAnchoredPosition({x + p.x * s.x, -(yDown + (1 - p.y) * s.y)});
  };
  // The anchors are the parent's top-left; the parent's rect is relative to its pivot.
  if (kind_ == LayoutKind::Grid) {
    int cols = columns_;
    if (cols <= 0) cols = columnsThatFit(innerW, cellSize_.x, spacing_.x);
    const float x0 = padding_.left + (innerW - usedW) * col;
    const float y0 = padding_.top + (innerH - usedH) * row;
    for (size_t i = 0; i < kids.size(); ++i) {
      const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
      place(kids[i], x0 + static_cast<float>(c) * (cellSize_.x + spacing_.x),
            y0 + static_cast<float>(r) * (cellSize_.y + spacing_.y), cellSize_);
    }
    return;
  }
  const bool horiz = kind_ == LayoutKind::Horizontal;
  float pos =
      horiz ? padding_.left + (innerW - usedW) * col : padding_.top + (innerH - usedH) * row;
  for (RectTransform* k : kids) {
    Vec2 s = k->size();
    // A stretched child fills the inner space across, so the alignment term below becomes zero on
    // that axis.
    if (expandAcross_) (horiz ? s.y : s.x) = horiz ? innerH : innerW;
    if (horiz) {
      const float y = padding_.top + (innerH - s.y) * row;
      place(k, pos, y, s);
      pos += s.x + spacing_.x;
    } else {
      const float x = padding_.left + (innerW - s.x) * col;
      place(k, x, pos, s);
      pos += s.y + spacing_.x;
    }
  }
}

}  // namespace cb
