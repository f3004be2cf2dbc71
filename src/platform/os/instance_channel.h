// One app per data folder: the first start listens on a local socket named after its data
// folder; a later start that was given files hands their paths to it and ends, so one window
// stays. Only a process of the same user is heard (the peer's credentials are checked).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cb {

class InstanceChannel {
 public:
  // Listens for later starts on the channel of `key` (the data folder); null when another
  // running app already listens there (or no socket can be made: then each start is alone).
  static std::unique_ptr<InstanceChannel> listen(const std::string& key);
  // Hands `files` to the app listening on the channel of `key`; false when none listens.
  static bool handOver(const std::string& key, const std::vector<std::string>& files);

  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The files handed over since the last call, without waiting.
  std::vector<std::string> received();

 private:
  explicit InstanceChannel(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace cb
