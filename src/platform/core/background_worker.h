// Work done off the main thread: jobs run on worker threads of their own, in the order they were
// posted; a job not started yet can be withdrawn. Results go back by message (Mailbox), taken on
// the main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cb {

class BackgroundWorker {
 public:
  using Job = std::function<void()>;

  // The threads start with the first job.
  explicit BackgroundWorker(int threads = 1);
  // Drops the jobs not started and waits for the running ones.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // A ticket for cancel(); never 0.
  uint64_t post(Job job);
  // True when the job had not started and never will.
  bool cancel(uint64_t ticket);
  // Jobs queued or running.
  size_t pending() const;
  // Blocks until every job posted before the call has run (or was withdrawn).
  void waitIdle();

 private:
  struct Queued {
    uint64_t ticket;
    Job job;
  };
  void run();

  const int threadCount_;
  mutable std::mutex lock_;
  std::condition_variable work_, idle_;
  std::deque<Queued> queue_;
  std::vector<std::thread> threads_;
  uint64_t nextTicket_ = 1;
  size_t running_ = 0;
  bool stopping_ = false;
};

}  // namespace cb
