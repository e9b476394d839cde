// The kernel executor: configuration checks, a pool of worker threads that
// run blocks in parallel, and the threads of a block, either as a plain loop
// or, once the kernel reaches __syncthreads, as fibers.
//
// Each block first runs its thread 0 as a fiber. If that thread finishes
// without reaching a barrier, the kernel has no barrier on this path and the
// other threads run as a plain loop, which costs no more than a function
// call each. If thread 0 stops at a barrier, every thread of the block gets a
// fiber and the block advances barrier by barrier. A thread that reaches a
// barrier its block-mates never reach fails the launch.
#include "cuda_cpu/launch.h"
#include "state.h"

#include <boost/context/fiber.hpp>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xmmintrin.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PV_ASAN_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define PV_ASAN_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <stdexcept>
#include <thread>

CUDA_CPU_API __thread uint3 threadIdx;
CUDA_CPU_API __thread uint3 blockIdx;
CUDA_CPU_API __thread dim3 blockDim;
CUDA_CPU_API __thread dim3 gridDim;

namespace cuda_cpu {
namespace {

namespace ctx = boost::context;

// Flush-to-zero and denormals-are-zero, as the GPU code is built.
constexpr unsigned kFlushDenormals = 0x8040;

// __syncthreads reached by a thread that runs in the plain loop: its block
// has threads that finished without reaching that barrier.
struct PartialBarrier {};

// ------------------------------------------------------------ fiber stacks
// Stacks are kept per OS thread, so a block of 1024 fibers costs no system
// call once the thread has run one such block. A guard page turns an
// overflow into a fault instead of corrupting a neighbour.
class StackPool {
 public:
  static constexpr size_t kSize = 256 * 1024;  // address space only; pages are touched as used

  ~StackPool() {
    // Every stack's mapping starts at sp - size; the whole kSize goes,
    // including the unused part above sp that take() leaves. A frame left
    // on a stack (a fiber unwound at a barrier, or never finished) keeps
    // AddressSanitizer's redzone marks; the next mapping at this address
    // must not inherit them.
    for (const ctx::stack_context& s : free_) {
      void* base = static_cast<char*>(s.sp) - s.size;
      PV_ASAN_UNPOISON(base, kSize);
      munmap(base, kSize);
    }
  }

  ctx::stack_context take() {
    if (!free_.empty()) {
      ctx::stack_context s = free_.back();
      free_.pop_back();
      // The previous fiber's frames are gone: clear their redzone marks.
      PV_ASAN_UNPOISON(static_cast<char*>(s.sp) - s.size, s.size);
      return s;
    }
    void* base = mmap(nullptr, kSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    mprotect(base, static_cast<size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE);
    // Stack tops 256 KiB apart would all fall into the same cache sets, and a
    // block switches between 1024 of them; start each a different distance
    // below its top so that their hot frames spread over the caches.
    const size_t colour = (created_++ % 251) * 256;
    ctx::stack_context s;
    s.size = kSize - colour;
    s.sp = static_cast<char*>(base) + kSize - colour;
    return s;
  }
  void give(const ctx::stack_context& s) { free_.push_back(s); }

 private:
  std::vector<ctx::stack_context> free_;
  size_t created_ = 0;
};

struct PooledStack {
  StackPool* pool;
  ctx::stack_context* taken;  // where the fiber keeps its stack's bounds
  ctx::stack_context allocate() { return *taken = pool->take(); }
  void deallocate(ctx::stack_context& s) noexcept { pool->give(s); }
};

// ----------------------------------------------------------- block threads
// One simulated thread of a block. Its fiber is kept for later blocks: after
// running the kernel for one thread it waits, idle, for the next one, so a
// kernel with barriers pays for four context switches per thread and no
// fiber creation.
struct SimThread {
  uint3 index{};
  const KernelThunks* task = nullptr;
  ctx::fiber fiber;                 // suspended: idle, or waiting at a barrier
  ctx::fiber* scheduler = nullptr;  // lives in the fiber's own frame
  ctx::stack_context stack{};       // the fiber's stack
  bool finished = false;
  bool atBarrier = false;
  std::exception_ptr error;
};

// What one OS thread keeps for running blocks. The stacks outlive the fibers.
struct BlockThreads {
  StackPool stacks;
  std::vector<SimThread> threads = std::vector<SimThread>(1024);
};

// The simulated thread running as a fiber on this OS thread, if any.
__thread SimThread* tCurrent __attribute__((tls_model("initial-exec"))) = nullptr;

struct Job {
  dim3 grid, block;
  const KernelThunks* thunks;
  uint64_t total;
  std::atomic<uint64_t> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t done = 0;  // guarded by mutex
  int users = 0;      // workers holding the job, guarded by mutex
  std::string failure;
};

// Frames that an exception unwinds keep their AddressSanitizer redzone marks
// when they lie on a fiber's stack, which the sanitizer does not know of and
// so cannot clean; the next frames there (or the sanitizer's own handling
// of the next throw) would trip over them. Called on the fiber by the frame
// that caught the exception: everything below it is dead.
void clearUnwoundFrames(const ctx::stack_context& stack) {
#if defined(__SANITIZE_ADDRESS__)
  char* bottom = static_cast<char*>(stack.sp) - stack.size;
  char* here = static_cast<char*>(__builtin_frame_address(0));
  if (here > bottom && here <= static_cast<char*>(stack.sp))
    PV_ASAN_UNPOISON(bottom, static_cast<size_t>(here - bottom));
#else
  (void)stack;
#endif
}

// Runs the thread's task from the start, in its fiber.
void startThread(SimThread& t, StackPool& stacks, const KernelThunks& task, uint3 index) {
  t.index = index;
  t.task = &task;
  t.finished = false;
  t.atBarrier = false;
  t.error = nullptr;
  if (!t.fiber) {
    t.fiber = ctx::fiber(std::allocator_arg, PooledStack{&stacks, &t.stack},
                         [&t](ctx::fiber&& scheduler) {
                           t.scheduler = &scheduler;
                           for (;;) {
                             try {
                               t.task->runThread(t.task->context);
                             } catch (const ctx::detail::forced_unwind&) {
                               clearUnwoundFrames(t.stack);
                               throw;
                             } catch (...) {
                               clearUnwoundFrames(t.stack);
                               t.error = std::current_exception();
                             }
                             t.finished = true;
                             scheduler = std::move(scheduler).resume();  // idle until the next task
                           }
                           return std::move(scheduler);
                         });
  }
}

void resumeThread(SimThread& t) {
  threadIdx = t.index;
  t.atBarrier = false;
  tCurrent = &t;
  t.fiber = std::move(t.fiber).resume();
  tCurrent = nullptr;
}

std::string where(const uint3& block) {
  return "block (" + std::to_string(block.x) + "," + std::to_string(block.y) + "," +
         std::to_string(block.z) + ")";
}

std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs the block as fibers, barrier by barrier; thread 0 has already run up
// to its first barrier.
std::string runFibers(BlockThreads& state, const KernelThunks& thunks, const dim3& block,
                      unsigned n) {
  std::vector<SimThread>& threads = state.threads;
  unsigned linear = 1;
  for (unsigned z = 0; z < block.z; ++z)
    for (unsigned y = 0; y < block.y; ++y)
      for (unsigned x = (y == 0 && z == 0) ? 1 : 0; x < block.x; ++x, ++linear)
        startThread(threads[linear], state.stacks, thunks, uint3{x, y, z});
  for (unsigned from = 1;; from = 0) {
    unsigned waiting = from, finished = 0;  // thread 0 waits when the first round starts
    for (unsigned i = from; i < n; ++i) {
      SimThread& t = threads[i];
      resumeThread(t);
      if (t.error) return describe(t.error);
      waiting += t.atBarrier;
      finished += t.finished;
    }
    if (waiting == 0) return {};
    if (finished > 0)
      return "__syncthreads reached by only part of " + where(blockIdx) + " (" +
             std::to_string(waiting) + " of " + std::to_string(n) + " threads)";
  }
}

// Runs one block; returns an empty string or what went wrong.
std::string runBlock(Job& job, uint64_t linear) {
  thread_local BlockThreads state;
  BlockThreads& local = state;
  const dim3 g = job.grid;
  blockIdx = uint3{static_cast<unsigned>(linear % g.x), static_cast<unsigned>((linear / g.x) % g.y),
                   static_cast<unsigned>(linear / (uint64_t(g.x) * g.y))};
  blockDim = job.block;
  gridDim = job.grid;
  const KernelThunks& thunks = *job.thunks;
  const unsigned n = job.block.x * job.block.y * job.block.z;

  // Thread 0 in a fiber tells whether this block needs fibers at all.
  SimThread& first = local.threads[0];
  std::string failure;
  try {
    startThread(first, local.stacks, thunks, uint3{0, 0, 0});
    resumeThread(first);
    if (first.error) {
      failure = describe(first.error);
    } else if (first.finished) {
      try {
        thunks.runThreads(thunks.context, 1);
      } catch (const PartialBarrier&) {
        failure = "__syncthreads reached by only part of " + where(blockIdx) +
                  " (thread 0 finished without it)";
      }
    } else {
      failure = runFibers(local, thunks, job.block, n);
    }
  } catch (...) {  // a kernel's own exception, or no stack for a fiber
    failure = describe(std::current_exception());
  }
  // A thread still inside the kernel, or started but never run (a failed
  // block), is unwound now; its fiber is made afresh when next needed.
  for (unsigned i = 0; i < n; ++i)
    if (!local.threads[i].finished) local.threads[i].fiber = ctx::fiber();
  return failure;
}

// Claims and runs blocks of the job until none is left.
void runBlocks(Job& job) {
  for (;;) {
    const uint64_t b = job.next.fetch_add(1);
    if (b >= job.total) return;
    std::string failure;
    try {
      failure = runBlock(job, b);
    } catch (...) {
      failure = describe(std::current_exception());
    }
    std::lock_guard lock(job.mutex);
    if (!failure.empty() && job.failure.empty()) job.failure = std::move(failure);
    if (++job.done == job.total) job.changed.notify_all();
  }
}

// ------------------------------------------------------------------- pool
class Pool {
 public:
  Pool() {
    cpu_set_t set;
    unsigned cpus = 1;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = static_cast<unsigned>(CPU_COUNT(&set));
    // The launching thread works too.
    const unsigned workers = cpus > 1 ? cpus - 1 : 1;
    for (unsigned i = 0; i < workers; ++i) std::thread([this] { work(); }).detach();
  }

  void submit(Job& job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(&job);
    }
    wake_.notify_all();
  }

  void withdraw(Job& job) {
    std::lock_guard lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
      if (*it == &job) {
        jobs_.erase(it);
        return;
      }
  }

 private:
  void work() {
    _mm_setcsr(_mm_getcsr() | kFlushDenormals);
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        job = jobs_.front();
        if (job->next.load() >= job->total) {  // nothing left to claim: stop offering it
          jobs_.pop_front();
          continue;
        }
        std::lock_guard jobLock(job->mutex);
        ++job->users;
      }
      runBlocks(*job);
      std::lock_guard jobLock(job->mutex);
      --job->users;
      job->changed.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job*> jobs_;
};

Pool& pool() {
  static Pool* p = new Pool;  // its threads live as long as the process
  return *p;
}

bool validConfiguration(const dim3& grid, const dim3& block) {
  if (block.x < 1 || block.y < 1 || block.z < 1 || grid.x < 1 || grid.y < 1 || grid.z < 1)
    return false;
  if (block.x > 1024 || block.y > 1024 || block.z > 64) return false;
  if (uint64_t(block.x) * block.y * block.z > 1024) return false;
  return grid.x <= 2147483647u && grid.y <= 65535 && grid.z <= 65535;
}

// Whether this launch is the one scripted to be rejected.
bool scriptedRejection() {
  Platform& p = platform();
  std::lock_guard lock(p.mutex);
  return p.launchesUntilFailure > 0 && --p.launchesUntilFailure == 0;
}

}  // namespace

void execute(const char* name, dim3 grid, dim3 block, const KernelThunks& thunks) {
  const bool valid = validConfiguration(grid, block);
  const bool scripted = valid && scriptedRejection();
  if (recordingOn()) {
    control::Event e{};
    e.kind = control::Event::Launch;
    e.name = name;
    e.grid = grid;
    e.block = block;
    e.arguments = thunks.formatArguments(thunks.context);
    e.rejected = !valid || scripted;
    record(std::move(e));
  }
  if (!valid) {
    setError(cudaErrorInvalidConfiguration);
    return;
  }
  if (scripted) {
    setError(cudaErrorLaunchOutOfResources);
    return;
  }
  if (recordOnly()) return;

  Job job;
  job.grid = grid;
  job.block = block;
  job.thunks = &thunks;
  job.total = uint64_t(grid.x) * grid.y * grid.z;

  // The kernel sees this thread's indices and shared memory; keep the
  // caller's own values and floating-point mode intact around the blocks.
  const unsigned csr = _mm_getcsr();
  const uint3 savedThread = threadIdx, savedBlock = blockIdx;
  const dim3 savedBlockDim = blockDim, savedGridDim = gridDim;
  _mm_setcsr(csr | kFlushDenormals);
  if (job.total > 1) pool().submit(job);
  runBlocks(job);
  _mm_setcsr(csr);
  threadIdx = savedThread, blockIdx = savedBlock, blockDim = savedBlockDim, gridDim = savedGridDim;
  if (job.total > 1) {
    pool().withdraw(job);
    std::unique_lock lock(job.mutex);
    job.changed.wait(lock, [&] { return job.done == job.total && job.users == 0; });
  }
  if (!job.failure.empty()) {
    std::fprintf(stderr, "cuda_cpu: kernel %s failed: %s\n", name, job.failure.c_str());
    setError(cudaErrorLaunchFailure);
  }
}

}  // namespace cuda_cpu

void __syncthreads() {
  using namespace cuda_cpu;
  SimThread* self = tCurrent;
  if (!self) throw PartialBarrier{};
  self->atBarrier = true;
  *self->scheduler = std::move(*self->scheduler).resume();
}
