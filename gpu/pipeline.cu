#include "gpu/pipeline.h"

#include <climits>
#include <string>

#include <cuda_runtime.h>

#include "gpu/detail_pass.h"
#include "gpu/encoding_kernels.h"
#include "gpu/film_stage.h"
#include "gpu/halation_stage.h"
#include "gpu/kernels/exposure.h"
#include "gpu/kernels/soft_clip.h"
#include "gpu/launch.h"
#include "gpu/scratch.h"

namespace pv {

namespace {

// The stages a render's settings switch on, worked out once.
struct Switches {
  bool detail, film, exposure, halation, inputSoftClip, negativeSoftClip, hdr;

  explicit Switches(const RenderSettings& s)
      : detail(!s.pitchBypass && s.ensemblePitch != 1.0f),
        film(s.cameraStockIndex != 0 || !s.printDisplayBypass),
        exposure(s.exposure != 0.0f),
        halation(!s.halationBypass),
        inputSoftClip(s.softClipsOn != 0),
        // The negative's clip belongs to a camera stock; without one it has
        // nothing to act on.
        negativeSoftClip(s.negSoftClipOn && s.cameraStockIndex != 0),
        hdr(s.hdrCompOn && hasSceneLinearKernels(s.colourSpace)) {}
};

// The largest frame the kernels can address: their pixel index is a 32-bit
// int, and a grid holds at most 65,535 blocks in y (the pixel grid puts
// tiles of 32 rows there, the transposed one tiles of 32 columns).
void checkFrame(const RenderSettings& s) {
  const auto refuse = [&](const char* why) {
    throw GpuFailure("frame of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                     " pixels: " + why);
  };
  if (s.stride != 4) refuse("pixels must be 4 floats (RGBA)");
  if (floatCount(s.width, s.height, s.stride) > static_cast<size_t>(INT_MAX)) {
    refuse("more than 2^31 floats, beyond the GPU kernels' pixel index");
  }
  if (divUp(s.height, 32) > 65535 || divUp(s.width, 32) > 65535) {
    refuse("more than 65,535 tiles of 32 pixels in one direction, beyond a GPU grid");
  }
}

// Makes current the GPU that holds the frame. Both images must be memory
// the GPU can address: device or managed memory.
void selectDevice(const float* source, const float* output) {
  int device = 0;
  for (const float* image : {source, output}) {
    cudaPointerAttributes attributes{};
    if (cudaPointerGetAttributes(&attributes, image) != cudaSuccess) {
      cudaGetLastError();
      throw GpuFailure("image memory: pointer attributes cannot be read");
    }
    if (attributes.type != cudaMemoryTypeDevice && attributes.type != cudaMemoryTypeManaged) {
      throw GpuFailure("image memory: not device memory");
    }
    if (image == source) device = attributes.device;
  }
  if (cudaSetDevice(device) != cudaSuccess) {
    cudaGetLastError();
    throw GpuFailure("cannot make the frame's GPU current");
  }
}

class Pipeline {
 public:
  Pipeline(float* src, float* dst, const RenderSettings& s)
      : src_(src), dst_(dst), s_(s), on_(s), grid_(pixelGrid(s.width, s.height)) {}

  void run() {
    if (!on_.detail && !on_.film) {
      pathWithoutDetailOrFilm();
    } else if (!on_.detail) {
      pathWithFilm();
    } else {
      pathWithDetail();
    }
  }

 private:
  // Exposure, halation and the input soft clip, the output at once.
  void pathWithoutDetailOrFilm() {
    if (on_.inputSoftClip) {
      exposeInPlace(src_);
      if (on_.halation) runHalationCUDA(src_, dst_, s_);
      PV_LAUNCH_CHECKED(highlights_shadows_Kernel_in_out, grid_, pixelBlock(), src_, dst_, s_.width,
                        s_.height, s_.stride, s_.softClipsHighlightsCeiling,
                        s_.softClipsHighlightsRecover, s_.softClipsShadowsCeiling,
                        s_.softClipsShadowsRecover);
    } else if (on_.exposure) {
      exposeCopy(src_, dst_);
      if (on_.halation) runHalationCUDA(dst_, src_, s_);
    } else {
      // The halation stage writes colour only: the output's alpha (and,
      // with no stage on at all, the whole frame) comes from this copy.
      copyDevice(dst_, src_, floatCount(s_.width, s_.height, s_.stride));
      if (on_.halation) runHalationCUDA(src_, dst_, s_);
    }
  }

  // The look up to the negative on `src`, then the film stage into `dst`.
  void pathWithFilm() {
    exposeInPlace(src_);
    if (on_.halation) runHalationCUDA(src_, dst_, s_);
    if (on_.inputSoftClip) inputSoftClip(src_);
    if (on_.negativeSoftClip) negativeSoftClip(src_);
    if (on_.hdr) {
      launchCompress(src_, dst_, s_);
      runFilmCUDA(src_, dst_, s_);
      launchExpand(src_, dst_, s_);
    } else {
      runFilmCUDA(src_, dst_, s_);
    }
  }

  // The detail pass works in normalized Lab: `src` holds the Lab image, the
  // pass builds the new one in `dst`, which then goes back to the encoding
  // (and through the film stage when it is on).
  void pathWithDetail() {
    ScratchBuffer blurPlane(floatCount(s_.width, s_.height, 1));
    exposeInPlace(src_);
    if (on_.halation) runHalationCUDA(src_, dst_, s_);
    if (on_.inputSoftClip) inputSoftClip(src_);
    // With HDR compensation the compress is part of the way into Lab, and
    // the negative's clip comes before it, on the linear image.
    if (on_.hdr && on_.negativeSoftClip) negativeSoftClip(src_);
    launchToLab(src_, dst_, s_, on_.hdr);
    runDetailPass(src_, dst_, blurPlane.get(), s_);
    blurPlane.release();

    if (!on_.film) {
      launchFromLab(dst_, s_, on_.hdr);
      return;
    }
    launchFromLab(dst_, s_, false);
    if (on_.hdr) {
      runFilmCUDA(dst_, src_, s_);
      launchExpand(src_, dst_, s_);
    } else {
      if (on_.negativeSoftClip) negativeSoftClip(dst_);
      runFilmCUDA(dst_, src_, s_);
    }
  }

  void exposeInPlace(float* io) {
    if (!on_.exposure) return;
    if (s_.exposureMode == 2) {
      PV_LAUNCH_CHECKED(exposure_log, grid_, pixelBlock(), io, s_.width, s_.height, s_.exposure,
                        s_.stride);
    } else {
      PV_LAUNCH_CHECKED(exposure_linear_gamma, grid_, pixelBlock(), io, s_.width, s_.height,
                        s_.exposure, s_.stride);
    }
  }

  void exposeCopy(const float* from, float* to) {
    if (s_.exposureMode == 2) {
      PV_LAUNCH_CHECKED(exposure_log_in_out, grid_, pixelBlock(), from, to, s_.width, s_.height,
                        s_.exposure, s_.stride);
    } else {
      PV_LAUNCH_CHECKED(exposure_linear_gamma_in_out, grid_, pixelBlock(), from, to, s_.width,
                        s_.height, s_.exposure, s_.stride);
    }
  }

  void inputSoftClip(float* io) {
    PV_LAUNCH_CHECKED(highlights_shadows_Kernel, grid_, pixelBlock(), io, s_.width, s_.height,
                      s_.stride, s_.softClipsHighlightsCeiling, s_.softClipsHighlightsRecover,
                      s_.softClipsShadowsCeiling, s_.softClipsShadowsRecover);
  }

  void negativeSoftClip(float* io) {
    PV_LAUNCH_CHECKED(highlights_shadows_Kernel, grid_, pixelBlock(), io, s_.width, s_.height,
                      s_.stride, s_.negHighlightCeiling, s_.negHighlightCompress, s_.negShadowFloor,
                      s_.negShadowExpand);
  }

  float* src_;
  float* dst_;
  const RenderSettings& s_;
  const Switches on_;
  const dim3 grid_;
};

}  // namespace

void runPipelineCUDA(float* source, float* output, RenderSettings settings) {
  if (settings.width <= 0 || settings.height <= 0) return;
  checkFrame(settings);
  selectDevice(source, output);

  // The host's source image is never written (a host may keep and reuse
  // it): every stage that works in place works on this copy.
  const size_t floats = floatCount(settings.width, settings.height, settings.stride);
  ScratchBuffer work(floats);
  copyDevice(work.get(), source, floats);
  Pipeline(work.get(), output, settings).run();
}

}  // namespace pv
