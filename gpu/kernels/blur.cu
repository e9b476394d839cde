#include "gpu/kernels/blur.h"

#include <stddef.h>

#include "gpu/device_math.h"

namespace {

// Zeroth-order Deriche recursion coefficients for one sigma.
struct Deriche {
  float a0, a1, a2, a3;  // feed-forward (a3 subtracted)
  float b1, b2;          // feedback
  float coefp, coefn;    // steady-state gains of the two passes for a constant edge
};

__device__ __forceinline__ Deriche dericheFor(float sigma) {
  // Below a tenth of a pixel the filter would be numerically meaningless;
  // a NaN sigma also falls back to it.
  const float s = sigma >= 0.1f ? sigma : 0.1f;
  const float alpha = pv::fdiv(1.695f, s);
  const float e1 = pv::fexp2(alpha * -1.442695f);
  const float e2 = pv::fexp2((alpha * -2.0f) * 1.442695f);
  Deriche d;
  d.b1 = e1 * -2.0f;
  d.b2 = e2;
  const float k = pv::fdiv((1.0f - e1) * (1.0f - e1), pv::fma(2.0f * alpha, e1, 1.0f) - e2);
  d.a0 = k;
  d.a1 = e1 * ((alpha - 1.0f) * k);
  d.a2 = e1 * ((alpha + 1.0f) * k);
  d.a3 = e2 * k;
  const float den = e2 + (d.b1 + 1.0f);
  d.coefp = pv::fdiv(d.a0 + d.a1, den);
  d.coefn = pv::fdiv(d.a2 - d.a3, den);
  return d;
}

constexpr int kTile = 32;

// Rows of a column the recursive filter loads ahead of its arithmetic: 16
// in the forward pass, one float each; 8 in the backward pass, two floats
// each (the source and the forward result). Either way 16 loads are in
// flight; 16 rows of two floats would not fit in 64 registers on 6.1 and
// 7.0 without spilling.
constexpr int kAhead = 16;
constexpr int kAheadBack = 8;

// The loops over those rows unroll fully under nvcc, which keeps the rows
// in registers rather than in local memory.
#if defined(__CUDACC__)
#define PV_UNROLL _Pragma("unroll")
#else
#define PV_UNROLL
#endif

// One row of each pass of the recursion. The state moves one row on.
__device__ __forceinline__ float forwardRow(const Deriche& d, float xn, float& xPrev, float& yPrev,
                                            float& yPrev2) {
  float y = d.a0 * xn;
  y = pv::fma(d.a1, xPrev, y);
  y = y - d.b1 * yPrev;
  y = y - d.b2 * yPrev2;
  yPrev2 = yPrev;
  yPrev = y;
  xPrev = xn;
  return y;
}

__device__ __forceinline__ float backwardRow(const Deriche& d, float xn, float& xNext,
                                             float& xNext2, float& zNext, float& zNext2) {
  const float z = ((d.a2 * xNext - d.a3 * xNext2) - d.b1 * zNext) - d.b2 * zNext2;
  zNext2 = zNext;
  zNext = z;
  xNext2 = xNext;
  xNext = xn;
  return z;
}

}  // namespace

// Each thread walks its column one row after another, so a row whose load
// waits for the previous row's store costs a full memory round trip. Both
// passes instead load the inputs of their next rows (kAhead, kAheadBack)
// into registers first, so that 16 loads are in flight at once, then run
// the recursion over them; the rows left over at the column's end go one at
// a time. The rows, their operations and their order are those of a plain
// row-by-row loop, so the result is the same bit for bit.
//
// src and plane never overlap: the separable blur always passes a scratch
// plane of its own, distinct from the image it blurs. __restrict__ lets the
// compiler issue the loads ahead of the stores on that ground.
__global__ void __launch_bounds__(1024)
    iir_guassian(float* __restrict__ src, float* __restrict__ plane, int width, int height,
                 float sigma, int stride) {
  // An empty column would make the backward pass start before the column.
  if (width <= 0 || height <= 0) return;
  const unsigned x = blockIdx.x * blockDim.x + threadIdx.x;
  if (x >= static_cast<unsigned>(width)) return;

  const Deriche d = dericheFor(sigma);
  const size_t w = static_cast<size_t>(width);
  const size_t st = static_cast<size_t>(stride);
  const float* __restrict__ in = src + x * st;
  float* __restrict__ out = plane + x;

  // Forward pass: the column continues its first value upward.
  float xPrev = in[0];
  float yPrev = xPrev * d.coefp;
  float yPrev2 = yPrev;
  int n = 0;
  for (; n + kAhead <= height; n += kAhead) {
    float ahead[kAhead];
    PV_UNROLL
    for (int k = 0; k < kAhead; ++k) ahead[k] = in[(n + k) * w * st];
    PV_UNROLL
    for (int k = 0; k < kAhead; ++k) {
      out[(n + k) * w] = forwardRow(d, ahead[k], xPrev, yPrev, yPrev2);
    }
  }
  for (; n < height; ++n) out[n * w] = forwardRow(d, in[n * w * st], xPrev, yPrev, yPrev2);

  // Backward pass, added onto the forward result: the column continues its
  // last value downward. Both inputs of a row, the source and the forward
  // result, are loaded ahead; each row is read before it is written.
  const float xLast = in[(height - 1) * w * st];
  float xNext = xLast, xNext2 = xLast;
  float zNext = xLast * d.coefn, zNext2 = zNext;
  n = height - 1;
  for (; n + 1 >= kAheadBack; n -= kAheadBack) {
    float aheadIn[kAheadBack], aheadOut[kAheadBack];
    PV_UNROLL
    for (int k = 0; k < kAheadBack; ++k) {
      aheadIn[k] = in[(n - k) * w * st];
      aheadOut[k] = out[(n - k) * w];
    }
    PV_UNROLL
    for (int k = 0; k < kAheadBack; ++k) {
      out[(n - k) * w] = aheadOut[k] + backwardRow(d, aheadIn[k], xNext, xNext2, zNext, zNext2);
    }
  }
  for (; n >= 0; --n) {
    out[n * w] = out[n * w] + backwardRow(d, in[n * w * st], xNext, xNext2, zNext, zNext2);
  }
}

__global__ void __launch_bounds__(1024)
    u_d_l_r(const float* plane, float* dst, int width, int height, int stride) {
  // Positions come from the block index times the tile size, so any other
  // block shape would scramble the image: write nothing instead. The test
  // is the same for every thread of the block, so none is left waiting at
  // the barrier.
  if (blockDim.x != kTile || blockDim.y != kTile || blockDim.z != 1) return;
  if (width <= 0 || height <= 0) return;

  // One spare column a row keeps the column-wise reads below in distinct
  // shared-memory banks.
  __shared__ float tile[kTile][kTile + 1];

  const unsigned tx = threadIdx.x, ty = threadIdx.y;
  const unsigned x = blockIdx.x * kTile + tx;
  const unsigned y = blockIdx.y * kTile + ty;
  if (x < static_cast<unsigned>(width) && y < static_cast<unsigned>(height)) {
    tile[ty][tx] = plane[static_cast<size_t>(y) * width + x];
  }
  // Every thread reaches the barrier, loaded or not.
  __syncthreads();

  const unsigned xo = blockIdx.y * kTile + tx;  // column of the height-wide output
  const unsigned yo = blockIdx.x * kTile + ty;  // its row
  if (xo < static_cast<unsigned>(height) && yo < static_cast<unsigned>(width)) {
    dst[(static_cast<size_t>(yo) * height + xo) * stride] = tile[tx][ty];
  }
}
