#include "platform/text/text_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cb {

namespace {

// Where a caret next to the character stands: before it or after it, in its direction.
float startOf(const TextGeometry::Char& c) {
  return c.rtl ? c.right : c.left;
}
float endOf(const TextGeometry::Char& c) {
  return c.rtl ? c.left : c.right;
}

}  // namespace

TextGeometry::Caret TextGeometry::caretAt(size_t index) const {
  if (lines.empty()) return {};
  int li = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].begin <= index) li = static_cast<int>(i);
  const Line& line = lines[static_cast<size_t>(li)];
  Caret caret{line.start, line.top, line.height, li};
  const Char* last = nullptr;  // the line's last character in reading order
  for (const Char& c : chars) {
    if (c.line != li) continue;
    if (c.at == index || (index > c.at && index < c.at + c.bytes)) {
      caret.x = startOf(c);
      return caret;
    }
    last = &c;
  }
  for (const Char& c : chars)
    if (c.line == li && c.at + c.bytes == index) {
      caret.x = endOf(c);
      return caret;
    }
  if (last != nullptr && index > last->at) caret.x = endOf(*last);
  return caret;
}

size_t TextGeometry::indexAt(Vec2 point) const {
  if (lines.empty()) return 0;
  size_t li = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].top <= point.y) li = i;
  // Each character offers two stops, its start and its end; the nearest wins.
  size_t best = lines[li].begin;
  float bestDistance = std::numeric_limits<float>::infinity();
  auto consider = [&](float x, size_t index) {
    const float d = std::abs(x - point.x);
    if (d < bestDistance) {
      bestDistance = d;
      best = index;
    }
  };
  for (const Char& c : chars) {
    if (c.line != static_cast<int>(li)) continue;
    consider(startOf(c), c.at);
    consider(endOf(c), c.at + c.bytes);
  }
  return best;
}

std::vector<TextGeometry::Span> TextGeometry::spans(size_t begin, size_t end) const {
  std::vector<Span> covered;
  for (const Char& c : chars)
    if (c.at >= begin && c.at + c.bytes <= end && c.right > c.left)
      covered.push_back({c.line, c.left, c.right});
  std::sort(covered.begin(), covered.end(), [](const Span& a, const Span& b) {
    return a.line != b.line ? a.line < b.line : a.left < b.left;
  });
  // Characters that touch on screen make one stretch.
  std::vector<Span> out;
  for (const Span& s : covered) {
    if (!out.empty() && out.back().line == s.line && s.left <= out.back().right + 0.5f)
      out.back().right = std::max(out.back().right, s.right);
    else
      out.push_back(s);
  }
  return out;
}

}  // namespace cb
