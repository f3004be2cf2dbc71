// Costs of saving and reopening a drawing at 1080 × 1920 with 20 stamps and 5 texts on heart1:
// the part of a save the main thread does (the frame the user waits on) and the whole save
// until its files are written, in the picture form and in the raw form, next to a memcpy of the
// canvas's pixels; and the reopening of the saved drawing, also with thousands of stamps.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_canvas.h"
#include "copy_anchor.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "objects/stamp_manager.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/formats/xml_records.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "ratio_reporter.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"
#include "storage/save_load.h"

namespace cb {
namespace {

// The data directory first: the scene's stores open it as they are made.
struct DataFolder {
  DataFolder() {
    const auto p =
        std::filesystem::temp_directory_path() / ("cb-bench-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    dir = p.string();
    setDataDirectory(dir);
  }
  ~DataFolder() {
    preferences().deleteAll();
    setDataDirectory("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
};

struct Drawing : DataFolder, BenchCanvas {
  explicit Drawing(bool pictures) {
    tool("Fill");
    for (int i = 0; i < 6; ++i)
      tap({160.0f + static_cast<float>(i * 150), 1130});
    placeStamps(20);
    placeTexts(5);
    // As in the app, the screen has shown the drawing before it is saved.
    device->renderFrame(world);
    save = world.findObjectOfType<SaveLoad>(true);
    save->save_as_raw = pictures;  // true writes the picture files
    dm = DrawerMain::Instance();
  }
  ~Drawing() { save->FinishSaving(); }
  // One save as leaving the canvas asks for it.
  void saveNow() {
    dm->boolCanvasClear = false;
    dm->boolSaveNecessary = true;
    save->SaveTotalDrawing();
  }
  // The scene's page is drawn as a blank page: its drawings lie in "clear".
  std::string savedName() const {
    for (const char* folder : {"", "clear/"})
      for (const std::string& f :
           listDirectory(dir + "/" + folder).value_or(std::vector<std::string>{}))
        if (f.size() > 9 && f.ends_with("_text.xml")) return folder + f.substr(0, f.size() - 9);
    return {};
  }

  SaveLoad* save = nullptr;
  DrawerMain* dm = nullptr;
};

using Clock = std::chrono::steady_clock;

// Arg: 1 the picture form (PNG and JPEG), 0 the raw form. A fixed count: each iteration also
// waits untimed for the whole save.
void BM_SaveMainThread(benchmark::State& state) {
  Drawing d(state.range(0) != 0);
  for (auto _ : state) {
    // In the app a frame is drawn just before the one that saves; here it is drawn untimed.
    d.device->renderFrame(d.world);
    const auto t0 = Clock::now();
    d.saveNow();
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    d.save->FinishSaving();
  }
}
BENCHMARK(BM_SaveMainThread)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_SaveWhole(benchmark::State& state) {
  Drawing d(state.range(0) != 0);
  for (auto _ : state) {
    d.saveNow();
    d.save->FinishSaving();
  }
}
BENCHMARK(BM_SaveWhole)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The anchor of a save: the same pictures encoded by libpng at level 3 and libjpeg-turbo at the
// save's qualities, into memory, one after the other, and nothing else.
void appendPng(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

void encodePngLevel3(const Texture& t, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, appendPng, nullptr);
    const bool rgb = t.format() == TextureFormat::RGB24;
    png_set_IHDR(png, info, static_cast<png_uint_32>(t.width()),
                 static_cast<png_uint_32>(t.height()), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(t.width()) * (rgb ? 3 : 4);
    for (int y = 0; y < t.height(); ++y)
      png_write_row(png, t.data().data() + static_cast<size_t>(y) * stride);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
}

size_t encodeJpegAt(const Texture& t, int quality) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(t.width());
  c.image_height = static_cast<JDIMENSION>(t.height());
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  const size_t stride = static_cast<size_t>(t.width()) * 3;
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(t.data().data() + c.next_scanline * stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return size;
}

void BM_EncodeAnchor(benchmark::State& state) {
  Drawing d(true);
  d.saveNow();
  d.save->FinishSaving();
  const std::string base = d.dir + "/" + d.savedName();
  const auto cleanBytes = readFile(base + "_clean.png");
  const auto shareBytes = readFile(base + "_share.jpg");
  const auto totalBytes = readFile(base + "_total.jpg");
  if (!cleanBytes || !shareBytes || !totalBytes) {
    state.SkipWithError("the saved pictures cannot be read");
    return;
  }
  const TexturePtr clean = decodeImage(*cleanBytes, TextureFormat::RGBA32);
  const TexturePtr share = decodeImage(*shareBytes, TextureFormat::RGB24);
  const TexturePtr total = decodeImage(*totalBytes, TextureFormat::RGB24);
  if (!clean || !share || !total) {
    state.SkipWithError("the saved pictures cannot be decoded");
    return;
  }
  std::vector<uint8_t> png;
  for (auto _ : state) {
    png.clear();
    encodePngLevel3(*clean, png);
    benchmark::DoNotOptimize(png.data());
    benchmark::DoNotOptimize(encodeJpegAt(*share, 100));
    benchmark::DoNotOptimize(encodeJpegAt(*total, 80));
  }
  state.SetLabel(std::to_string(clean->width()) + "x" + std::to_string(clean->height()));
}
BENCHMARK(BM_EncodeAnchor)->Unit(benchmark::kMillisecond);

// The later frame that takes the save's outcome: the colour history stored and the gallery's
// tile renewed.
void BM_SaveAnswer(benchmark::State& state) {
  Drawing d(state.range(0) != 0);
  for (auto _ : state) {
    d.saveNow();
    waitForAllWrites();
    const auto t0 = Clock::now();
    d.save->update();
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_SaveAnswer)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The yardstick: the canvas's pixels copied once.
void BM_MemcpyCanvasPixels(benchmark::State& state) {
  copyLoop<uint8_t>(state, 1080u * 1536u * 4u);
}
BENCHMARK(BM_MemcpyCanvasPixels)->Unit(benchmark::kMillisecond);

// Reopening the saved drawing until its stamps and texts are back (a few frames).
void BM_Reopen(benchmark::State& state) {
  Drawing d(state.range(0) != 0);
  d.saveNow();
  d.save->FinishSaving();
  const std::string name = d.savedName();
  if (name.empty()) {
    state.SkipWithError("no drawing was saved");
    return;
  }
  for (auto _ : state) {
    d.save->OpenSavedDrawing(name);
    d.steps(6);
  }
}
BENCHMARK(BM_Reopen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Reopening a drawing whose record file holds n identical stamps, until they are back: the
// cost grows with n, not with its square.
void BM_ReopenManyStamps(benchmark::State& state) {
  Drawing d(true);
  d.saveNow();
  d.save->FinishSaving();
  const std::string name = d.savedName();
  if (name.empty()) {
    state.SkipWithError("no drawing was saved");
    return;
  }
  const StampSaveObject one(540, 900, 150, 150, 0, 1, 1, "General stamps_hearts_1", 3);
  const auto xml = xml::writeStampRecords(
      std::vector<StampSaveRecord>(static_cast<size_t>(state.range(0)), one));
  if (!xml || !writeFileAtomic(d.dir + "/" + name + ".xml", *xml)) {
    state.SkipWithError("the record file cannot be written");
    return;
  }
  for (auto _ : state) {
    d.save->OpenSavedDrawing(name);
    d.steps(3);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReopenManyStamps)
    ->RangeMultiplier(2)
    ->Range(500, 4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
  return cb::runWithRatios(
      argc, argv,
      {{"save (picture form) / encode-only anchor", "BM_SaveWhole/1", "BM_EncodeAnchor", 1.5},
       {"save (raw form) / encode-only anchor", "BM_SaveWhole/0", "BM_EncodeAnchor"}});
}
