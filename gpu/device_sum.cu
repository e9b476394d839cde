#include "gpu/device_sum.h"

#if defined(__CUDACC__)
#include <thrust/execution_policy.h>
#include <thrust/functional.h>
#include <thrust/reduce.h>
#else
#include <thrust/system/detail/bad_alloc.h>
#include <thrust/system/system_error.h>

#include "cuda_cpu/control.h"
#endif

namespace pv {

#if !defined(__CUDACC__)
namespace {

// The film lab subtracts two sums of millions of similar values. A GPU adds
// them in a tree, so float rounding grows with log N; a running sum would
// grow with N and, over a large frame, drown the difference. Adding in the
// same tree shape keeps the stand-in's sums as accurate as the GPU's.
float pairwiseSum(const float* p, size_t n) {
  constexpr size_t kLeaf = 8;
  if (n <= kLeaf) {
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) sum += p[i];
    return sum;
  }
  const size_t half = n / 2;
  return pairwiseSum(p, half) + pairwiseSum(p + half, n - half);
}

}  // namespace
#endif

float deviceSum(const float* plane, size_t count) {
#if !defined(__CUDACC__)
  // The stand-in records the sum and says whether it is scripted to fail,
  // or whether the plane is not device memory (as the GPU would fault).
  using cuda_cpu::detail::SumOutcome;
  switch (cuda_cpu::detail::beginDeviceSum(plane, count)) {
    case SumOutcome::Run:
      break;
    case SumOutcome::BadAlloc:
      throw thrust::system::detail::bad_alloc("device sum: temporary storage allocation failed");
    case SumOutcome::SystemError:
      throw thrust::system::system_error(cudaErrorLaunchFailure, thrust::system::system_category(),
                                         "device sum: reduce failed");
    case SumOutcome::IllegalAddress:
      throw thrust::system::system_error(cudaErrorIllegalAddress, thrust::system::system_category(),
                                         "device sum: reduce failed");
  }
  return pairwiseSum(plane, count);
#else
  return thrust::reduce(thrust::device, plane, plane + count, 0.0f, thrust::plus<float>());
#endif
}

}  // namespace pv
