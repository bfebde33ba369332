/*
 * Checks that tasks posted from other threads run inside Drain, on the thread that calls it, in
 * the order each thread posted them. Drain returns how many tasks it ran, and WaitForTask tells
 * whether one is waiting.
 */
#include "base/main_thread_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace tales {

TEST(MainThreadQueue, TasksFromManyThreadsEachRunOnceInTheirOrder) {
  constexpr int kThreads = 8;
  constexpr int kTasks = 2000;
  MainThreadQueue queue;
  // No lock is needed: the workers only post, and the tasks that write here run in this thread's
  // Drain.
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kTasks; ++i)
        queue.Post([&seen, t, i] { seen[t].push_back(i); });
    });
  // Drain while the workers still post, as frames would.
  std::size_t ran = 0;
  while (ran < kThreads * kTasks) {
    queue.WaitForTask(std::chrono::milliseconds(10));
    ran += queue.Drain();
  }
  for (auto& worker : workers)
    worker.join();
  // All 8 * 2000 = 16000 tasks have been counted by now, so anything left would be a duplicate.
  EXPECT_EQ(queue.Drain(), 0u);
  for (const auto& values : seen) {
    ASSERT_EQ(values.size(), static_cast<std::size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i)
      ASSERT_EQ(values[i], i);
  }
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadQueue queue;
  int inner = 0;
  // If Drain also took tasks posted during its run, a task that reposts itself would never let it
  // return.
  queue.Post([&] { queue.Post([&] { ++inner; }); });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(inner, 1);
}

TEST(MainThreadQueue, ThrowingTaskKeepsTheRestForLater) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.Post([&] { order.push_back(1); });
  queue.Post([] { throw std::runtime_error("task failed"); });
  queue.Post([&] { order.push_back(3); });
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  queue.Post([&] { order.push_back(4); });
  // Tasks 3 and 4 remain; the one that threw is gone and is not tried again.
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

TEST(MainThreadQueue, WaitForTaskWakesOnPost) {
  MainThreadQueue queue;
  EXPECT_FALSE(queue.WaitForTask(std::chrono::milliseconds(1)));
  std::thread poster([&] { queue.Post([] {}); });
  // The long limit is only a bound: the wait succeeds whether the post comes before or during it.
  EXPECT_TRUE(queue.WaitForTask(std::chrono::seconds(30)));
  poster.join();
  EXPECT_EQ(queue.Drain(), 1u);
}

}  // namespace tales
