// The executor: shared-memory tiles with a barrier, grid-stride coverage,
// configuration checks, concurrency and the floating-point mode.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>
#include <xmmintrin.h>

#include "cuda_cpu/control.h"
#include "gpu/launch.h"

namespace {

// A 32x32 tile transpose through a padded shared tile: the barrier makes
// every thread's load visible to the thread that stores it.
__global__ void transposeTile(const float* src, float* dst, int width, int height) {
  __shared__ float tile[32][33];
  unsigned x = blockIdx.x * 32 + threadIdx.x;
  unsigned y = blockIdx.y * 32 + threadIdx.y;
  if (x < unsigned(width) && y < unsigned(height))
    tile[threadIdx.y][threadIdx.x] = src[y * width + x];
  __syncthreads();
  x = blockIdx.y * 32 + threadIdx.x;
  y = blockIdx.x * 32 + threadIdx.y;
  if (x < unsigned(height) && y < unsigned(width))
    dst[y * height + x] = tile[threadIdx.x][threadIdx.y];
}

__global__ void countGridStride(int* hits, int n) {
  for (int i = blockIdx.x * blockDim.x + threadIdx.x; i < n; i += blockDim.x * gridDim.x)
    hits[i] += 1;
}

__global__ void addOne(float* data, int n) {
  // Every block of the grid has its own elements, whatever its shape.
  const int block = (blockIdx.z * gridDim.y + blockIdx.y) * gridDim.x + blockIdx.x;
  const int i = block * blockDim.x + threadIdx.x;
  if (i < n) data[i] += 1.0f;
}

// Per element: a result that would be denormal, and a test of a denormal
// input against zero.
__global__ void denormals(const float* in, float* out, int n) {
  const int i = blockIdx.x * blockDim.x + threadIdx.x;
  if (i >= n) return;
  out[2 * i] = in[2 * i] * 0.5f;
  out[2 * i + 1] = in[2 * i + 1] > 0.0f ? 1.0f : 0.0f;
}

// Threads leaveFrom..leaveTo-1 leave before the barrier the others wait at.
__global__ void partialBarrier(float* data, int leaveFrom, int leaveTo) {
  const int i = threadIdx.x;
  if (i >= leaveFrom && i < leaveTo) return;
  __syncthreads();
  data[blockIdx.x * blockDim.x + i] = 1.0f;  // each block its own elements
}

template <class T>
T* deviceAlloc(size_t n) {
  T* p = nullptr;
  EXPECT_EQ(cudaMalloc(&p, n * sizeof(T)), cudaSuccess);
  return p;
}

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    cuda_cpu::control::reset();
    cudaGetLastError();
  }
};

TEST_F(Launch, SharedTileTransposeWithBarrier) {
  for (auto [w, h] : {std::pair{33, 17}, {1, 1}, {1000, 3}}) {
    std::vector<float> in(size_t(w) * h);
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(i);
    float* src = deviceAlloc<float>(in.size());
    float* dst = deviceAlloc<float>(in.size());
    cudaMemcpy(src, in.data(), in.size() * 4, cudaMemcpyHostToDevice);
    PV_LAUNCH(transposeTile, dim3(divUp(w, 32), divUp(h, 32)), dim3(32, 32), src, dst, w, h);
    ASSERT_EQ(cudaGetLastError(), cudaSuccess);
    std::vector<float> out(in.size());
    cudaMemcpy(out.data(), dst, out.size() * 4, cudaMemcpyDeviceToHost);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(out[size_t(x) * h + y], in[size_t(y) * w + x]) << w << "x" << h;
    cudaFree(src);
    cudaFree(dst);
  }
}

TEST_F(Launch, GridStrideOnOneBlockCoversEveryElement) {
  for (int n : {1, 1023, 1024, 2047}) {
    int* hits = deviceAlloc<int>(n);
    cudaMemset(hits, 0, n * sizeof(int));
    PV_LAUNCH(countGridStride, 1, 1024, hits, n);
    std::vector<int> out(n);
    cudaMemcpy(out.data(), hits, n * sizeof(int), cudaMemcpyDeviceToHost);
    for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], 1) << "n=" << n << " element " << i;
    cudaFree(hits);
  }
}

TEST_F(Launch, RejectedConfigurationRunsNothingAndSetsTheError) {
  struct Case {
    dim3 grid, block;
  };
  const Case cases[] = {
      {dim3(1), dim3(1025)},      {dim3(1), dim3(32, 33)},
      {dim3(1), dim3(1, 1025)},   {dim3(1), dim3(1, 1, 65)},
      {dim3(1), dim3(0)},         {dim3(0), dim3(32)},
      {dim3(1, 65536), dim3(32)}, {dim3(1, 1, 65536), dim3(32)},
  };
  float* data = deviceAlloc<float>(2048);
  cudaMemset(data, 0, 2048 * sizeof(float));
  cuda_cpu::control::startRecording();
  for (const Case& c : cases) {
    PV_LAUNCH(addOne, c.grid, c.block, data, 2048);
    EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidConfiguration)
        << c.grid.x << "," << c.grid.y << "," << c.grid.z << " / " << c.block.x << "," << c.block.y
        << "," << c.block.z;
  }
  const auto log = cuda_cpu::control::recording();
  ASSERT_EQ(log.size(), std::size(cases));
  for (const auto& e : log) EXPECT_TRUE(e.rejected);
  std::vector<float> out(2048);
  cudaMemcpy(out.data(), data, out.size() * 4, cudaMemcpyDeviceToHost);
  for (float v : out) ASSERT_EQ(v, 0.0f);

  // The largest accepted shapes run.
  PV_LAUNCH(addOne, dim3(2), dim3(1024), data, 2048);
  PV_LAUNCH(addOne, dim3(1), dim3(16, 1, 64), data, 2048);
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
  cudaFree(data);
}

TEST_F(Launch, ConcurrentLaunchesFromTwoHostThreadsAreIndependent) {
  // One thread runs a barrier-free kernel, the other transposes through
  // shared tiles (fibers), both many times over while the other does too.
  static constexpr int n = 1 << 16, w = 65, h = 40, rounds = 50;
  std::vector<float> counted, transposed;
  cudaError_t countError = cudaErrorUnknown, transposeError = cudaErrorUnknown;
  std::thread counter([&] {
    float* d = deviceAlloc<float>(n);
    cudaMemset(d, 0, n * sizeof(float));
    for (int r = 0; r < rounds; ++r) PV_LAUNCH(addOne, divUp(n, 256), 256, d, n);
    countError = cudaGetLastError();
    counted.resize(n);
    cudaMemcpy(counted.data(), d, n * sizeof(float), cudaMemcpyDeviceToHost);
    cudaFree(d);
  });
  std::thread transposer([&] {
    std::vector<float> in(w * h);
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(i);
    float* a = deviceAlloc<float>(in.size());
    float* b = deviceAlloc<float>(in.size());
    cudaMemcpy(a, in.data(), in.size() * 4, cudaMemcpyHostToDevice);
    for (int r = 0; r < rounds; ++r) {  // there and back
      PV_LAUNCH(transposeTile, dim3(divUp(w, 32), divUp(h, 32)), dim3(32, 32), a, b, w, h);
      PV_LAUNCH(transposeTile, dim3(divUp(h, 32), divUp(w, 32)), dim3(32, 32), b, a, h, w);
    }
    transposeError = cudaGetLastError();
    transposed.resize(in.size());
    cudaMemcpy(transposed.data(), a, in.size() * 4, cudaMemcpyDeviceToHost);
    cudaFree(a);
    cudaFree(b);
  });
  counter.join();
  transposer.join();
  EXPECT_EQ(countError, cudaSuccess);
  EXPECT_EQ(transposeError, cudaSuccess);
  for (int i = 0; i < n; ++i) ASSERT_EQ(counted[i], float(rounds));
  for (int i = 0; i < w * h; ++i) ASSERT_EQ(transposed[i], float(i));

  // Each host thread reads only its own last error.
  cudaGetLastError();
  std::thread([] { PV_LAUNCH(addOne, 0, 32, nullptr, 0); }).join();
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
}

// Mappings of this process, one per line of /proc/self/maps.
size_t mappings() {
  std::ifstream maps("/proc/self/maps");
  return std::count(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>(), '\n');
}

TEST_F(Launch, AHostThreadThatEndsReleasesItsFiberStacks) {
  // A block with a barrier gives each of its 1024 threads a stack of the
  // launching thread's own; when that thread ends they must all go, or a
  // host whose threads come and go runs out of mappings.
  const int w = 32, h = 32;
  float* a = deviceAlloc<float>(w * h);
  float* b = deviceAlloc<float>(w * h);
  std::thread([&] { PV_LAUNCH(transposeTile, 1, dim3(32, 32), a, b, w, h); }).join();  // warm-up
  const size_t before = mappings();
  for (int i = 0; i < 3; ++i)
    std::thread([&] { PV_LAUNCH(transposeTile, 1, dim3(32, 32), a, b, w, h); }).join();
  EXPECT_LT(mappings(), before + 16);
  cudaFree(a);
  cudaFree(b);
}

TEST_F(Launch, ABlockWhoseStacksRunOutFailsAndLeavesNothingBehind) {
  // A fresh host thread has no fiber stacks yet; with the address space
  // capped it gets only some of the 1024 a barrier block needs. That launch
  // fails; once the cap is lifted the next one on the same thread starts
  // afresh instead of resuming the first one's half-started threads.
  const int w = 32, h = 32;
  std::vector<float> in(w * h);
  for (size_t i = 0; i < in.size(); ++i) in[i] = float(i);
  float* a = deviceAlloc<float>(in.size());
  float* b = deviceAlloc<float>(in.size());
  cudaMemcpy(a, in.data(), in.size() * 4, cudaMemcpyHostToDevice);
  cudaError_t capped = cudaSuccess, after = cudaErrorUnknown;
  bool cappable = true;
  std::thread([&] {
    rlimit saved{};
    getrlimit(RLIMIT_AS, &saved);
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    rlimit cap = saved;
    cap.rlim_cur =
        pages * size_t(sysconf(_SC_PAGESIZE)) + (64u << 20);  // room for about 250 stacks
    if (setrlimit(RLIMIT_AS, &cap) != 0) {                    // a hard limit lower still
      cappable = false;
      return;
    }
    PV_LAUNCH(transposeTile, 1, dim3(32, 32), a, b, w, h);
    setrlimit(RLIMIT_AS, &saved);
    capped = cudaGetLastError();
    PV_LAUNCH(transposeTile, 1, dim3(32, 32), a, b, w, h);
    after = cudaGetLastError();
  }).join();
  if (!cappable) {
    cudaFree(a);
    cudaFree(b);
    GTEST_SKIP() << "the address space cannot be capped here";
  }
  EXPECT_EQ(capped, cudaErrorLaunchFailure);
  ASSERT_EQ(after, cudaSuccess);
  std::vector<float> out(in.size());
  cudaMemcpy(out.data(), b, out.size() * 4, cudaMemcpyDeviceToHost);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(out[size_t(x) * h + y], in[size_t(y) * w + x]);
  cudaFree(a);
  cudaFree(b);
}

TEST_F(Launch, BarrierReachedByPartOfABlockFailsTheLaunch) {
  float* data = deviceAlloc<float>(2 * 64);
  struct Case {
    int leaveFrom, leaveTo;
    cudaError_t expected;
  };
  const Case cases[] = {
      {40, 64, cudaErrorLaunchFailure},  // thread 0 waits at the barrier: found among the fibers
      {0, 1, cudaErrorLaunchFailure},    // thread 0 leaves, the rest wait: found in the plain loop
      {0, 64, cudaSuccess},              // nobody reaches it
      {64, 64, cudaSuccess},             // everybody does
  };
  for (const Case& c : cases) {
    PV_LAUNCH(partialBarrier, 2, 64, data, c.leaveFrom, c.leaveTo);
    EXPECT_EQ(cudaGetLastError(), c.expected) << c.leaveFrom << ".." << c.leaveTo;
  }
  cudaFree(data);
}

TEST_F(Launch, KernelsFlushDenormalsAndTheCallerKeepsItsMode) {
  // One block runs on the launching thread alone; thousands also keep the
  // pool's workers busy, which must flush as well. Denormal inputs read as
  // zero, and denormal results become zero.
  for (int blocks : {1, 4096}) {
    const int n = blocks * 64;
    std::vector<float> host(2 * size_t(n));
    for (int i = 0; i < n; ++i) {
      host[2 * i] = FLT_MIN;                                       // halved: denormal
      host[2 * i + 1] = std::numeric_limits<float>::denorm_min();  // read as zero
    }
    float* in = deviceAlloc<float>(host.size());
    float* out = deviceAlloc<float>(host.size());
    cudaMemcpy(in, host.data(), host.size() * 4, cudaMemcpyHostToDevice);
    const unsigned before = _mm_getcsr();
    PV_LAUNCH(denormals, blocks, 64, in, out, n);
    EXPECT_EQ(_mm_getcsr(), before);
    cudaMemcpy(host.data(), out, host.size() * 4, cudaMemcpyDeviceToHost);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(host[2 * i], 0.0f) << blocks << " blocks, element " << i;
      ASSERT_EQ(host[2 * i + 1], 0.0f) << blocks << " blocks, element " << i;
    }
    cudaFree(in);
    cudaFree(out);
  }
}

TEST_F(Launch, RecordsKernelNameShapeAndArguments) {
  float* d = deviceAlloc<float>(4);
  struct Params {
    float a[3];
  };
  cuda_cpu::control::startRecording();
  PV_LAUNCH(addOne, dim3(1, 2, 3), dim3(4), d, 4);
  cuda_cpu::control::stopRecording();
  const auto log = cuda_cpu::control::recording();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, cuda_cpu::control::Event::Launch);
  EXPECT_EQ(log[0].name, "addOne");
  EXPECT_EQ(log[0].grid.y, 2u);
  EXPECT_EQ(log[0].grid.z, 3u);
  EXPECT_EQ(log[0].block.x, 4u);
  ASSERT_EQ(log[0].arguments.size(), 2u);
  EXPECT_EQ(log[0].arguments[1], "4");
  EXPECT_EQ(cuda_cpu::detail::formatArgument(1.5f), "1.5");
  EXPECT_EQ(cuda_cpu::detail::formatArgument(true), "true");
  EXPECT_EQ(cuda_cpu::detail::formatArgument(Params{}), "<struct 12 bytes>");
  cudaFree(d);
}

TEST_F(Launch, ScriptedRejectionRefusesOnlyTheKthLaunch) {
  float* data = deviceAlloc<float>(4);
  cudaMemset(data, 0, 4 * sizeof(float));
  cuda_cpu::control::failLaunch(2);
  cuda_cpu::control::startRecording();
  for (int k = 0; k < 3; ++k) {
    PV_LAUNCH(addOne, dim3(1), dim3(4), data, 4);
    EXPECT_EQ(cudaGetLastError(), k == 1 ? cudaErrorLaunchOutOfResources : cudaSuccess) << k;
  }
  const auto log = cuda_cpu::control::recording();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_FALSE(log[0].rejected);
  EXPECT_TRUE(log[1].rejected);
  EXPECT_FALSE(log[2].rejected);
  float out[4];
  cudaMemcpy(out, data, sizeof out, cudaMemcpyDeviceToHost);
  EXPECT_EQ(out[0], 2.0f);  // two of the three launches ran
  cudaFree(data);
}

TEST_F(Launch, RecordOnlyRecordsAndChecksButDoesNoWork) {
  float* data = deviceAlloc<float>(4);
  const float ones[4] = {1, 1, 1, 1};
  cudaMemcpy(data, ones, sizeof ones, cudaMemcpyHostToDevice);
  cuda_cpu::control::setRecordOnly(true);
  cuda_cpu::control::startRecording();
  PV_LAUNCH(addOne, dim3(1), dim3(4), data, 4);
  cudaMemset(data, 0, sizeof ones);
  const float twos[4] = {2, 2, 2, 2};
  cudaMemcpy(data, twos, sizeof twos, cudaMemcpyHostToDevice);
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
  PV_LAUNCH(addOne, dim3(1), dim3(2048), data, 4);  // still checked
  EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidConfiguration);
  EXPECT_EQ(cuda_cpu::control::recording().size(), 4u);
  cuda_cpu::control::setRecordOnly(false);
  float out[4];
  cudaMemcpy(out, data, sizeof out, cudaMemcpyDeviceToHost);
  for (float v : out) EXPECT_EQ(v, 1.0f);
  cudaFree(data);
}

}  // namespace
