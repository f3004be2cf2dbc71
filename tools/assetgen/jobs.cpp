/*
 * Up to four threads take jobs from one shared atomic counter, so no job runs twice, and a failed
 * job spoils the result without stopping the others.
 */
#include "jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace cb::assetgen {

bool runJobs(const std::vector<Job>& jobs) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) {
    threads.emplace_back([&] {
      for (size_t i = next++; i < jobs.size(); i = next++) {
        if (!jobs[i]()) ok = false;
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  return ok;
}

}  // namespace cb::assetgen
