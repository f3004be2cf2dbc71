/*
 * Holds pixels on the CPU in one of four byte layouts, and reads, writes, resizes and converts
 * them. Copies share one buffer through a shared pointer, so setPixel32(), setPixels32() and
 * fill() first call unshare(), then write, then raise the version that tells the renderer to renew
 * its GPU copy. reinitialize() and scale() put a fresh buffer in place instead, which leaves
 * earlier copies with the old pixels. Colours pass through read() and write(), which know the byte
 * order of each format and work on byte offsets.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace cb {
namespace {
// Starts at 1 and only counts up, so an id is not handed out again after its texture is gone.
// Atomic, because textures may be created and copied on several threads.
std::atomic<uint64_t> gNextId{1};
std::atomic<Texture::ReleaseHook> gReleaseHook{nullptr};

// Maps an index outside 0..n-1 to a pixel that exists; n must be at least 1. With n = 8, Repeat
// turns 9 into 1 and -1 into 7, while Clamp turns them into 7 and 0.
int wrapIndex(int i, int n, WrapMode mode) {
  if (mode == WrapMode::Repeat) {
    const int m = i % n;
    // The remainder of a negative number is negative or zero in C++, so it is moved up by one
    // period.
    return m < 0 ? m + n : m;
  }
  return std::clamp(i, 0, n - 1);
}
}  // namespace

int bytesPerPixel(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
      return 4;
    case TextureFormat::RGB24:
      return 3;
    case TextureFormat::Alpha8:
      return 1;
  }
  // Reached only by a value that is none of the enumerators.
  return 4;
}

// Sizes below 1 become 1, so later code can divide by a side or clamp to side - 1. The buffer
// starts as zero bytes. Its size is computed in size_t to keep large sides from overflowing int,
// and from width_, height_ and format_, which are declared, and so initialised, before data_.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      data_(std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width_) *
                                                   static_cast<size_t>(height_) *
                                                   static_cast<size_t>(bytesPerPixel(format_)))),
      id_(gNextId++) {}

// Copies the pointer to the pixels, not the pixels. The version starts again at 1, which is
// unambiguous because the id is new.
Texture::Texture(const Texture& o)
    : width_(o.width_),
      height_(o.height_),
      format_(o.format_),
      filter_(o.filter_),
      wrap_(o.wrap_),
      data_(o.data_),
      name_(o.name_),
      id_(gNextId++) {}

Texture::Texture(Texture&& o) noexcept
    : width_(o.width_),
      height_(o.height_),
      format_(o.format_),
      filter_(o.filter_),
      wrap_(o.wrap_),
      data_(std::move(o.data_)),
      name_(std::move(o.name_)),
      id_(gNextId++) {
  // What is left is a 1 × 1 texture, as every texture has pixels.
  o.width_ = o.height_ = 1;
  o.data_ = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(bytesPerPixel(o.format_)));
  // The source keeps its id, so its version has to move on for a GPU copy made under that id to be
  // renewed.
  o.touch();
}

// Must run before write() touches a buffer that a copy may hold. It leaves the version alone; the
// caller calls touch().
void Texture::unshare() {
  if (data_.use_count() == 1) {
    // The last copy may have just let go on another thread: its reads come before our writes.
    std::atomic_thread_fence(std::memory_order_acquire);
    return;
  }
  // This drops our hold on the old buffer. If two textures shared it, the other is now its sole
  // owner and can later write in place.
  data_ = std::make_shared<std::vector<uint8_t>>(*data_);
}

// Runs for temporaries too, such as the one inside scale(), so the hook also gets ids that were
// never drawn. It is called on whichever thread lets go of the texture.
Texture::~Texture() {
  if (auto hook = gReleaseHook.load()) hook(id_);
}

std::shared_ptr<Texture> Texture::create(int width, int height, TextureFormat format) {
  return std::make_shared<Texture>(width, height, format);
}

void Texture::setReleaseHook(ReleaseHook hook) {
  gReleaseHook.store(hook);
}

// The offset is in bytes and must match the current format. Channels the format lacks are filled
// in: opaque alpha for RGB24, white for Alpha8.
Color32 Texture::read(size_t off) const {
  const uint8_t* p = data_->data() + off;
  switch (format_) {
    case TextureFormat::RGBA32:
      return {p[0], p[1], p[2], p[3]};
    case TextureFormat::ARGB32:
      return {p[1], p[2], p[3], p[0]};
    case TextureFormat::RGB24:
      return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8:
      return {255, 255, 255, p[0]};
  }
  return {};
}

// Channels the format lacks are dropped: (10, 20, 30, 40) written to RGB24 reads back as (10, 20,
// 30, 255), and to Alpha8 as (255, 255, 255, 40).
void Texture::write(size_t off, Color32 c) {
  uint8_t* p = data_->data() + off;
  switch (format_) {
    case TextureFormat::RGBA32:
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      break;
    case TextureFormat::ARGB32:
      p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b;
      break;
    case TextureFormat::RGB24:
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      break;
    case TextureFormat::Alpha8:
      p[0] = c.a;
      break;
  }
}

Color32 Texture::getPixel32(int x, int y) const {
  return read(offset(wrapIndex(x, width_, wrap_), wrapIndex(y, height_, wrap_)));
}

void Texture::setPixel32(int x, int y, Color32 c) {
  // Checked before unshare(), so an ignored write neither copies the buffer nor changes the
  // version.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  unshare();
  write(offset(x, y), c);
  touch();
}

Color Texture::getPixelBilinear(float u, float v) const {
  // Pixel centres lie at half positions, hence the shift by 0.5. With width 4, u = 0.5 gives 1.5:
  // an equal mix of columns 1 and 2.
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  // floor, not a plain cast, because fx can be negative: u = 0 gives -0.5, so x0 = -1 and tx =
  // 0.5. The wrap mode then decides which pixel stands in for column -1.
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const Color c00 = getPixel(x0, y0), c10 = getPixel(x0 + 1, y0);
  const Color c01 = getPixel(x0, y0 + 1), c11 = getPixel(x0 + 1, y0 + 1);
  auto lerp = [](const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
  };
  return lerp(lerp(c00, c10, tx), lerp(c01, c11, tx), ty);
}

std::vector<Color32> Texture::getPixels32() const {
  return getPixels32(0, 0, width_, height_);
}

bool Texture::setPixels32(const std::vector<Color32>& pixels) {
  return setPixels32(0, 0, width_, height_, pixels);
}

// The area may reach past the edges, where the wrap mode supplies the pixels; setPixels32()
// refuses such an area.
std::vector<Color32> Texture::getPixels32(int x, int y, int w, int h) const {
  std::vector<Color32> out;
  if (w <= 0 || h <= 0) return out;
  out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      out.push_back(getPixel32(x + i, y + j));
  return out;
}

bool Texture::setPixels32(int x, int y, int w, int h, const std::vector<Color32>& pixels) {
  // Everything is checked before the first write, so a refused call leaves pixels and version as
  // they were.
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) ||
      x < 0 || y < 0 || x + w > width_ || y + h > height_)
    return false;
  unshare();
  size_t k = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      write(offset(x + i, y + j), pixels[k++]);
  touch();
  return true;
}

void Texture::fill(Color32 c) {
  unshare();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      write(offset(x, y), c);
  touch();
}

void Texture::reinitialize(int width, int height) {
  reinitialize(width, height, format_);
}

void Texture::reinitialize(int width, int height, TextureFormat format) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  format_ = format;
  // A new buffer needs no unshare(): copies keep the old one. Id, name, filter and wrap mode stay.
  data_ = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width_) *
                                                 static_cast<size_t>(height_) *
                                                 static_cast<size_t>(bytesPerPixel(format_)));
  touch();
}

void Texture::scale(int width, int height, FilterMode filter) {
  Texture out = scaled(width, height, filter);
  width_ = out.width_;
  height_ = out.height_;
  // The old buffer leaves with the temporary, while this texture keeps its id. The format needs no
  // copying, as scaled() keeps it.
  data_.swap(out.data_);
  touch();
}

// Each target column and row samples the same two source columns and rows with the same
// weight, so those are worked out once. The arithmetic per pixel is getPixelBilinear's, step
// for step, so the pixels equal what sampling each one by itself gives.
Texture Texture::scaled(int width, int height, FilterMode filter) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Texture out(width, height, format_);
  out.filter_ = filter_;
  out.wrap_ = wrap_;
  out.name_ = name_;
  struct Tap {
    int a, b;  // the source pixels below and above the sample, clamped
    float t;   // the weight of b
  };
  // Works out one axis. Going from 4 pixels to 2, target 0 lands at 0.5 and mixes sources 0 and 1
  // equally; target 1 mixes 2 and 3. Going from 8 to 2, target 0 mixes just 1 and 2, so stronger
  // shrinking passes over pixels.
  auto taps = [](int n, int srcN, FilterMode f) {
    std::vector<Tap> found(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
      if (f == FilterMode::Bilinear) {
        const float fu = u * static_cast<float>(srcN) - 0.5f;
        const int i0 = static_cast<int>(std::floor(fu));
        const float t = fu - static_cast<float>(i0);
        found[static_cast<size_t>(i)] = {std::clamp(i0, 0, srcN - 1),
                                         std::clamp(i0 + 1, 0, srcN - 1), t};
      } else {
        // From 4 pixels to 2 this picks sources 1 and 3. The clamp catches a product that rounds
        // up to srcN.
        const int p = std::clamp(static_cast<int>(u * static_cast<float>(srcN)), 0, srcN - 1);
        found[static_cast<size_t>(i)] = {p, p, 0};
      }
    }
    return found;
  };
  const std::vector<Tap> xs = taps(width, width_, filter), ys = taps(height, height_, filter);
  if (filter != FilterMode::Bilinear) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        out.write(out.offset(x, y),
                  read(offset(xs[static_cast<size_t>(x)].a, ys[static_cast<size_t>(y)].a)));
    return out;
  }
  // One entry for each byte value, which saves a division per channel and pixel.
  float unit[256];
  for (int i = 0; i < 256; ++i)
    unit[i] = static_cast<float>(i) / 255.0f;
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  for (int y = 0; y < height; ++y) {
    const Tap ty = ys[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const Tap tx = xs[static_cast<size_t>(x)];
      const Color32 c00 = read(offset(tx.a, ty.a)), c10 = read(offset(tx.b, ty.a));
      const Color32 c01 = read(offset(tx.a, ty.b)), c11 = read(offset(tx.b, ty.b));
      auto mix = [&](uint8_t p00, uint8_t p10, uint8_t p01, uint8_t p11) {
        return Color32::channel(
            lerp(lerp(unit[p00], unit[p10], tx.t), lerp(unit[p01], unit[p11], tx.t), ty.t));
      };
      out.write(out.offset(x, y),
                {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g),
                 mix(c00.b, c10.b, c01.b, c11.b), mix(c00.a, c10.a, c01.a, c11.a)});
    }
  }
  return out;
}

Texture Texture::converted(TextureFormat format) const {
  Texture out(width_, height_, format);
  out.filter_ = filter_;
  out.wrap_ = wrap_;
  out.name_ = name_;
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const uint8_t* s = data_->data();
  uint8_t* d = out.data_->data();
  // A plain byte shuffle for this pair of formats, with the same result as the general path below.
  if (format_ == TextureFormat::RGBA32 && format == TextureFormat::ARGB32) {
    for (size_t i = 0; i < n; ++i, s += 4, d += 4)
      d[0] = s[3], d[1] = s[0], d[2] = s[1], d[3] = s[2];
    return out;
  }
  const size_t from = static_cast<size_t>(bytesPerPixel(format_));
  const size_t to = static_cast<size_t>(bytesPerPixel(format));
  // Source and target step by their own pixel sizes. The target is new and shared with nobody, so
  // it needs no unshare().
  for (size_t i = 0; i < n; ++i)
    out.write(i * to, read(i * from));
  return out;
}

}  // namespace cb
