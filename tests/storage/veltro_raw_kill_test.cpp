// A process killed while it saves a drawing leaves the old file or the new one, never a part.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "storage/veltro_io.h"

namespace cb {
namespace {
namespace fs = std::filesystem;

constexpr int kSide = 512;

Texture drawingOf(uint8_t shade) {
  Texture t(kSide, kSide, TextureFormat::ARGB32);
  t.fill({255, shade, static_cast<uint8_t>(255 - shade), 40});
  // Some detail, so compression has work and the file is not tiny.
  for (int y = 0; y < kSide; y += 3)
    for (int x = 0; x < kSide; x += 5)
      t.setPixel32(x, y, {255, static_cast<uint8_t>(x), static_cast<uint8_t>(y), shade});
  return t;
}

TEST(VeltroRawKill, AKilledSaveLeavesTheOldOrTheNewFile) {
  const std::string root =
      (fs::temp_directory_path() / ("cb-veltro-kill-" + std::to_string(::getpid()))).string();
  fs::remove_all(root);
  fs::create_directories(root);
  setDataDirectory(root);
  const Texture a = drawingOf(10), b = drawingOf(200);
  VeltroIO::SaveTextureBinary(a, "art.raw", true);
  waitForAllWrites();

  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Alternates the two drawings, raw and packed, through the real writer.
      for (int i = 0;; ++i) {
        VeltroIO::SaveTextureBinary(i % 2 ? a : b, "art.raw", i % 3 != 0);
        waitForPendingWrite(VeltroIO::fullPath("art.raw"));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto record = VeltroIO::GetBinaryTexture("art.raw");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->TextureRaw == a.data() || record->TextureRaw == b.data());
    // Half-written temporaries may stay behind, but no listing shows them.
    EXPECT_EQ(*VeltroIO::GetFileList("", "*"), std::vector<std::string>{"art.raw"});
  }
  setDataDirectory("");
  fs::remove_all(root);
}

}  // namespace
}  // namespace cb
