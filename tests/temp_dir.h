// A fresh folder under the system's temporary directory for one test, removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace cb {

// A new, empty folder named after the prefix, the process and a random number.
inline std::string makeTempDir(std::string_view prefix) {
  namespace fs = std::filesystem;
  const fs::path p =
      fs::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(std::random_device{}()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

struct TempDir {
  explicit TempDir(std::string_view prefix = "cb-test") : path(makeTempDir(prefix)) {}
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(std::string_view name) const { return path + "/" + std::string(name); }
  std::string path;
};

}  // namespace cb
