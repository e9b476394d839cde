#include "gpu/kernels/lab.h"

#include "gpu/kernels/colour_space.cuh"
#include "gpu/kernels/lab.cuh"
#include "gpu/kernels/luminance.cuh"
#include "gpu/kernels/pixel_index.cuh"

namespace {

// How a scene-linear pixel is compressed on its way into Lab.
enum class Squeeze { None, Row, AP0 };

// Rec.2020 -> XYZ for the D65 of x 0.31271, y 0.32902, used after the
// Rec.2020 compress.
__device__ __forceinline__ void rec2020ToXyzP3White(float& r, float& g, float& b) {
  const float m[9] = {0.636953533f,  0.144619182f, 0.168855861f,  0.262698352f, 0.678008795f,
                      0.0592928939f, 0.0f,         0.0280731358f, 1.06082726f};
  pv::applyMatrix(m, r, g, b);
}

// Reads channels 0..2 fit for the conversion: no NaN, bounded.
__device__ __forceinline__ void readLabInput(const float* io, int i, float& r, float& g, float& b) {
  r = pv::labSafe(io[i + 0]);
  g = pv::labSafe(io[i + 1]);
  b = pv::labSafe(io[i + 2]);
}

template <bool exactBreak>
__device__ __forceinline__ void writeLab(float* io, float* detail, int i, float x, float y,
                                         float z) {
  float l, a, b;
  pv::xyzToNormalizedLab<exactBreak>(x, y, z, l, a, b);
  io[i + 0] = l;
  io[i + 1] = a;
  io[i + 2] = b;
  detail[i] = 0.0f;
}

// Scene-linear RGB of `gamut` -> normalized Lab, optionally compressed with
// the gamut's luminance row first.
__device__ __forceinline__ void linearToLab(float* io, float* detail, int width, int height,
                                            int stride, int gamut, Squeeze squeeze,
                                            pv::LumaRow row) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float r, g, b;
  readLabInput(io, i, r, g, b);
  if (squeeze == Squeeze::Row)
    pv::lumaScaleRgb(r, g, b, pv::lumaCompressGain(pv::lumaOf(row, r, g, b)));
  if (squeeze == Squeeze::AP0)
    pv::lumaScaleRgb(r, g, b, pv::lumaCompressGain(pv::lumaAP0Compress(r, g, b)));
  pv::applyGamutMatrix(gamut, kLabForward, r, g, b);
  writeLab<false>(io, detail, i, r, g, b);
}

// Normalized Lab -> scene-linear RGB of `gamut`, optionally expanded with a
// luminance row afterwards.
__device__ __forceinline__ void labToLinear(float* io, int width, int height, int stride, int gamut,
                                            bool expand, pv::LumaRow row) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float r, g, b;
  pv::normalizedLabToXyz(io[i + 0], io[i + 1], io[i + 2], r, g, b);
  pv::applyGamutMatrix(gamut, kLabInverse, r, g, b);
  if (expand) pv::lumaScaleRgb(r, g, b, pv::lumaExpandGain(pv::lumaOf(row, r, g, b)));
  io[i + 0] = r;
  io[i + 1] = g;
  io[i + 2] = b;
}

}  // namespace

__global__ void __launch_bounds__(1024)
    rec709_LAB(float* io, float* detail, int width, int height, int stride) {
  linearToLab(io, detail, width, height, stride, kGamutRec709, Squeeze::None, pv::lumaRowRec709());
}

__global__ void __launch_bounds__(1024)
    Lin_rec709_compress_LAB(float* io, float* detail, int width, int height, int stride) {
  linearToLab(io, detail, width, height, stride, kGamutRec709, Squeeze::Row, pv::lumaRowRec709());
}

__global__ void __launch_bounds__(1024)
    ACES_AP0_LAB(float* io, float* detail, int width, int height, int stride) {
  linearToLab(io, detail, width, height, stride, kGamutAp0, Squeeze::None, pv::lumaRowAP0());
}

__global__ void __launch_bounds__(1024)
    Lin_ACES_AP0_compress_LAB(float* io, float* detail, int width, int height, int stride) {
  linearToLab(io, detail, width, height, stride, kGamutAp0, Squeeze::AP0, pv::lumaRowAP0());
}

__global__ void __launch_bounds__(1024)
    ACES_AP1_LAB(float* io, float* detail, int width, int height, int stride) {
  linearToLab(io, detail, width, height, stride, kGamutAp1, Squeeze::None, pv::lumaRowAP1());
}

__global__ void __launch_bounds__(1024)
    Lin_ACES_AP1_compress_LAB(float* io, float* detail, int width, int height, int stride) {
  linearToLab(io, detail, width, height, stride, kGamutAp1, Squeeze::Row, pv::lumaRowAP1());
}

__global__ void __launch_bounds__(1024)
    rec2020_LAB(float* io, float* detail, int width, int height, int stride) {
  linearToLab(io, detail, width, height, stride, kGamutRec2020, Squeeze::None,
              pv::lumaRowRec2020());
}

__global__ void __launch_bounds__(1024)
    Lin_rec2020_compress_LAB(float* io, float* detail, int width, int height, int stride) {
  // Unlike the others, the compressed Rec.2020 pixel goes to XYZ with the
  // matrix of the P3-table D65.
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float r, g, b;
  readLabInput(io, i, r, g, b);
  pv::lumaScaleRgb(r, g, b, pv::lumaCompressGain(pv::lumaOf(pv::lumaRowRec2020(), r, g, b)));
  rec2020ToXyzP3White(r, g, b);
  writeLab<false>(io, detail, i, r, g, b);
}

__global__ void __launch_bounds__(1024)
    ColorSpace_LAB(float* io, float* detail, int width, int height, int stride, int colourSpace) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float x, y, z;
  readLabInput(io, i, x, y, z);
  pv::colorSpaceToXYZ(colourSpace, x, y, z);
  // A decode curve can still leave the finite range (or return NaN) for
  // codes far outside it.
  writeLab<true>(io, detail, i, pv::labSafe(x), pv::labSafe(y), pv::labSafe(z));
}

__global__ void __launch_bounds__(1024)
    LAB_Lin_rec709(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutRec709, false, pv::lumaRowRec709());
}

__global__ void __launch_bounds__(1024)
    LAB_Lin_rec709_expand(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutRec709, true, pv::lumaRowRec709());
}

__global__ void __launch_bounds__(1024) LAB_ACES_AP0(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutAp0, false, pv::lumaRowAP0());
}

__global__ void __launch_bounds__(1024)
    expand_LAB_ACES_AP0(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutAp0, true, pv::lumaRowAP0());
}

__global__ void __launch_bounds__(1024) LAB_ACES_AP1(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutAp1, false, pv::lumaRowAP1());
}

__global__ void __launch_bounds__(1024)
    expand_LAB_ACES_AP1(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutAp1, true, pv::lumaRowAP1());
}

__global__ void __launch_bounds__(1024)
    LAB_Lin_rec2020(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutRec2020, false, pv::lumaRowBt2020());
}

__global__ void __launch_bounds__(1024)
    LAB_Lin_rec2020_expand(float* io, int width, int height, int stride) {
  labToLinear(io, width, height, stride, kGamutRec2020, true, pv::lumaRowBt2020());
}

__global__ void __launch_bounds__(1024)
    LAB_Colorspace(float* io, int width, int height, int stride, int colourSpace) {
  const int i = pv::pixelOffset(width, height, stride);
  if (i < 0) return;
  float x, y, z;
  pv::normalizedLabToXyz(io[i + 0], io[i + 1], io[i + 2], x, y, z);
  pv::xyzToColorSpace(colourSpace, x, y, z);
  io[i + 0] = x;
  io[i + 1] = y;
  io[i + 2] = z;
}
