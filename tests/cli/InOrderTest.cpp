// Work spread over threads, handed on in order: the order of delivery, the
// items that must wait for others, the bound on outcomes waiting, failures.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "InOrder.h"

namespace deadwood::cli {
namespace {

// Items finish in the reverse of their order: item k waits until item k + 1
// has finished. Delivery must still be 0, 1, 2, ...
TEST(RunInOrder, DeliversInItemOrderWhateverOrderTheyFinish) {
  constexpr std::size_t Count = 6;
  std::mutex m;
  std::condition_variable cv;
  std::vector<bool> finished(Count + 1, false);
  finished[Count] = true;
  std::vector<std::size_t> delivered, finishedCounts;
  std::vector<std::size_t> finishOrder;
  runInOrder<std::string>(
      Count, Count, Count, {},
      [&](std::size_t k) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return finished[k + 1]; });
        finished[k] = true;
        finishOrder.push_back(k);
        cv.notify_all();
        return "item " + std::to_string(k);
      },
      [&](std::size_t k, std::string&& outcome) {
        EXPECT_EQ(outcome, "item " + std::to_string(k));
        delivered.push_back(k);
      },
      [&](std::size_t n) { finishedCounts.push_back(n); });
  EXPECT_EQ(finishOrder, (std::vector<std::size_t>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  ASSERT_FALSE(finishedCounts.empty());
  EXPECT_EQ(finishedCounts.back(), Count);
  for (std::size_t i = 1; i < finishedCounts.size(); ++i) EXPECT_LT(finishedCounts[i - 1], finishedCounts[i]);
}

// Item 2 must wait for item 0, which is held until item 1 has started: a
// free thread would otherwise start item 2 at once.
TEST(RunInOrder, AnItemWaitsForTheItemsItNames) {
  std::mutex m;
  std::condition_variable cv;
  bool oneStarted = false;
  std::atomic<bool> zeroDone{false};
  bool zeroDoneWhenTwoStarted = false;
  const std::vector<std::vector<std::size_t>> waitFor{{}, {}, {0}, {}};
  std::vector<std::size_t> delivered;
  runInOrder<int>(
      4, 3, 8, waitFor,
      [&](std::size_t k) {
        if (k == 0) {
          std::unique_lock lock(m);
          cv.wait(lock, [&] { return oneStarted; });
          zeroDone = true;
        } else if (k == 1) {
          std::lock_guard lock(m);
          oneStarted = true;
          cv.notify_all();
        } else if (k == 2) {
          zeroDoneWhenTwoStarted = zeroDone;
        }
        return static_cast<int>(k);
      },
      [&](std::size_t k, int&&) { delivered.push_back(k); }, [](std::size_t) {});
  EXPECT_TRUE(zeroDoneWhenTwoStarted);
  EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3}));
}

// No item starts more than `ahead` items past the last one delivered, so the
// outcomes kept do not grow with the number of items.
TEST(RunInOrder, KeepsAtMostAheadOutcomesWaiting) {
  constexpr std::size_t Count = 200, Ahead = 5;
  std::atomic<std::size_t> deliveredCount{0};
  std::atomic<std::size_t> furthest{0};
  runInOrder<std::size_t>(
      Count, 4, Ahead, {},
      [&](std::size_t k) {
        const std::size_t past = k - deliveredCount.load();
        std::size_t seen = furthest.load();
        while (past > seen && !furthest.compare_exchange_weak(seen, past)) {
        }
        return k;
      },
      [&](std::size_t k, std::size_t&& outcome) {
        EXPECT_EQ(outcome, k);
        EXPECT_EQ(k, deliveredCount.load());
        ++deliveredCount;
      },
      [](std::size_t) {});
  EXPECT_EQ(deliveredCount.load(), Count);
  // The count here lags by the outcome being delivered, whose place the
  // next item may already take.
  EXPECT_LE(furthest.load(), Ahead);
}

TEST(RunInOrder, AFailureOfTheWorkReachesTheCaller) {
  for (unsigned threads : {1u, 4u}) {
    std::vector<std::size_t> delivered;
    try {
      runInOrder<int>(
          50, threads, 8, {},
          [](std::size_t k) {
            if (k == 3) throw std::runtime_error("item 3 failed");
            return 0;
          },
          [&](std::size_t k, int&&) { delivered.push_back(k); }, [](std::size_t) {});
      ADD_FAILURE() << "no failure with " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "item 3 failed");
    }
    // Nothing at or after the failed item is handed on.
    for (std::size_t k : delivered) EXPECT_LT(k, 3u);
  }
}

// The system gives fewer threads than asked for (a memory limit, a limit on
// processes): the items run on those there are, down to the calling thread
// alone, in the same order, and the shortfall is told once.
TEST(RunInOrder, GoesOnWithTheThreadsThatCouldBeStarted) {
  for (const std::size_t startable : {0u, 1u, 2u}) {
    SCOPED_TRACE(std::to_string(startable) + " of 4 threads");
    std::size_t started = 0;
    ThreadStart threads;
    threads.start = [&](std::function<void()> body) {
      if (started == startable)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      ++started;
      return std::thread(std::move(body));
    };
    std::vector<std::pair<std::size_t, std::size_t>> told;
    threads.fewer = [&](std::size_t got, std::size_t wanted) { told.emplace_back(got, wanted); };
    std::vector<std::size_t> delivered;
    std::atomic<std::size_t> worked{0};
    runInOrder<std::size_t>(
        20, 4, 8, {},
        [&](std::size_t k) {
          ++worked;
          return k;
        },
        [&](std::size_t k, std::size_t&& outcome) {
          EXPECT_EQ(outcome, k);
          delivered.push_back(k);
        },
        [](std::size_t) {}, threads);
    EXPECT_EQ(worked.load(), 20u);
    ASSERT_EQ(delivered.size(), 20u);
    for (std::size_t k = 0; k < delivered.size(); ++k) EXPECT_EQ(delivered[k], k);
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{startable, 4}}));
  }
}

}  // namespace
}  // namespace deadwood::cli
