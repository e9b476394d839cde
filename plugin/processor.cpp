// The CUDA entry of the image processor: pass the frame through or run the
// pipeline, then make sure the work is done and succeeded.
#include <cstddef>
#include <exception>
#include <new>

#include <cuda_runtime.h>

#include "gpu/pipeline.h"
#include "plugin/identity.h"
#include "plugin/plugin.h"

namespace pv {

namespace {

void check(cudaError_t error) {
  if (error == cudaSuccess) return;
  OFX::throwSuiteStatusException(error == cudaErrorMemoryAllocation ? kOfxStatErrMemory
                                                                    : kOfxStatFailed);
}

}  // namespace

void PallisundVell::processImagesCUDA() {
  if (_dstImg == nullptr || srcImg_ == nullptr) OFX::throwSuiteStatusException(kOfxStatFailed);
  float* const source = static_cast<float*>(srcImg_->getPixelData());
  float* const output = static_cast<float*>(_dstImg->getPixelData());
  const RenderSettings& s = settings_;

  // Clear an error left by earlier unrelated work so it is not blamed on us.
  cudaGetLastError();

  if (s.hostReady == 0 || s.gpuReady == 0 || renderSettingsNeutral(s)) {
    const size_t bytes = static_cast<size_t>(s.width) * static_cast<size_t>(s.height) *
                         static_cast<size_t>(s.stride) * sizeof(float);
    // The default stream, never the host's: we declare no stream support.
    check(cudaMemcpyAsync(output, source, bytes, cudaMemcpyDeviceToDevice, 0));
  } else {
    // The GPU stages fail by throwing (gpu/scratch.h): memory the device
    // cannot give, ours or Thrust's, is kOfxStatErrMemory; a refused launch
    // or copy, or a frame the pipeline cannot work on, is kOfxStatFailed.
    try {
      runPipelineCUDA(source, output, s);
    } catch (const std::bad_alloc&) {
      OFX::throwSuiteStatusException(kOfxStatErrMemory);
    } catch (const std::exception&) {
      OFX::throwSuiteStatusException(kOfxStatFailed);
    }
    check(cudaGetLastError());
  }
  // Without stream support, the frame must be complete when render returns;
  // waiting also surfaces a failure of the queued work.
  check(cudaStreamSynchronize(0));
}

}  // namespace pv
