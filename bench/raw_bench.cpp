// Saving a drawing: the ".raw" path (time on the calling thread, total time, file size) against
// PNG and JPEG encoding of the same pixels, and the buffer compressors considered for ".raw".
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <unistd.h>
#include <zstd.h>

#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "storage/veltro_io.h"

namespace {

namespace fs = std::filesystem;
using cb::VeltroIO;

// Times how long one 1080 × 1536 picture takes to save, read back and encode, and reports the size
// that comes out as a "bytes" counter. The picture is painted once per process and shared
// unchanged by the benchmarks; the one that decodes a large page builds its own PNG instead. Those
// that touch the disk call benchDir() first, because it points the data directory at a folder
// belonging to this process. A save may return before its file is written, so they wait for the
// writer before reading a file or starting the next save.
constexpr int kW = 1080, kH = 1536;

// A coloured-in page: white paper, filled regions, soft brush strokes, black outlines.
const cb::Texture& drawing() {
  // Painted on the first call and kept until the process ends, which is why a plain reference can
  // be returned. Callers fetch it before their timed loop, so the painting is not measured.
  static const cb::TexturePtr tex = [] {
    cb::TexturePtr t = cb::Texture::create(kW, kH, cb::TextureFormat::ARGB32);
    t->fill({255, 255, 255, 255});
    const cb::Color32 fills[] = {{230, 80, 90, 255},   {90, 170, 230, 255},  {250, 210, 70, 255},
                                 {120, 200, 120, 255}, {180, 120, 220, 255}, {250, 150, 60, 255}};
    for (int i = 0; i < 24; ++i) {
      // Fixed multipliers with a remainder scatter the circles without a random generator, so the
      // pixels, and with them the compressed sizes, are the same on each run. For i = 3 the centre
      // is (111, 357) and the radius 99.
      const float cx = static_cast<float>((i * 397) % kW), cy = static_cast<float>((i * 631) % kH);
      const float r = 80.0f + static_cast<float>((i * 53) % 140);
      // The box reaches 4 pixels past the radius to take in the outer half of the outline, and is
      // clipped to the picture: circle 0, centred on (0, 0) with radius 80, covers only 0 to 83
      // each way.
      for (int y = std::max(0, static_cast<int>(cy - r - 4));
           y < std::min(kH, static_cast<int>(cy + r + 4)); ++y) {
        for (int x = std::max(0, static_cast<int>(cx - r - 4));
             x < std::min(kW, static_cast<int>(cx + r + 4)); ++x) {
          // The outline has to be tested before the fill, since its inner half also satisfies d <
          // r. With r = 80 it takes the distances between 77 and 83.
          const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
          if (std::abs(d - r) < 3.0f)
            t->setPixel32(x, y, {20, 20, 20, 255});  // outline
          else if (d < r)
            t->setPixel32(x, y, fills[i % 6]);
        }
      }
    }
    // Brush strokes with a soft edge.
    for (int s = 0; s < 12; ++s) {
      // Each step moves 0.44 pixel to the right, so neighbouring discs overlap and a pixel is
      // blended many times over.
      for (int k = 0; k < 2000; ++k) {
        const float u = static_cast<float>(k) / 2000.0f;
        const float px = 100.0f + u * 880.0f;
        // Centres stay between 60 and 1405 in y and between 100 and 980 in x. With the brush's
        // reach of 9 they never leave the picture, and nothing below clips them, so a longer or
        // lower stroke would need its own check.
        const float py = 100.0f + static_cast<float>(s) * 115.0f + 40.0f * std::sin(u * 9 + s);
        for (int dy = -9; dy <= 9; ++dy)
          for (int dx = -9; dx <= 9; ++dx) {
            const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            // Beyond 9 the opacity formula turns negative, about -1.2 in the corners of the
            // square.
            if (d > 9) continue;
            const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
            cb::Color32 c = t->getPixel32(x, y);
            // Solid up to 6 pixels from the centre, then fading to nothing at 9: at 7.5 the
            // opacity is 0.5, and a white pixel's red goes from 255 to 147.
            const float a = d < 6 ? 1.0f : (9 - d) / 3;
            c.r = static_cast<uint8_t>(c.r * (1 - a) + 40 * a);
            c.g = static_cast<uint8_t>(c.g * (1 - a) + 120 * a);
            c.b = static_cast<uint8_t>(c.b * (1 - a) + 200 * a);
            t->setPixel32(x, y, c);
          }
      }
    }
    return t;
  }();
  return *tex;
}

// The process id in the folder's name keeps two runs at the same time apart.
struct BenchDir {
  BenchDir() {
    path = (fs::temp_directory_path() / ("cb-raw-bench-" + std::to_string(::getpid()))).string();
    fs::create_directories(path);
    cb::setDataDirectory(path);
    cb::setLogEcho(false);
  }
  ~BenchDir() {
    // A write still under way could otherwise put a file into the folder while it is being
    // removed.
    cb::waitForAllWrites();
    // With an error code, a failed removal is ignored rather than thrown out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};
// Created on first use, so a run filtered to the in-memory codecs makes no folder.
BenchDir& benchDir() {
  static BenchDir d;
  return d;
}

// Only the work before SaveTextureBinary returns: the copy of the pixels.
void BM_RawSaveCallingThread(benchmark::State& state) {
  benchDir();
  const cb::Texture& tex = drawing();
  const bool compress = state.range(0) != 0;
  for (auto _ : state) {
    VeltroIO::SaveTextureBinary(tex, "bench.raw", compress);
    // The wait is untimed, and keeps writes of earlier iterations from piling up and slowing the
    // next save.
    state.PauseTiming();
    cb::waitForAllWrites();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(VeltroIO::ReadBytes("bench.raw")->size());
}
BENCHMARK(BM_RawSaveCallingThread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Until the file is on disk (compression, serializing, write, fsync, rename).
void BM_RawSaveTotal(benchmark::State& state) {
  benchDir();
  const cb::Texture& tex = drawing();
  const bool compress = state.range(0) != 0;
  for (auto _ : state) {
    VeltroIO::SaveTextureBinary(tex, "bench.raw", compress);
    // Waits for this one file, named by its full path, whereas the save takes the name within the
    // data directory.
    cb::waitForPendingWrite(VeltroIO::fullPath("bench.raw"));
  }
  state.counters["bytes"] = static_cast<double>(VeltroIO::ReadBytes("bench.raw")->size());
}
// Wall time is what counts here: the calling thread's CPU time would miss its waiting for the
// write.
BENCHMARK(BM_RawSaveTotal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Asking whether a drawing is there right after saving it: answered while the write runs.
void BM_ExistsRightAfterRawSave(benchmark::State& state) {
  benchDir();
  const cb::Texture& tex = drawing();
  for (auto _ : state) {
    state.PauseTiming();
    VeltroIO::SaveTextureBinary(tex, "exists.raw", true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(VeltroIO::Exists("exists.raw"));
    state.PauseTiming();
    cb::waitForAllWrites();
    state.ResumeTiming();
  }
}
// The count is fixed because each short timed query costs a whole untimed save; a count chosen
// from the timed part alone could run to a great many saves.
BENCHMARK(BM_ExistsRightAfterRawSave)->Iterations(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A page picture far larger than the screen, decoded to fit it.
void BM_DecodeLargePageToFit(benchmark::State& state) {
  // Static because the library may call this function several times while it settles on an
  // iteration count; the encoding is then done once.
  static const std::vector<uint8_t> png = [] {
    cb::Texture big(4096, 4096, cb::TextureFormat::RGBA32);
    big.fill({255, 255, 255, 255});
    for (int y = 0; y < 4096; y += 64)
      for (int x = 0; x < 4096; ++x)
        big.setPixel32(x, y, {0, 0, 0, 255});
    return cb::encodePng(big);
  }();
  for (auto _ : state) {
    auto tex = cb::decodeImageFitting(png, 1080, 1536);
    benchmark::DoNotOptimize(tex);
  }
}
BENCHMARK(BM_DecodeLargePageToFit)->Unit(benchmark::kMillisecond);

// The file must be complete before the loop starts. Later reads will mostly come from the system's
// file cache, so this shows decoding more than disk speed.
void BM_RawRead(benchmark::State& state) {
  benchDir();
  VeltroIO::SaveTextureBinary(drawing(), "read.raw", state.range(0) != 0);
  cb::waitForAllWrites();
  for (auto _ : state) {
    auto tex = VeltroIO::ImportImageToTexture("read.raw", VeltroIO::ImageEncoding::RAW);
    benchmark::DoNotOptimize(tex);
  }
}
BENCHMARK(BM_RawRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodePng(benchmark::State& state) {
  const cb::Texture& tex = drawing();
  size_t size = 0;
  for (auto _ : state)
    size = cb::encodePng(tex).size();
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
  const cb::Texture& tex = drawing();
  size_t size = 0;
  for (auto _ : state)
    size = cb::encodeJpeg(tex, static_cast<int>(state.range(0))).size();
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeJpeg)->Arg(100)->Arg(80)->Unit(benchmark::kMillisecond);

// The compressors considered for the pixel bytes, on their own.
void BM_CompressZstd(benchmark::State& state) {
  const std::vector<uint8_t>& src = drawing().data();
  // The bound is zstd's worst case, so even incompressible pixels would fit.
  std::vector<uint8_t> out(ZSTD_compressBound(src.size()));
  size_t n = 0;
  for (auto _ : state)
    n = ZSTD_compress(out.data(), out.size(), src.data(), src.size(),
                      static_cast<int>(state.range(0)));
  state.counters["bytes"] = static_cast<double>(n);
}
// Negative levels give up compression for speed.
BENCHMARK(BM_CompressZstd)->Arg(-5)->Arg(-1)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_DecompressZstd(benchmark::State& state) {
  const std::vector<uint8_t>& src = drawing().data();
  std::vector<uint8_t> packed(ZSTD_compressBound(src.size()));
  // Cut to the true length, since ZSTD_decompress expects the exact size of the compressed data.
  packed.resize(ZSTD_compress(packed.data(), packed.size(), src.data(), src.size(), 1));
  std::vector<uint8_t> out(src.size());
  for (auto _ : state)
    benchmark::DoNotOptimize(ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size()));
}
BENCHMARK(BM_DecompressZstd)->Unit(benchmark::kMillisecond);

void BM_CompressLz4(benchmark::State& state) {
  const std::vector<uint8_t>& src = drawing().data();
  std::vector<char> out(static_cast<size_t>(LZ4_compressBound(static_cast<int>(src.size()))));
  int n = 0;
  for (auto _ : state)
    n = LZ4_compress_fast(reinterpret_cast<const char*>(src.data()), out.data(),
                          static_cast<int>(src.size()), static_cast<int>(out.size()),
                          static_cast<int>(state.range(0)));
  state.counters["bytes"] = n;
}
// The argument is LZ4's acceleration: 1 is the default, and higher values run faster but compress
// less.
BENCHMARK(BM_CompressLz4)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_DecompressLz4(benchmark::State& state) {
  const std::vector<uint8_t>& src = drawing().data();
  std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(src.size()))));
  packed.resize(static_cast<size_t>(
      LZ4_compress_default(reinterpret_cast<const char*>(src.data()), packed.data(),
                           static_cast<int>(src.size()), static_cast<int>(packed.size()))));
  // An LZ4 block does not record its unpacked size, so the buffer is sized from the source.
  std::vector<char> out(src.size());
  for (auto _ : state)
    benchmark::DoNotOptimize(LZ4_decompress_safe(
        packed.data(), out.data(), static_cast<int>(packed.size()), static_cast<int>(out.size())));
}
BENCHMARK(BM_DecompressLz4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
