#include "gpu/pipeline.h"

#include <cstddef>

#include <cuda_runtime.h>

namespace pv {

void runPipelineCUDA(float* source, float* output, RenderSettings settings) {
  // Work on the GPU that holds the frame.
  cudaPointerAttributes attributes{};
  if (cudaPointerGetAttributes(&attributes, source) == cudaSuccess) {
    cudaSetDevice(attributes.device);
  }

  // No stage runs yet: the frame passes through unchanged. A failed copy
  // stays in the runtime's last error, which the caller checks.
  const size_t bytes = static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height) *
                       static_cast<size_t>(settings.stride) * sizeof(float);
  cudaMemcpy(output, source, bytes, cudaMemcpyDeviceToDevice);
}

}  // namespace pv
