// Hands values from worker threads to the main thread: post() from anywhere, take() in a
// frame. Keep it in a shared_ptr when a worker may outlive the reader.
#pragma once

#include <mutex>
#include <vector>

namespace cb {

template <class T>
class Mailbox {
 public:
  void post(T value) {
    std::lock_guard guard(lock_);
    items_.push_back(std::move(value));
  }
  // Everything posted so far, oldest first.
  std::vector<T> take() {
    std::lock_guard guard(lock_);
    std::vector<T> out;
    out.swap(items_);
    return out;
  }

 private:
  std::mutex lock_;
  std::vector<T> items_;
};

}  // namespace cb
