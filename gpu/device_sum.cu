#include "gpu/device_sum.h"

#include <thrust/execution_policy.h>
#include <thrust/functional.h>
#include <thrust/reduce.h>

#if !defined(__CUDACC__)
#include <thrust/system/detail/bad_alloc.h>
#include <thrust/system/system_error.h>

#include "cuda_cpu/control.h"
#endif

namespace pv {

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
#endif
  return thrust::reduce(thrust::device, plane, plane + count, 0.0f, thrust::plus<float>());
}

}  // namespace pv
