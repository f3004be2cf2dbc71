#include "drawing/flood_fill.h"

#include <algorithm>
#include <deque>
#include <string>

#include "platform/render/texture.h"

namespace cb {

namespace {
struct OldLine {
  int startPixel = 0;
  int endPixel = 0;
  std::string comeFrom;
};
}  // namespace

FloodBox FloodFill::flood(std::vector<uint8_t>& work, std::vector<uint8_t>& mask, int w,
                          int start) {
  const int size = static_cast<int>(work.size());
  FloodBox box{start % w, start % w, start / w, start / w};
  int& minX = box.minX;
  int& maxX = box.maxX;
  int& minY = box.minY;
  int& maxY = box.maxY;
  auto marked = [&](int i) { return i < 0 || i >= size || work[static_cast<size_t>(i)] != 0; };
  auto setMask = [&](int i) {
    if (i >= 0 && i < size) mask[static_cast<size_t>(i)] = 1;
  };
  std::deque<OldLine> floodStack;
  floodStack.push_back({start, start, "init"});
  while (!floodStack.empty()) {
    OldLine currentLine = std::move(floodStack.front());
    floodStack.pop_front();
    const int runStart = currentLine.startPixel, runEnd = currentLine.endPixel;
    const bool fromDown = currentLine.comeFrom == "down";
    const bool fromUp = currentLine.comeFrom == "up";

    int currentPixel = runStart;
    while (!marked(currentPixel))
      --currentPixel;
    ++currentPixel;
    minX = std::min(minX, currentPixel % w);
    if (currentPixel >= 3) setMask(currentPixel - 1);

    struct Side {
      int offset;
      const char* tag;
      bool closed = true;
      int start = 0;
    };
    Side above{w, "down"}, below{-w, "up"};
    auto visit = [&](Side& side, int px, int& extreme, bool higher) {
      const int n = px + side.offset;
      const bool nm = marked(n);
      if (side.closed && !nm) {
        side.start = n;
        extreme = higher ? std::max(extreme, px / w) : std::min(extreme, px / w);
      }
      if (nm) {
        if (!side.closed) floodStack.push_back({side.start, n, side.tag});
        side.closed = true;
        setMask(n);
      } else {
        side.closed = false;
      }
    };
    while ((currentPixel < runEnd || !marked(currentPixel)) && currentPixel < size) {
      const int px = currentPixel;
      work[static_cast<size_t>(px)] = 1;
      mask[static_cast<size_t>(px)] = 1;
      const bool outsideSpan = px <= runStart || px > runEnd;
      if (fromDown || outsideSpan) visit(above, px, maxY, true);
      if (fromUp || outsideSpan) visit(below, px, minY, false);
      ++currentPixel;
    }
    maxX = std::max(maxX, currentPixel % w);
    if (currentPixel < size - 2) setMask(currentPixel);
    if (!above.closed) floodStack.push_back({above.start, currentPixel + w - 1, "down"});
    if (!below.closed) floodStack.push_back({below.start, currentPixel - w, "up"});
  }
  return box;
}

void FloodFill::clearMask(std::vector<uint8_t>& mask) const {
  std::fill(mask.begin(), mask.end(), 0);
}

void FloodFill::buildMask(const std::vector<uint8_t>& mask, int canvasWidth, int canvasHeight,
                          int left, int bottom, int boxWidth, int boxHeight, int32_t number,
                          std::vector<Color32>& texels, std::vector<int32_t>& objectForPixel) {
  texels.assign(static_cast<size_t>(boxWidth) * static_cast<size_t>(boxHeight),
                Color32{0, 0, 0, 0});
  const int size = static_cast<int>(mask.size());
  for (int i = 0; i < boxHeight; ++i) {
    const int row = bottom + i;
    if (row < 0 || row >= canvasHeight) continue;
    for (int j = 0; j < boxWidth; ++j) {
      const int col = left + j;
      if (col < 0 || col >= canvasWidth) continue;
      const int q = row * canvasWidth + col;
      if (q >= size || !mask[static_cast<size_t>(q)]) continue;
      texels[static_cast<size_t>(j + i * boxWidth)] = Color32{255, 255, 255, 255};
      objectForPixel[static_cast<size_t>(q)] = number;
    }
  }
}

void FloodFill::upload(const std::vector<Color32>& texels, Texture& texture) {
  texture.setPixels32(texels);
}

}  // namespace cb
