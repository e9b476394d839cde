// The pipeline's conversions to and from normalized Lab and its luminance
// compress and expand, chosen by input encoding: the four scene-linear
// encodings have kernels of their own, every other encoding the two generic
// Lab kernels (and no compress or expand). Each call queues one launch on
// the pixel grid and throws GpuFailure when it is rejected.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// Whether the encoding has kernels of its own: the scene-linear ones,
// Linear Rec.709/sRGB (0), ACES AP0 linear (4), ACEScg (5) and Rec.2020/2100
// linear (30).
bool hasSceneLinearKernels(int colourSpace);

// RGB of `src` -> normalized Lab in place, 0 into channel 0 of `dst`. With
// `compress` (scene-linear encodings only) the luminance is compressed first.
void launchToLab(float* src, float* dst, const RenderSettings& s, bool compress);

// Normalized Lab in `io` -> the encoding, in place; with `expand`
// (scene-linear encodings only) the luminance is expanded after.
void launchFromLab(float* io, const RenderSettings& s, bool expand);

// Scene-linear encodings only: compressed RGB back into `src` and the pixel
// with its alpha into `dst`.
void launchCompress(float* src, float* dst, const RenderSettings& s);

// Scene-linear encodings only: the expanded pixel of `src`, with its alpha,
// into `dst`.
void launchExpand(const float* src, float* dst, const RenderSettings& s);

}  // namespace pv
