// Layout groups: place the active children of a node in a row, a column or a grid, with
// padding and spacing; the group's own size can follow its children (content fitting).
#pragma once

#include "platform/ui/rect_transform.h"

namespace cb {

enum class LayoutKind { Horizontal, Vertical, Grid };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  LayoutGroup() = default;
  explicit LayoutGroup(LayoutKind kind) : kind_(kind) {}
  LayoutGroup(const LayoutGroup&) = default;

  LayoutKind kind() const { return kind_; }
  void setKind(LayoutKind k) { kind_ = k; }
  Padding padding() const { return padding_; }
  void setPadding(Padding p) { padding_ = p; }
  float spacing() const { return spacing_.x; }
  void setSpacing(float s) { spacing_ = {s, s}; }
  void setSpacing(Vec2 s) { spacing_ = s; }  // grid: between columns, between rows
  // Where the children sit when they do not fill the group (a TextAnchor-like 3 × 3 cell:
  // 0 top-left .. 8 bottom-right).
  int childAlignment() const { return alignment_; }
  void setChildAlignment(int cell) { alignment_ = std::clamp(cell, 0, 8); }
  // Grid: cell size and fixed column count (0: as many as fit).
  Vec2 cellSize() const { return cellSize_; }
  void setCellSize(Vec2 s) { cellSize_ = s; }
  int columns() const { return columns_; }
  void setColumns(int n) { columns_ = std::max(0, n); }
  // Children take the group's size across the row (height of a row, width of a column).
  bool expandChildrenAcross() const { return expandAcross_; }
  void setExpandChildrenAcross(bool on) { expandAcross_ = on; }
  // The group's width (horizontal, grid) or height (vertical, grid) follows the content.
  bool fitContent() const { return fit_; }
  void setFitContent(bool on) { fit_ = on; }

  // Places the children now (the canvas does this every frame before drawing).
  void rebuild();
  // Size of the content: children, spacing and padding.
  Vec2 contentSize() const;

 private:
  LayoutKind kind_ = LayoutKind::Horizontal;
  Padding padding_;
  Vec2 spacing_{0, 0};
  int alignment_ = 0;
  Vec2 cellSize_{100, 100};
  int columns_ = 0;
  bool expandAcross_ = false;
  bool fit_ = false;
};

}  // namespace cb
