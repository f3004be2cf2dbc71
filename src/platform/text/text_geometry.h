// Where the characters of a laid-out text stand in the picture Font::render draws: what a
// caret, a tap on the text and an underlined stretch need. Pixels from the picture's top-left,
// x to the right, y down. Indices are bytes of the text as shown (markup taken out).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace cb {

struct TextGeometry {
  struct Char {
    size_t at = 0, bytes = 0;
    int line = 0;
    float left = 0, right = 0;
    bool rtl = false;  // read right to left: its start is its right edge
  };
  struct Line {
    size_t begin = 0, end = 0;  // the bytes it shows
    float top = 0, height = 0;
    float start = 0;  // where a caret stands on it while it is empty
  };
  struct Caret {
    float x = 0, top = 0, height = 0;
    int line = 0;
  };
  struct Span {
    int line = 0;
    float left = 0, right = 0;
  };

  std::vector<Line> lines;
  std::vector<Char> chars;  // in reading order
  Vec2 size;                // of the picture

  // The caret before byte `index`: at the start of the character there, else at the end of
  // the one before it; at the start of the next line where a line wraps.
  Caret caretAt(size_t index) const;
  // The caret index nearest a point.
  size_t indexAt(Vec2 point) const;
  // The stretches the characters of [begin, end) cover, one or more per line.
  std::vector<Span> spans(size_t begin, size_t end) const;
};

}  // namespace cb
