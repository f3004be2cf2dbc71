#include "platform/os/process_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/log.h"
#include "platform/render/graphics.h"

extern char** environ;

namespace cb {
namespace {

struct LaunchState {
  std::mutex lock;
  std::vector<std::vector<std::string>> launched;
  bool launchHeadless = false;
};

LaunchState& state() {
  static LaunchState s;
  return s;
}

bool headlessRun() {
  const GraphicsDevice* device = currentWorldGraphics();
  return device == nullptr || device->headless();
}

std::string commandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    line += w;
  }
  return line;
}

}  // namespace

bool ProcessLauncher::Start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  log("Launch: " + commandLine(words));
  bool launch = false;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    state().launched.push_back(words);
    launch = !headlessRun() || state().launchHeadless;
  }
  // A suppressed launch answers true just as a started one does; the result does not tell them
  // apart.
  if (!launch) return true;

  std::vector<char*> argv;
  // argv points into the characters of words, so words must stay unchanged until posix_spawnp
  // returns. The extra slot holds the null pointer that ends the argument list.
  argv.reserve(words.size() + 1);
  for (std::string& w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp reports a program that cannot be executed as its answer, at once.
  const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    logWarning("Launch: " + program + " cannot be started: " + std::strerror(failed));
    return false;
  }
  // The desktop program may run for as long as the user likes; only this thread waits.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child ends; without the retry the child would
    // stay a zombie after it exits.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void ProcessLauncher::SetLaunchHeadless(bool launch) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().launchHeadless = launch;
}

bool ProcessLauncher::LaunchHeadless() {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().launchHeadless;
}

const std::vector<std::vector<std::string>>& ProcessLauncher::Launched() {
  return state().launched;
}

void ProcessLauncher::ClearLaunched() {
  std::lock_guard<std::mutex> guard(state().lock);
  state().launched.clear();
}

}  // namespace cb
