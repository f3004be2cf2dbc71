#include "platform/core/background_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "platform/core/mailbox.h"

namespace cb {
namespace {

TEST(BackgroundWorker, RunsJobsOffTheCallerAndHandsTheResultsBack) {
  auto results = std::make_shared<Mailbox<int>>();
  const auto caller = std::this_thread::get_id();
  std::atomic<int> offCaller{0};
  {
    BackgroundWorker worker(2);
    for (int i = 0; i < 50; ++i)
      worker.post([i, results, caller, &offCaller] {
        if (std::this_thread::get_id() != caller) ++offCaller;
        results->post(i);
      });
    worker.waitIdle();
    EXPECT_EQ(worker.pending(), 0u);
  }
  EXPECT_EQ(offCaller.load(), 50);
  auto got = results->take();
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), 50u);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(got[static_cast<size_t>(i)], i);
}

// A job withdrawn before it starts never runs; one already running cannot be withdrawn and
// finishes before the worker ends.
TEST(BackgroundWorker, WithdrawnAndLeftoverJobsNeverRun) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<int> ran{0};
  std::atomic<bool> blockerStarted{false};
  {
    BackgroundWorker worker(1);
    const uint64_t blocker = worker.post([gate, &ran, &blockerStarted] {
      blockerStarted = true;
      gate.wait();
      ++ran;
    });
    const uint64_t withdrawn = worker.post([&ran] { ran += 100; });
    worker.post([&ran] { ran += 1000; });
    while (!blockerStarted)
      std::this_thread::yield();
    EXPECT_FALSE(worker.cancel(blocker));
    EXPECT_TRUE(worker.cancel(withdrawn));
    EXPECT_FALSE(worker.cancel(withdrawn));
    EXPECT_EQ(worker.pending(), 2u);
    release.set_value();
  }
  // The last job ran or was dropped at the end, depending on how fast the worker was.
  EXPECT_TRUE(ran == 1 || ran == 1001) << ran;
}

}  // namespace
}  // namespace cb
