// The threads that read a make run's sources and includes ahead of the run:
// a queue of files to look at, and threads that take them one at a time
// (make/disk_file does the looking).  The run itself never waits for the
// queue: a file it needs that no thread has taken yet it looks at itself.
//
// A run reads with as many threads as the machine has cores, at most 16,
// the run's own thread among them; a tree too small to gain from them is
// read by the run's thread alone.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "make/arena.h"

struct DiskFile;
struct DiskFiles;

// The most threads a run reads with, its own included: 0 is as many as the
// machine has cores (at most 16).  Tests set 1 for the one-thread run that a
// parallel run must agree with.
extern int reading_thread_limit;

// Reading starts once a run has met this many files to read.
constexpr size_t kSmallTree = 64;

// One file to look at: to read for include lines, or only to date.
struct ReadJob {
  DiskFile *file;
  bool read;
};

struct ReadingPool {
  std::vector<std::thread> threads;
  std::vector<std::unique_ptr<Arena>> memory;  // one for each thread
  // Set before the threads start, cleared once they have stopped.
  std::atomic<bool> running{false};
  size_t count = 0;  // the threads started (asked for, while they start); under mutex
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<ReadJob> jobs;
  int sleeping = 0;  // threads waiting for the queue
  bool stopping = false;
  // Threads that took at least one file.
  std::atomic<int> threads_that_read{0};
  ReadingPool() = default;
  ReadingPool(const ReadingPool &) = delete;
  ReadingPool &operator=(const ReadingPool &) = delete;
  ~ReadingPool();
};

// The threads a run reads with, its own included.
int reading_threads();

// Starts count threads reading the files' queue; true when at least one
// started.
bool start_reading_pool(ReadingPool &pool, DiskFiles &files, int count);

// True while threads are reading.
bool reading_pool_running(const ReadingPool &pool);

// Puts files at the end of the queue.
void queue_reads(ReadingPool &pool, const ReadJob *jobs, size_t count);

// Stops the threads and waits for them; files still queued are left for the
// run.
void stop_reading_pool(ReadingPool &pool);
