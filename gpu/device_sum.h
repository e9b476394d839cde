// The sum of one float plane in device memory.
#pragma once

#include <cstddef>

namespace pv {

// Waits for the work queued so far and returns the sum of plane[0..count),
// added in single precision from 0. Failures surface as Thrust's exceptions:
// thrust::system::system_error for a CUDA error, thrust::system::detail::
// bad_alloc when its temporary storage cannot be allocated.
float deviceSum(const float* plane, size_t count);

}  // namespace pv
