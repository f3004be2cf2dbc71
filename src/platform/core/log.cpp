#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace cb {
namespace {
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> c;
  return c;
}
bool& echo() {
  static bool on = true;
  return on;
}
LogLevel& echoLevel() {
  static LogLevel lowest = LogLevel::Info;
  return lowest;
}
}  // namespace

void setLogEcho(bool on) {
  std::lock_guard lock(logMutex());
  echo() = on;
}

void setLogEchoLevel(LogLevel lowest) {
  std::lock_guard lock(logMutex());
  echoLevel() = lowest;
}

void logAt(LogLevel level, std::string_view message) {
  std::lock_guard lock(logMutex());
  for (LogCapture* c : captures())
    c->push(level, message);
  if (echo() && level >= echoLevel()) {
    const char* tag = level == LogLevel::Info      ? ""
                      : level == LogLevel::Warning ? "warning: "
                                                   : "error: ";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
  }
}

void log(std::string_view message) {
  logAt(LogLevel::Info, message);
}
void logWarning(std::string_view message) {
  logAt(LogLevel::Warning, message);
}
void logError(std::string_view message) {
  logAt(LogLevel::Error, message);
}

LogCapture::LogCapture() {
  std::lock_guard lock(logMutex());
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(logMutex());
  auto& c = captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

// Takes no lock: logAt already holds the mutex, which is not recursive, so locking here again
// would deadlock.
void LogCapture::push(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(logMutex());
  return lines_;
}

// Leaves the locking to count, for the same reason.
bool LogCapture::contains(std::string_view text) const {
  return count(text) > 0;
}

bool LogCapture::has(std::string_view exactLine) const {
  std::lock_guard lock(logMutex());
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text == exactLine; });
}

size_t LogCapture::count(std::string_view text) const {
  std::lock_guard lock(logMutex());
  // Counts lines, not occurrences: "tap tap" adds one for "tap".
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

size_t LogCapture::size() const {
  std::lock_guard lock(logMutex());
  return lines_.size();
}

bool LogCapture::containsSince(size_t from, std::string_view text) const {
  std::lock_guard lock(logMutex());
  // A `from` at or past the end finds nothing, so a size() taken before an action can serve as the
  // mark.
  for (size_t i = from; i < lines_.size(); ++i)
    if (lines_[i].text.find(text) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(logMutex());
  lines_.clear();
}

}  // namespace cb
