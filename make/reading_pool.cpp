// The reading threads and their queue.
#include "make/reading_pool.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

#include "make/disk_file.h"

int reading_thread_limit = 0;

namespace {

// A thread takes at most this many files from the queue at a time, and
// fewer when the queue is short, so that the others get theirs.
constexpr size_t kMostTaken = 16;

// Takes files from the queue until the pool stops.  The thread keeps a table
// of descriptors of its own: with one table for all, every open and close of
// every thread waits on the table's lock, and the threads read little faster
// than one.  (Where a thread cannot have a table of its own it shares the
// program's, as the directory handles of machine/dos_listing allow.)
void read_queue(ReadingPool &pool, DiskFiles &files, Arena &memory) {
  unshare(CLONE_FILES);
  bool counted = false;
  std::vector<ReadJob> taken;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(pool.mutex);
      ++pool.sleeping;
      pool.wake.wait(lock, [&] { return pool.stopping || !pool.jobs.empty(); });
      --pool.sleeping;
      if (pool.stopping) return;
      size_t share = pool.jobs.size() / (2 * pool.count) + 1;
      size_t count = std::min(share, kMostTaken);
      taken.assign(pool.jobs.begin(), pool.jobs.begin() + static_cast<long>(count));
      pool.jobs.erase(pool.jobs.begin(), pool.jobs.begin() + static_cast<long>(count));
    }
    if (!counted) {
      counted = true;
      ++pool.threads_that_read;
    }
    for (const ReadJob &job : taken) take_read_job(files, job, memory);
  }
}

}  // namespace

ReadingPool::~ReadingPool() { stop_reading_pool(*this); }

int reading_threads() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  int threads = std::clamp(cores, 1, 16);
  if (reading_thread_limit > 0) threads = std::min(threads, reading_thread_limit);
  return threads;
}

bool start_reading_pool(ReadingPool &pool, DiskFiles &files, int count) {
  for (int i = 0; i < count; ++i) pool.memory.push_back(std::make_unique<Arena>());
  pool.threads.reserve(static_cast<size_t>(count));
  pool.count = static_cast<size_t>(count);
  pool.running = true;
  for (int i = 0; i < count; ++i) {
    try {
      pool.threads.emplace_back(read_queue, std::ref(pool), std::ref(files), std::ref(*pool.memory[i]));
    } catch (const std::system_error &) {
      break;  // the threads started so far read
    }
  }
  if (pool.threads.empty()) pool.running = false;
  // The share each takes now reckons with the threads that started.
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.count = pool.threads.size();
  return pool.running;
}

bool reading_pool_running(const ReadingPool &pool) { return pool.running.load(std::memory_order_relaxed); }

void queue_reads(ReadingPool &pool, const ReadJob *jobs, size_t count) {
  if (count == 0) return;
  int sleeping;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.jobs.insert(pool.jobs.end(), jobs, jobs + count);
    sleeping = pool.sleeping;
  }
  if (sleeping == 0) return;
  if (count == 1)
    pool.wake.notify_one();
  else
    pool.wake.notify_all();
}

void stop_reading_pool(ReadingPool &pool) {
  if (pool.threads.empty()) return;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.stopping = true;
  }
  pool.wake.notify_all();
  for (std::thread &thread : pool.threads) thread.join();
  pool.threads.clear();
  pool.running = false;
  pool.jobs.clear();
  pool.stopping = false;
}
