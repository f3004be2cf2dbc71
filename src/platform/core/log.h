// The app's logger. Lines go to stderr (unless silenced) and to every capture that is open,
// so tests can check the exact texts the app writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cb {

enum class LogLevel { Info, Warning, Error };

void log(std::string_view message);
void logWarning(std::string_view message);
void logError(std::string_view message);
void logAt(LogLevel level, std::string_view message);

// Echo of log lines to stderr; on by default, tests and benchmarks turn it off.
void setLogEcho(bool on);
// The least level echoed (Info: every line, the default); captures always get every line.
void setLogEchoLevel(LogLevel lowest);

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line logged while it is alive (on any thread).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  bool contains(std::string_view text) const;  // some line contains text
  bool has(std::string_view exactLine) const;  // some line equals text
  size_t count(std::string_view text) const;   // lines that contain text
  size_t size() const;                         // lines so far
  // Some line from the one numbered `from` (0 is the first) on contains text.
  bool containsSince(size_t from, std::string_view text) const;
  void clear();

 private:
  friend void logAt(LogLevel, std::string_view);
  void push(LogLevel level, std::string_view text);
  std::vector<LogLine> lines_;
};

}  // namespace cb
