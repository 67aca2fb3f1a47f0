#pragma once
// Work on numbered items spread over threads, the outcomes handed on in the
// items' order: each thread takes the next item as it frees up, and the
// calling thread delivers outcome k as soon as it and every one before it are
// there. At most `ahead` outcomes wait to be delivered, so memory does not
// grow with the number of items. An item may have to wait for earlier items
// to finish before it starts (two files that touch one file on disk).

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace deadwood::cli {

// How the threads are had. start(body) gives a running thread, or throws
// std::system_error when the system has none to give (a memory limit, a
// limit on processes); fewer(started, wanted) is told once when fewer could
// be started than wanted, and the work goes on with those (none: on the
// calling thread alone).
struct ThreadStart {
  std::function<std::thread(std::function<void()>)> start = [](std::function<void()> body) {
    return std::thread(std::move(body));
  };
  std::function<void(std::size_t started, std::size_t wanted)> fewer = [](std::size_t, std::size_t) {};
};

// work(k) -> Outcome runs on any thread and shares nothing writable with the
// others; deliver(k, Outcome&&) and finished(count of items finished) run on
// the calling thread. waitFor[k] lists earlier items that must finish before
// item k starts (empty, or one list per item). With one thread everything
// runs on the calling thread, item after item.
template <typename Outcome, typename Work, typename Deliver, typename Finished>
void runInOrder(std::size_t count, unsigned threads, std::size_t ahead,
                const std::vector<std::vector<std::size_t>>& waitFor, Work work, Deliver deliver,
                Finished finished, const ThreadStart& threadStart = {}) {
  const auto oneAfterAnother = [&] {
    for (std::size_t k = 0; k < count; ++k) {
      Outcome outcome = work(k);
      finished(k + 1);
      deliver(k, std::move(outcome));
    }
  };
  if (threads <= 1 || count <= 1) {
    oneAfterAnother();
    return;
  }
  if (ahead < threads) ahead = threads;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Outcome>> waiting(ahead);  // outcome k at k % ahead
  std::vector<char> done(count, 0);
  std::size_t next = 0, delivered = 0, finishedCount = 0;
  bool stop = false;
  std::exception_ptr failure;

  const auto ready = [&](std::size_t k) {
    if (waitFor.empty()) return true;
    for (std::size_t j : waitFor[k])
      if (j < k && !done[j]) return false;  // a later item would never come
    return true;
  };
  const auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next == count || next < delivered + ahead; });
      if (stop || next == count) return;
      const std::size_t k = next++;
      changed.wait(lock, [&] { return stop || ready(k); });
      if (stop) return;
      lock.unlock();
      std::optional<Outcome> outcome;
      std::exception_ptr thrown;
      try {
        outcome.emplace(work(k));
      } catch (...) {
        thrown = std::current_exception();
      }
      lock.lock();
      if (thrown) {
        if (!failure) failure = thrown;
        stop = true;
      } else {
        waiting[k % ahead] = std::move(outcome);
        done[k] = 1;
        ++finishedCount;
      }
      changed.notify_all();
    }
  };

  std::vector<std::thread> pool;
  // Whatever leaves this function, the threads are stopped and joined first.
  struct Join {
    std::vector<std::thread>& pool;
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stop;
    ~Join() {
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      changed.notify_all();
      for (std::thread& t : pool) t.join();
    }
  } join{pool, mutex, changed, stop};
  const std::size_t wanted = threads < count ? threads : count;
  pool.reserve(wanted);  // a thread started is never lost to a vector that cannot grow
  for (std::size_t t = 0; t < wanted; ++t) {
    try {
      pool.push_back(threadStart.start(worker));
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  if (pool.size() < wanted) threadStart.fewer(pool.size(), wanted);
  if (pool.empty()) {
    oneAfterAnother();
    return;
  }

  std::size_t reported = 0;
  std::unique_lock lock(mutex);
  while (delivered < count) {
    changed.wait(lock, [&] { return failure || done[delivered] || finishedCount != reported; });
    if (failure) std::rethrow_exception(failure);
    if (finishedCount != reported) {
      reported = finishedCount;
      lock.unlock();
      finished(reported);
      lock.lock();
    }
    while (delivered < count && done[delivered]) {
      Outcome outcome = std::move(*waiting[delivered % ahead]);
      waiting[delivered % ahead].reset();
      const std::size_t k = delivered++;
      changed.notify_all();
      lock.unlock();
      deliver(k, std::move(outcome));
      lock.lock();
    }
  }
  // The last items may have finished while the count was being told.
  if (reported != count) {
    lock.unlock();
    finished(count);
  }
}

}  // namespace deadwood::cli
