#include "page/line_art_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cb {
namespace {

int luma(Color32 c) {
  return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

int saturation(Color32 c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Shares of the picture's pixels, 0..1.
constexpr double kMaxMidTones = 0.12;    // anti-aliased edges of lines stay below this
constexpr double kMaxColoured = 0.05;    // a few coloured specks, as a scan's dirt
constexpr double kMinBackground = 0.5;   // line art is mostly paper
constexpr int kColoured = 60;            // max − min of a pixel's channels
constexpr double kMaxToneSpread = 40.0;  // grey levels: the visible pixels are one tone

using Plane = std::vector<float>;

// Visits the 8-connected pixels reachable from `start` (already taken by the caller): `take`
// answers whether a neighbour joins, and marks it so that it is taken once.
template <class Take>
void walkConnected(size_t start, int w, int h, std::vector<size_t>& stack, Take take) {
  stack.push_back(start);
  while (!stack.empty()) {
    const size_t j = stack.back();
    stack.pop_back();
    const int x = static_cast<int>(j % static_cast<size_t>(w)),
              y = static_cast<int>(j / static_cast<size_t>(w));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const size_t k = static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx);
        if (take(k)) stack.push_back(k);
      }
  }
}

// A separable Gaussian blur, the edges repeated outwards. Rows are padded once and the
// columns summed row by row, so the inner loops run straight through memory.
Plane blur(const Plane& in, int w, int h, float sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
  std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
  float sum = 0;
  for (size_t k = 0; k < kernel.size(); ++k) {
    const int i = static_cast<int>(k) - radius;
    const float v = std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma));
    kernel[k] = v;
    sum += v;
  }
  for (float& v : kernel)
    v /= sum;
  const size_t width = static_cast<size_t>(w), taps = kernel.size();
  Plane tmp(in.size()), out(in.size(), 0);
  std::vector<float> padded(width + 2 * static_cast<size_t>(radius));
  for (int y = 0; y < h; ++y) {
    const float* row = &in[static_cast<size_t>(y) * width];
    for (int i = 0; i < radius; ++i) {
      padded[static_cast<size_t>(i)] = row[0];
      padded[width + static_cast<size_t>(radius + i)] = row[width - 1];
    }
    std::copy(row, row + width, padded.begin() + radius);
    float* dst = &tmp[static_cast<size_t>(y) * width];
    for (size_t x = 0; x < width; ++x) {
      float acc = 0;
      for (size_t k = 0; k < taps; ++k)
        acc += kernel[k] * padded[x + k];
      dst[x] = acc;
    }
  }
  for (int y = 0; y < h; ++y) {
    float* dst = &out[static_cast<size_t>(y) * width];
    for (size_t k = 0; k < taps; ++k) {
      const int sy = std::clamp(y + static_cast<int>(k) - radius, 0, h - 1);
      const float* src = &tmp[static_cast<size_t>(sy) * width];
      const float f = kernel[k];
      for (size_t x = 0; x < width; ++x)
        dst[x] += f * src[x];
    }
  }
  return out;
}

// One colour channel of the picture's first n pixels over white paper.
Plane overWhite(const std::vector<Color32>& px, size_t n, int channel) {
  Plane plane(n);
  for (size_t i = 0; i < n; ++i) {
    const Color32 c = px[i];
    const float v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
    const float a = c.a / 255.0f;
    plane[i] = a * v + (1 - a) * 255.0f;
  }
  return plane;
}

// Sobel gradients of a channel, in levels a pixel: where it is stronger than the channels
// before, its magnitude and its direction are kept. The directions are 0: across x, 1: the
// rising diagonal, 2: across y, 3: the falling one (the gradient's angle against tan 22.5°).
void keepStrongerGradient(const Plane& smooth, int w, int h, Plane& magnitude,
                          std::vector<uint8_t>& direction) {
  const auto at = [w](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
  };
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const auto p = [&](int dx, int dy) { return smooth[at(x + dx, y + dy)]; };
      const float gx = (p(1, -1) + 2 * p(1, 0) + p(1, 1) - p(-1, -1) - 2 * p(-1, 0) - p(-1, 1)) / 8;
      const float gy = (p(-1, 1) + 2 * p(0, 1) + p(1, 1) - p(-1, -1) - 2 * p(0, -1) - p(1, -1)) / 8;
      const float m2 = gx * gx + gy * gy;
      float& best = magnitude[at(x, y)];
      if (m2 <= best * best) continue;
      best = std::sqrt(m2);
      constexpr float kTan22 = 0.41421356f;
      const float ax = std::abs(gx), ay = std::abs(gy);
      direction[at(x, y)] = static_cast<uint8_t>(ay <= kTan22 * ax   ? 0
                                                 : ax <= kTan22 * ay ? 2
                                                 : gx * gy > 0       ? 1
                                                                     : 3);
    }
}

// Thin ridges: a pixel stays where it is the largest across its edge. Answers the ridges'
// magnitudes per pixel (0 elsewhere) and adds each ridge pixel's to `strengths`.
Plane ridges(const Plane& magnitude, const std::vector<uint8_t>& direction, int w, int h,
             std::vector<float>& strengths) {
  const auto at = [w](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
  };
  constexpr int kAcross[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
  Plane ridge(magnitude.size(), 0);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const float m = magnitude[at(x, y)];
      if (m < 0.5f) continue;
      const int* d = kAcross[direction[at(x, y)]];
      if (m >= magnitude[at(x + d[0], y + d[1])] && m >= magnitude[at(x - d[0], y - d[1])]) {
        ridge[at(x, y)] = m;
        strengths.push_back(m);
      }
    }
  return ridge;
}

// The strongest ridges start lines, weaker ones carry them on: more detail, more of them. Marks
// the lines in `edge`.
void followRidges(const Plane& ridge, std::vector<float>& strengths, float detail, int w, int h,
                  std::vector<size_t>& stack, std::vector<uint8_t>& edge) {
  const float keep = lerp(0.12f, 0.5f, detail);
  auto cut = strengths.begin() +
             static_cast<std::ptrdiff_t>(static_cast<float>(strengths.size() - 1) * (1 - keep));
  std::nth_element(strengths.begin(), cut, strengths.end());
  const float high = std::max(*cut, lerp(10.0f, 5.0f, detail));
  const float low = high * 0.4f;
  for (size_t i = 0; i < edge.size(); ++i) {
    if (ridge[i] < high || edge[i] != 0) continue;
    edge[i] = 1;
    walkConnected(i, w, h, stack, [&](size_t k) {
      if (edge[k] != 0 || ridge[k] < low) return false;
      edge[k] = 1;
      return true;
    });
  }
}

// Specks are not outlines: connected lines of fewer than `minLength` pixels go.
void dropSpecks(std::vector<uint8_t>& edge, size_t minLength, int w, int h,
                std::vector<size_t>& stack) {
  std::vector<uint8_t> seen(edge.size(), 0);
  std::vector<size_t> part;
  for (size_t i = 0; i < edge.size(); ++i) {
    if (edge[i] == 0 || seen[i] != 0) continue;
    part.clear();
    seen[i] = 1;
    part.push_back(i);
    walkConnected(i, w, h, stack, [&](size_t k) {
      if (edge[k] == 0 || seen[k] != 0) return false;
      seen[k] = 1;
      part.push_back(k);
      return true;
    });
    if (part.size() < minLength)
      for (size_t j : part)
        edge[j] = 0;
  }
}

// The outlines of a photo at `detail`, one pixel wide, specks dropped: 1 on an outline.
std::vector<uint8_t> outlines(const std::vector<Color32>& px, int w, int h, float detail) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  const float scale = std::max(1.0f, static_cast<float>(std::max(w, h)) / 800.0f);
  // Each channel over white paper, blurred: a larger picture is blurred and drawn in
  // proportion. The channels' own outlines count, so a yellow shape on a sky of the same
  // brightness still has one.
  const float sigma = lerp(3.0f, 0.9f, detail) * scale;
  std::vector<uint8_t> edge(n, 0);
  Plane magnitude(n, 0);
  std::vector<uint8_t> direction(n, 0);
  for (int channel = 0; channel < 3; ++channel)
    keepStrongerGradient(blur(overWhite(px, n, channel), w, h, sigma), w, h, magnitude, direction);

  std::vector<float> strengths;
  const Plane ridge = ridges(magnitude, direction, w, h, strengths);
  if (strengths.empty()) return edge;
  std::vector<size_t> stack;
  followRidges(ridge, strengths, detail, w, h, stack, edge);
  const size_t minLength = static_cast<size_t>(std::lround(lerp(40.0f, 28.0f, detail) * scale));
  dropSpecks(edge, minLength, w, h, stack);
  return edge;
}

// More detail adds its outlines to all of the default's; less keeps only the default's outlines
// it found a part of. The slider drops or adds whole outlines and never opens one.
void keepDefaultOutlines(std::vector<uint8_t>& edge, const std::vector<uint8_t>& base, int w, int h,
                         bool all) {
  const std::vector<uint8_t> found = edge;
  if (!all) std::fill(edge.begin(), edge.end(), 0);
  std::vector<uint8_t> seen(base.size(), 0);
  std::vector<size_t> part, stack;
  for (size_t i = 0; i < base.size(); ++i) {
    if (base[i] == 0 || seen[i] != 0) continue;
    part.clear();
    seen[i] = 1;
    part.push_back(i);
    walkConnected(i, w, h, stack, [&](size_t k) {
      if (base[k] == 0 || seen[k] != 0) return false;
      seen[k] = 1;
      part.push_back(k);
      return true;
    });
    bool shared = all;
    for (size_t j = 0; j < part.size() && !shared; ++j) {
      const int x = static_cast<int>(part[j] % static_cast<size_t>(w)),
                y = static_cast<int>(part[j] / static_cast<size_t>(w));
      for (int dy = -2; dy <= 2 && !shared; ++dy)
        for (int dx = -2; dx <= 2 && !shared; ++dx) {
          const int nx = x + dx, ny = y + dy;
          shared =
              nx >= 0 && ny >= 0 && nx < w && ny < h &&
              found[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)] !=
                  0;
        }
    }
    if (shared)
      for (size_t j : part)
        edge[j] = 1;
  }
}

// An outline that ends heading for the picture's border within `reach` is carried on to it:
// the blur fades outlines there, and a short end would let a fill run round it. An end heads
// for a side when all its neighbours lie away from that side.
void carryToBorder(std::vector<uint8_t>& edge, int w, int h, int reach) {
  const std::vector<uint8_t> before = edge;
  const auto on = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h &&
           before[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != 0;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!on(x, y)) continue;
      // Per side (left, right, bottom, top): a neighbour toward it, one away from it.
      bool toward[4] = {}, away[4] = {};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || !on(x + dx, y + dy)) continue;
          const int d[4] = {-dx, dx, -dy, dy};
          for (int side = 0; side < 4; ++side) {
            toward[side] = toward[side] || d[side] >= 0;
            away[side] = away[side] || d[side] < 0;
          }
        }
      const int gap[4] = {x, w - 1 - x, y, h - 1 - y};
      for (int side = 0; side < 4; ++side) {
        if (toward[side] || !away[side] || gap[side] == 0 || gap[side] > reach) continue;
        const int sx = side == 0 ? -1 : side == 1 ? 1 : 0, sy = side == 2 ? -1 : side == 3 ? 1 : 0;
        for (int i = 1; i <= gap[side]; ++i)
          edge[static_cast<size_t>(y + sy * i) * static_cast<size_t>(w) +
               static_cast<size_t>(x + sx * i)] = 1;
      }
    }
}

}  // namespace

LineArtConverter::Kind LineArtConverter::Classify(const Texture& picture) {
  const std::vector<Color32> px = picture.getPixels32();
  if (px.empty()) return Kind::Photo;
  const double n = static_cast<double>(px.size());
  size_t translucent = 0;
  for (const Color32& c : px)
    translucent += c.a < 250 ? 1 : 0;
  size_t mid = 0, coloured = 0, background = 0;
  if (static_cast<double>(translucent) > n * 0.01) {
    // Lines in the alpha: mostly clear or solid, the solid part in one tone.
    double sum = 0, sumSq = 0;
    size_t solid = 0;
    for (const Color32& c : px) {
      if (c.a < 16) {
        ++background;
        continue;
      }
      if (c.a < 240) ++mid;
      coloured += saturation(c) > kColoured ? 1 : 0;
      if (c.a >= 240) {
        const double g = luma(c);
        sum += g;
        sumSq += g * g;
        ++solid;
      }
    }
    const double mean = solid > 0 ? sum / static_cast<double>(solid) : 0;
    const double spread =
        solid > 0 ? std::sqrt(std::max(0.0, sumSq / static_cast<double>(solid) - mean * mean)) : 0;
    const bool lineArt = static_cast<double>(background) >= n * kMinBackground &&
                         static_cast<double>(mid) <= n * kMaxMidTones &&
                         static_cast<double>(coloured) <= n * kMaxColoured &&
                         spread <= kMaxToneSpread;
    return lineArt ? Kind::LineArt : Kind::Photo;
  }
  // Dark lines on white; dark lines of a colour count as lines, a light colour as a shade.
  for (const Color32& c : px) {
    const int g = luma(c);
    if (g >= 215)
      ++background;
    else if (g >= 40)
      ++mid;
    coloured += saturation(c) > kColoured && g >= 90 ? 1 : 0;
  }
  const bool lineArt = static_cast<double>(background) >= n * kMinBackground &&
                       static_cast<double>(mid) <= n * kMaxMidTones &&
                       static_cast<double>(coloured) <= n * kMaxColoured;
  return lineArt ? Kind::LineArt : Kind::Photo;
}

TexturePtr LineArtConverter::FromLineArt(const Texture& picture) {
  const std::vector<Color32> px = picture.getPixels32();
  const bool hasAlpha = std::any_of(px.begin(), px.end(), [](Color32 c) { return c.a < 255; });
  auto art = Texture::create(picture.width(), picture.height(), TextureFormat::Alpha8);
  std::vector<uint8_t>& out = art->mutableData();
  for (size_t i = 0; i < px.size() && i < out.size(); ++i)
    out[i] = hasAlpha ? px[i].a : static_cast<uint8_t>(255 - luma(px[i]));
  art->setFilterMode(FilterMode::Point);
  return art;
}

TexturePtr LineArtConverter::FromPhoto(const Texture& picture, float detail) {
  detail = std::clamp(detail, 0.0f, 1.0f);
  const int w = picture.width(), h = picture.height();
  auto art = Texture::create(std::max(w, 1), std::max(h, 1), TextureFormat::Alpha8);
  art->setFilterMode(FilterMode::Point);
  if (w < 3 || h < 3) return art;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  const auto at = [w](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
  };
  const float scale = std::max(1.0f, static_cast<float>(std::max(w, h)) / 800.0f);
  const std::vector<Color32> px = picture.getPixels32();
  std::vector<uint8_t> edge = outlines(px, w, h, detail);
  if (std::abs(detail - kDefaultDetail) > 1e-4f)
    keepDefaultOutlines(edge, outlines(px, w, h, kDefaultDetail), w, h, detail > kDefaultDetail);
  if (std::none_of(edge.begin(), edge.end(), [](uint8_t e) { return e != 0; })) return art;
  carryToBorder(edge, w, h, static_cast<int>(std::lround(40.0f * scale)));

  // Drawn with a round pen: the width closes the small breaks where outlines meet, and then
  // softened by a pixel so the lines look drawn.
  const int radius = std::max(1, static_cast<int>(std::lround(1.4f * scale)));
  std::vector<uint8_t> ink(n, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (edge[at(x, y)] == 0) continue;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (dx * dx + dy * dy > radius * radius + radius || nx < 0 || ny < 0 || nx >= w ||
              ny >= h)
            continue;
          ink[at(nx, ny)] = 255;
        }
    }
  // The border is a line of the page: regions the outlines cut off at it stay apart on the
  // canvas, whose paper goes on round the picture.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::min({x, y, w - 1 - x, h - 1 - y}) <= radius) ink[at(x, y)] = 255;
  std::vector<uint8_t>& out = art->mutableData();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int acc = 0, weight = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int k = (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
          acc += k * ink[at(nx, ny)];
          weight += k;
        }
      // A line pixel stays solid; only its outside is softened.
      const int v = ink[at(x, y)] != 0 ? 255 : acc / weight;
      out[at(x, y)] = static_cast<uint8_t>(v);
    }
  return art;
}

TexturePtr LineArtConverter::Preview(const Texture& page) {
  auto shown = Texture::create(page.width(), page.height(), TextureFormat::RGB24);
  std::vector<uint8_t>& out = shown->mutableData();
  const std::vector<Color32> px = page.getPixels32();
  for (size_t i = 0; i < px.size(); ++i) {
    const auto v = static_cast<uint8_t>(255 - px[i].a);
    out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = v;
  }
  shown->setFilterMode(FilterMode::Bilinear);
  return shown;
}

}  // namespace cb
