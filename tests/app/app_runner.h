// Runs the real program headless with scripts, in a folder of its own per test.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/render/texture.h"

namespace cb {

namespace fs = std::filesystem;

struct AppResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Dark lines on white: a square outline, 6 pixels thick, in the middle of a 200 × 200 picture.
inline Texture squareOutline() {
  Texture art(200, 200, TextureFormat::RGBA32);
  art.fill({255, 255, 255, 255});
  for (int i = 40; i < 160; ++i)
    for (int k = 0; k < 6; ++k) {
      art.setPixel32(i, 40 + k, {0, 0, 0, 255});
      art.setPixel32(i, 154 + k, {0, 0, 0, 255});
      art.setPixel32(40 + k, i, {0, 0, 0, 255});
      art.setPixel32(154 + k, i, {0, 0, 0, 255});
    }
  return art;
}

// The name of the one saved drawing of a data folder (its files without "_clean.png"); empty
// when there is none.
inline std::string savedDrawingName(const fs::path& data) {
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string f = e.path().filename().string();
    const size_t at = f.rfind("_clean.png");
    if (at != std::string::npos && at + 10 == f.size()) return f.substr(0, at);
  }
  return {};
}

// A data directory as a new installation finds it, except that the zoom explanation counts as
// seen: it opens over the first page loaded, and would take the presses that the sessions mean
// for the page. Its own test starts from an empty folder.
inline void freshDataDirectory(const fs::path& data) {
  fs::remove_all(data);
  fs::create_directories(data);
  Preferences prefs((data / "preferences.sqlite").string());
  prefs.setInt("ZoomExplainShown", 1);
  prefs.save();
}

class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program speaks the desktop's language: English here, whatever the machine's, unless
    // a test asks for another with --language.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
      ::unsetenv(var);
    ::setenv("LANG", "C.UTF-8", 1);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds a '/'.
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = fs::temp_directory_path() / ("cb-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    freshDataDirectory(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  std::string writeScript(const std::string& text, const std::string& name = "script.txt") {
    std::ofstream(path(name)) << text;
    return path(name);
  }

  // `launcher` goes before the program (a `timeout` for a run that might hang, say).
  AppResult app(const std::string& args, const std::string& launcher = "") {
    // Runs in the test's folder, so shots land there.
    const std::string cmd = "cd " + quoted(dir.string()) + " && " + launcher + " " +
                            quoted(CB_APP_BINARY) + " --data " + quoted(path("data")) + " " + args +
                            " 2>&1";
    AppResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  TexturePtr shot(const std::string& name) {
    const auto bytes = readFile(path(name));
    if (!bytes) return nullptr;
    return decodeImage(*bytes);
  }

  fs::path dir;
};

}  // namespace cb
