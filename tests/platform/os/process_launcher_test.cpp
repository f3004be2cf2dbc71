/*
 * Starts programs through ProcessLauncher and checks what really happened: a shell script writes
 * its arguments to a file, which awaitFile polls until the closing END line is there. The second
 * test covers a program that does not exist and a start that is recorded but launches nothing. The
 * launch record and the headless switch are static, shared by the whole process, so the fixture
 * resets them around each test.
 */
#include "platform/os/process_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/io/files.h"
#include "temp_dir.h"

namespace cb {
namespace {

// Waits for the program's sign (its output file complete), at most a generous while.
std::string awaitFile(const std::string& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The script appends END last, so a half-written file is never taken for the result. On
    // timeout the empty string fails the caller's comparison.
    if (text.str().find("END\n") != std::string::npos) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

class ProcessLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { ProcessLauncher::ClearLaunched(); }
  void TearDown() override {
    ProcessLauncher::SetLaunchHeadless(false);
    ProcessLauncher::ClearLaunched();
  }
};

TEST_F(ProcessLauncherTest, ArgumentsReachTheProgramAsTheyStandWithoutAShell) {
  TempDir dir{"cb-launch \"quoted' dir"};
  const std::string out = dir / "args.txt";
  const std::string program = dir / "show-args";
  std::ofstream(program)
      << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT\"\n"
         "echo END >> \"$OUT\"\n";
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  ::setenv("OUT", out.c_str(), 1);
  ProcessLauncher::SetLaunchHeadless(true);
  const std::string tricky = dir / "my art $(rm -rf x) `id`; 'a' \"b\".jpg";
  ASSERT_TRUE(ProcessLauncher::Start(program, {"--attach", tricky, "*"}));
  EXPECT_EQ(awaitFile(out), "--attach\n" + tricky + "\n*\nEND\n");
  ASSERT_EQ(ProcessLauncher::Launched().size(), 1u);
  EXPECT_EQ(ProcessLauncher::Launched()[0][1], "--attach");
}

TEST_F(ProcessLauncherTest, AMissingProgramAnswersFalseAndHeadlessRunsStartNothing) {
  ProcessLauncher::SetLaunchHeadless(true);
  EXPECT_FALSE(ProcessLauncher::Start("cb-no-such-program-anywhere", {"x"}));
  // Headless without launching: recorded, answered as started, and nothing runs.
  ProcessLauncher::SetLaunchHeadless(false);
  TempDir dir{"cb-launch"};
  EXPECT_TRUE(ProcessLauncher::Start("touch", {dir / "made"}));
  // The failed start counts too: the missing program is entry 0 and touch is entry 1.
  ASSERT_EQ(ProcessLauncher::Launched().size(), 2u);
  EXPECT_EQ(ProcessLauncher::Launched()[1], (std::vector<std::string>{"touch", dir / "made"}));
  EXPECT_FALSE(fileExists(dir / "made"));
}

}  // namespace
}  // namespace cb
