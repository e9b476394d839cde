// The one math header of the GPU code.
//
// Kernels call these instead of the CUDA math library directly, so that the
// same source means the fast GPU intrinsics under nvcc (the bundle is built
// with --use_fast_math: flush-to-zero, approximate exp2/log2/division/
// reciprocal/sine/square root) and libm under g++ on the CPU stand-in, with
// the GPU's flush-to-zero and its approximate division modelled where a
// result depends on them. Tests compare results across flavours with
// tolerances, never bit patterns.
#pragma once

#include <cuda_runtime.h>
#include <math.h>

namespace pv {

#if defined(__CUDA_ARCH__)
__device__ __forceinline__ float fexp2(float x) {
  return exp2f(x);
}
__device__ __forceinline__ float flog2(float x) {
  return __log2f(x);
}
__device__ __forceinline__ float fdiv(float a, float b) {
  return __fdividef(a, b);
}
// With --use_fast_math a plain reciprocal and sqrtf compile to the
// approximate instructions; the _rn intrinsics would force IEEE rounding.
__device__ __forceinline__ float frcp(float x) {
  return 1.0f / x;
}
__device__ __forceinline__ float fsqrt(float x) {
  return sqrtf(x);
}
__device__ __forceinline__ float fsin(float x) {
  return __sinf(x);
}
#else
// The CPU flavour reproduces what the fast GPU forms do where results
// depend on it, whatever the calling thread's floating-point mode: inputs
// and results below the smallest normal float count as zero (flush-to-zero),
// and the approximate division multiplies by a reciprocal that vanishes for
// divisors beyond 2^126.
__host__ __device__ inline float flushDenormal(float x) {
  return ::fabsf(x) < 0x1p-126f ? ::copysignf(0.0f, x) : x;
}
__host__ __device__ inline float fexp2(float x) {
  return flushDenormal(::exp2f(flushDenormal(x)));
}
__host__ __device__ inline float flog2(float x) {
  return ::log2f(flushDenormal(x));
}
__host__ __device__ inline float fdiv(float a, float b) {
  // For 2^126 < |b| < 2^128 the GPU's reciprocal of b is subnormal, flushed
  // to zero, so the quotient is a * 0: zero, or NaN for an infinite a.
  if (::fabsf(b) > 0x1p126f && ::fabsf(b) < INFINITY) return a * ::copysignf(0.0f, b);
  return flushDenormal(a / b);
}
__host__ __device__ inline float frcp(float x) {
  return 1.0f / x;
}
__host__ __device__ inline float fsqrt(float x) {
  return ::sqrtf(x);
}
__host__ __device__ inline float fsin(float x) {
  return ::sinf(x);
}
#endif

// x^e as the GPU evaluates it: exp2(e * log2(x)). Negative x gives NaN and
// 0 gives 0 for positive e, as the intrinsic form does.
__host__ __device__ inline float fpow(float x, float e) {
  return fexp2(e * flog2(x));
}

// Fused multiply-add only where the code asks for it.
__host__ __device__ inline float fma(float a, float b, float c) {
  return ::fmaf(a, b, c);
}

// NaN-ignoring minimum and maximum (IEEE minNum/maxNum, as fminf/fmaxf on
// the GPU): a NaN argument yields the other argument.
__host__ __device__ inline float fmin(float a, float b) {
  return ::fminf(a, b);
}
__host__ __device__ inline float fmax(float a, float b) {
  return ::fmaxf(a, b);
}

__host__ __device__ inline float clamp(float x, float lo, float hi) {
  return fmin(fmax(x, lo), hi);
}

}  // namespace pv
