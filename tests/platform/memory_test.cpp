// Device memory: bookkeeping, checked copies, pointer attributes, injected
// allocation failures and the recording log.
#include <gtest/gtest.h>

#include <cuda_runtime.h>

#include <cstdint>
#include <vector>

#include "cuda_cpu/control.h"

namespace {

using cuda_cpu::control::Event;

class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    cuda_cpu::control::reset();
    cudaGetLastError();
  }
};

TEST_F(Memory, CopiesEveryKindAndChecksDeviceRanges) {
  float* a = nullptr;
  float* b = nullptr;
  ASSERT_EQ(cudaMalloc(&a, 16 * sizeof(float)), cudaSuccess);
  ASSERT_EQ(cudaMalloc(&b, 16 * sizeof(float)), cudaSuccess);
  std::vector<float> host(16), back(16, 0.0f);
  for (int i = 0; i < 16; ++i) host[i] = float(i);

  EXPECT_EQ(cudaMemcpy(a, host.data(), 64, cudaMemcpyHostToDevice), cudaSuccess);
  EXPECT_EQ(cudaMemcpyAsync(b, a, 64, cudaMemcpyDeviceToDevice), cudaSuccess);
  EXPECT_EQ(cudaMemcpy(back.data(), b, 64, cudaMemcpyDefault), cudaSuccess);
  EXPECT_EQ(back, host);
  EXPECT_EQ(cudaMemset(b + 8, 0, 32), cudaSuccess);
  EXPECT_EQ(cudaMemcpy(back.data(), b, 64, cudaMemcpyDeviceToHost), cudaSuccess);
  EXPECT_EQ(back[7], 7.0f);
  EXPECT_EQ(back[8], 0.0f);

  // Past the end of an allocation, or host memory where device memory is
  // named: rejected, nothing written.
  struct Case {
    void* dst;
    const void* src;
    size_t bytes;
    cudaMemcpyKind kind;
  };
  const Case bad[] = {
      {a + 8, host.data(), 64, cudaMemcpyHostToDevice},
      {back.data(), b + 1, 64, cudaMemcpyDeviceToHost},
      {host.data(), a, 64, cudaMemcpyDeviceToDevice},
      {a, b, 64, static_cast<cudaMemcpyKind>(7)},
      {a + 8, host.data(), 64, cudaMemcpyDefault},  // the direction inferred, the range still
                                                    // checked
      {back.data(), b + 1, 64, cudaMemcpyDefault},
  };
  for (const Case& c : bad) EXPECT_NE(cudaMemcpy(c.dst, c.src, c.bytes, c.kind), cudaSuccess);
  EXPECT_EQ(cudaMemset(a + 1, 0, 64), cudaErrorInvalidValue);
  EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidValue);
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);  // reading the error clears it

  // Only the default stream exists: another handle (a host's stream) is
  // refused, which is how renders prove they never use the host's stream.
  const auto foreign = reinterpret_cast<cudaStream_t>(std::uintptr_t{0x5000});
  EXPECT_EQ(cudaMemcpyAsync(b, a, 64, cudaMemcpyDeviceToDevice, foreign),
            cudaErrorInvalidResourceHandle);
  EXPECT_EQ(cudaMemsetAsync(b, 0, 64, foreign), cudaErrorInvalidResourceHandle);
  EXPECT_EQ(cudaStreamSynchronize(foreign), cudaErrorInvalidResourceHandle);
  EXPECT_EQ(cudaStreamSynchronize(0), cudaSuccess);
  EXPECT_EQ(cudaGetLastError(), cudaErrorInvalidResourceHandle);

  EXPECT_EQ(cuda_cpu::control::liveAllocations(), 2u);
  EXPECT_EQ(cudaFree(a), cudaSuccess);
  EXPECT_EQ(cudaFree(a), cudaErrorInvalidValue);  // twice
  EXPECT_EQ(cudaFree(b), cudaSuccess);
  EXPECT_EQ(cudaFree(nullptr), cudaSuccess);
  EXPECT_EQ(cuda_cpu::control::liveAllocations(), 0u);
}

TEST_F(Memory, PointerAttributes) {
  // Memory belongs to the device current when it was allocated.
  cuda_cpu::control::setDevices({{}, {}});
  ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
  float* other = nullptr;
  ASSERT_EQ(cudaMalloc(&other, 64), cudaSuccess);
  ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
  float* d = nullptr;
  ASSERT_EQ(cudaMalloc(&d, 64), cudaSuccess);
  float host = 0.0f;
  struct Case {
    const void* pointer;
    cudaMemoryType type;
    int device;
  };
  const Case cases[] = {
      {d, cudaMemoryTypeDevice, 0},
      {d + 15, cudaMemoryTypeDevice, 0},  // inside the allocation
      {other + 3, cudaMemoryTypeDevice, 1},
      {d + 16, cudaMemoryTypeUnregistered, -2},  // one past its end
      {&host, cudaMemoryTypeUnregistered, -2},
      {nullptr, cudaMemoryTypeUnregistered, -2},
  };
  for (const Case& c : cases) {
    cudaPointerAttributes attributes{};
    ASSERT_EQ(cudaPointerGetAttributes(&attributes, c.pointer), cudaSuccess);
    EXPECT_EQ(attributes.type, c.type) << c.pointer;
    EXPECT_EQ(attributes.device, c.device) << c.pointer;
  }
  cudaFree(other);
  cudaFree(d);
  cudaPointerAttributes freed{};
  cudaPointerGetAttributes(&freed, d);
  EXPECT_EQ(freed.type, cudaMemoryTypeUnregistered);
}

TEST_F(Memory, KthAllocationFailsOnce) {
  cuda_cpu::control::failAllocation(3);
  void* p[4] = {};
  EXPECT_EQ(cudaMalloc(&p[0], 8), cudaSuccess);
  EXPECT_EQ(cudaMalloc(&p[1], 8), cudaSuccess);
  EXPECT_EQ(cudaMalloc(&p[2], 8), cudaErrorMemoryAllocation);
  EXPECT_EQ(p[2], nullptr);
  EXPECT_EQ(cudaGetLastError(), cudaErrorMemoryAllocation);
  EXPECT_EQ(cudaMalloc(&p[3], 8), cudaSuccess);
  for (void* q : p) cudaFree(q);
}

TEST_F(Memory, RecordsAllocationsCopiesAndFrees) {
  cuda_cpu::control::startRecording();
  cuda_cpu::control::failAllocation(2);
  float* d = nullptr;
  float* none = nullptr;
  float host[4] = {};
  cudaMalloc(&d, sizeof host);
  cudaMalloc(&none, 4);
  cudaMemcpy(d, host, sizeof host, cudaMemcpyHostToDevice);
  cudaMemset(d, 0, 8);
  cudaFree(d);
  cuda_cpu::control::stopRecording();
  cudaMalloc(&d, 4);  // not recorded
  cudaFree(d);

  const std::vector<Event> log = cuda_cpu::control::recording();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].kind, Event::Malloc);
  EXPECT_EQ(log[0].bytes, 16u);
  EXPECT_FALSE(log[0].failed);
  EXPECT_EQ(log[1].kind, Event::Malloc);
  EXPECT_TRUE(log[1].failed);
  EXPECT_EQ(log[2].kind, Event::Memcpy);
  EXPECT_EQ(log[2].copyKind, cudaMemcpyHostToDevice);
  EXPECT_EQ(log[2].pointer, log[0].pointer);
  EXPECT_EQ(log[3].kind, Event::Memset);
  EXPECT_EQ(log[4].kind, Event::Free);
  EXPECT_EQ(log[4].pointer, log[0].pointer);
  EXPECT_NE(log[1].describe().find("failed"), std::string::npos);
}

__constant__ float gTable[4];

TEST_F(Memory, CopyToSymbol) {
  const float values[2] = {1.5f, 2.5f};
  EXPECT_EQ(cudaMemcpyToSymbol(gTable, values, sizeof values, sizeof(float)), cudaSuccess);
  EXPECT_EQ(gTable[1], 1.5f);
  EXPECT_EQ(gTable[2], 2.5f);
  EXPECT_EQ(cudaMemcpyToSymbol(gTable, values, sizeof values, 3 * sizeof(float)),
            cudaErrorInvalidValue);
}

}  // namespace
