/*
 * Runs posted jobs on threads that share one queue under one lock. post() appends a job and may
 * start a thread, run() takes jobs from the front and executes them with the lock released, and
 * cancel() withdraws what is still queued. work_ wakes the threads for a job or for shutdown;
 * idle_ wakes waitIdle() once nothing is queued or running.
 */
#include "platform/core/background_worker.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"

namespace cb {

BackgroundWorker::BackgroundWorker(int threads) : threadCount_(std::max(1, threads)) {}

BackgroundWorker::~BackgroundWorker() {
  {
    // Setting the flag under the lock keeps a thread from missing it between its test and its
    // sleep. The lock must be free again before the joins, as run() needs it to return.
    std::lock_guard guard(lock_);
    stopping_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

uint64_t BackgroundWorker::post(Job job) {
  uint64_t ticket = 0;
  {
    std::lock_guard guard(lock_);
    ticket = nextTicket_++;
    queue_.push_back({ticket, std::move(job)});
    if (threads_.size() < static_cast<size_t>(threadCount_) && threads_.size() < queue_.size())
      threads_.emplace_back([this] { run(); });
  }
  work_.notify_one();
  return ticket;
}

bool BackgroundWorker::cancel(uint64_t ticket) {
  std::lock_guard guard(lock_);
  const auto it = std::find_if(queue_.begin(), queue_.end(),
                               [ticket](const Queued& q) { return q.ticket == ticket; });
  if (it == queue_.end()) return false;
  queue_.erase(it);
  // Withdrawing the last queued job can itself make the worker idle.
  if (queue_.empty() && running_ == 0) idle_.notify_all();
  return true;
}

size_t BackgroundWorker::pending() const {
  std::lock_guard guard(lock_);
  return queue_.size() + running_;
}

void BackgroundWorker::waitIdle() {
  std::unique_lock guard(lock_);
  idle_.wait(guard, [this] { return queue_.empty() && running_ == 0; });
}

void BackgroundWorker::run() {
  std::unique_lock guard(lock_);
  for (;;) {
    work_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front().job);
    queue_.pop_front();
    // Counted before the lock is released, so pending() and waitIdle() do not overlook a job that
    // has just left the queue.
    ++running_;
    guard.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      logError(std::string("BackgroundWorker: a job failed: ") + e.what());
    }
    // The job's captures go before the wait ends, so nothing it holds outlives it.
    job = nullptr;
    guard.lock();
    --running_;
    if (queue_.empty() && running_ == 0) idle_.notify_all();
  }
}

}  // namespace cb
