/*
 * Builds the description from uname() on each call, unless Set() has stored a non-empty
 * replacement, which a mutex shares between threads.
 */
#include "platform/os/os_description.h"

#include <sys/utsname.h>

#include <mutex>

namespace cb {
namespace {

std::mutex& lock() {
  static std::mutex m;
  return m;
}

std::string& replaced() {
  static std::string s;
  return s;
}

}  // namespace

std::string OsDescription::Get() {
  {
    std::lock_guard<std::mutex> guard(lock());
    if (!replaced().empty()) return replaced();
  }
  std::string system = "Desktop";
  utsname names{};
  // If uname() fails the name stays "Desktop", which gives "Desktop / API-34".
  if (uname(&names) == 0) system = std::string(names.sysname) + " " + names.release;
  return system + " / API-" + std::to_string(kDesktopIntentLevel);
}

void OsDescription::Set(std::string_view description) {
  std::lock_guard<std::mutex> guard(lock());
  replaced() = std::string(description);
}

}  // namespace cb
