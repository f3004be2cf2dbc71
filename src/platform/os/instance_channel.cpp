#include "platform/os/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/core/log.h"

namespace cb {

namespace {

// A name in the abstract namespace: nothing on disk to leave behind after a crash.
sockaddr_un addressOf(const std::string& key, socklen_t& length) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string name = "coloring-book/" + std::to_string(std::hash<std::string>{}(key)) + "/" +
                           std::to_string(::getuid());
  a.sun_path[0] = '\0';
  std::memcpy(a.sun_path + 1, name.data(), name.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return a;
}

// Paths are written one to a line and end with an empty line; a path holds no newline.
constexpr size_t kMostBytes = 1 << 20;

bool sameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

std::unique_ptr<InstanceChannel> InstanceChannel::listen(const std::string& key) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  socklen_t length = 0;
  const sockaddr_un a = addressOf(key, length);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), length) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<InstanceChannel>(new InstanceChannel(fd));
}

bool InstanceChannel::handOver(const std::string& key, const std::vector<std::string>& files) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  socklen_t length = 0;
  const sockaddr_un a = addressOf(key, length);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), length) != 0) {
    ::close(fd);
    return false;
  }
  std::string message;
  for (const std::string& f : files)
    if (f.find('\n') == std::string::npos) message += f + "\n";
  message += "\n";
  size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  ::close(fd);
  return sent == message.size();
}

InstanceChannel::~InstanceChannel() {
  ::close(fd_);
}

std::vector<std::string> InstanceChannel::received() {
  std::vector<std::string> files;
  for (;;) {
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) break;
    if (!sameUser(peer)) {
      logWarning("Instance: a start of another user was not heard");
      ::close(peer);
      continue;
    }
    // A start hands its few lines over at once; one that stalls is given a second at most.
    std::string data;
    char buf[4096];
    const auto complete = [&data] {
      return data == "\n" || data.find("\n\n") != std::string::npos;
    };
    while (data.size() < kMostBytes && !complete()) {
      pollfd p{peer, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) break;
      const ssize_t n = ::recv(peer, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
    }
    ::close(peer);
    size_t at = 0;
    while (at < data.size()) {
      const size_t end = data.find('\n', at);
      if (end == std::string::npos) break;
      if (end > at) files.push_back(data.substr(at, end - at));
      at = end + 1;
    }
  }
  return files;
}

}  // namespace cb
