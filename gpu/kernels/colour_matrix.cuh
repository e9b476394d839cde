// 3x3 matrix helpers of the colour-space conversions: applying the stored
// matrices, in-kernel inverses by cofactors, the white and RGB -> XYZ matrix
// of a primaries table, and the Bradford chromatic adaptation.
//
// Matrices here are nine floats in column-vector form (row i gives output i)
// unless a name says "RowVec" (the ACES-style stored tables, out = in * M).
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/colour_tables.cuh"

namespace pv {

// out = M * (a, b, c), each row one fused dot product.
__device__ __forceinline__ void applyMatrix(const float* m, float& a, float& b, float& c) {
  const float x = pv::fma(m[0], a, pv::fma(m[1], b, m[2] * c));
  const float y = pv::fma(m[3], a, pv::fma(m[4], b, m[5] * c));
  const float z = pv::fma(m[6], a, pv::fma(m[7], b, m[8] * c));
  a = x;
  b = y;
  c = z;
}

// As applyMatrix, but the last term of the last row (m[8] * c) is taken in
// double precision: the first two products are summed in single precision,
// widened, the double product added and the sum rounded once. Two gamuts
// need this to keep a large diagonal term from losing the small remainder.
__device__ __forceinline__ void applyMatrixWideLastTerm(const float* m, float& a, float& b,
                                                        float& c) {
  const float x = pv::fma(m[0], a, pv::fma(m[1], b, m[2] * c));
  const float y = pv::fma(m[3], a, pv::fma(m[4], b, m[5] * c));
  const float zab = pv::fma(m[6], a, m[7] * b);
  const float z = static_cast<float>(static_cast<double>(zab) +
                                     static_cast<double>(m[8]) * static_cast<double>(c));
  a = x;
  b = y;
  c = z;
}

// out_j = sum_i in_i * M[i][j] for a table stored for row vectors.
__device__ __forceinline__ void applyMatrixRowVec(const float* m, float& a, float& b, float& c) {
  const float x = pv::fma(a, m[0], pv::fma(b, m[3], c * m[6]));
  const float y = pv::fma(a, m[1], pv::fma(b, m[4], c * m[7]));
  const float z = pv::fma(a, m[2], pv::fma(b, m[5], c * m[8]));
  a = x;
  b = y;
  c = z;
}

// Inverse by cofactors; the identity when the determinant is exactly 0.
// Transposition commutes with inversion, so this serves both storage forms.
__device__ __forceinline__ void invertMatrix(const float* m, float* out) {
  const float c00 = m[4] * m[8] - m[5] * m[7];
  const float c01 = m[5] * m[6] - m[3] * m[8];
  const float c02 = m[3] * m[7] - m[4] * m[6];
  const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  if (det == 0.0f) {
    for (int i = 0; i < 9; ++i) out[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    return;
  }
  const float k = frcp(det);
  out[0] = c00 * k;
  out[1] = (m[2] * m[7] - m[1] * m[8]) * k;
  out[2] = (m[1] * m[5] - m[2] * m[4]) * k;
  out[3] = c01 * k;
  out[4] = (m[0] * m[8] - m[2] * m[6]) * k;
  out[5] = (m[2] * m[3] - m[0] * m[5]) * k;
  out[6] = c02 * k;
  out[7] = (m[1] * m[6] - m[0] * m[7]) * k;
  out[8] = (m[0] * m[4] - m[1] * m[3]) * k;
}

// out = A * B.
__device__ __forceinline__ void multiplyMatrices(const float* a, const float* b, float* out) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      out[3 * i + j] =
          pv::fma(a[3 * i], b[j], pv::fma(a[3 * i + 1], b[3 + j], a[3 * i + 2] * b[6 + j]));
    }
  }
}

// XYZ (Y = 1) of the white pair of a primaries table; y is floored at 1e-10.
__device__ __forceinline__ void whiteXYZ(const float* primaries, float* xyz) {
  const float x = primaries[6];
  const float y = primaries[7];
  const float k = frcp(fmax(y, 1e-10f));
  xyz[0] = x * k;
  xyz[1] = 1.0f;
  xyz[2] = (1.0f - x - y) * k;
}

// RGB -> XYZ of a primaries table, scaled so that RGB (1, 1, 1) gives the
// table's white with Y = 1. Its middle row is the gamut's luminance row.
__device__ __forceinline__ void rgbToXYZFromPrimaries(const float* primaries, float* out) {
  float p[9];
  for (int k = 0; k < 3; ++k) {
    const float x = primaries[2 * k];
    const float y = primaries[2 * k + 1];
    p[k] = x;
    p[3 + k] = y;
    p[6 + k] = 1.0f - x - y;
  }
  float pInv[9];
  invertMatrix(p, pInv);
  float w[3];
  whiteXYZ(primaries, w);
  float s0 = w[0], s1 = w[1], s2 = w[2];
  applyMatrix(pInv, s0, s1, s2);
  const float s[3] = {s0, s1, s2};
  for (int i = 0; i < 9; ++i) out[i] = p[i] * s[i % 3];
}

// Bradford adaptation (column-vector form) from the white of one primaries
// table to the white of another: B^-1 * diag(dst cone / src cone) * B, where
// B is CONE_RESP_MAT_BRADFORD read for column vectors.
__device__ __forceinline__ void bradfordFromTo(const float* srcPrimaries, const float* dstPrimaries,
                                               float* out) {
  float b[9];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) b[3 * i + j] = CONE_RESP_MAT_BRADFORD[3 * j + i];
  }
  float src[3], dst[3];
  whiteXYZ(srcPrimaries, src);
  whiteXYZ(dstPrimaries, dst);
  applyMatrix(b, src[0], src[1], src[2]);
  applyMatrix(b, dst[0], dst[1], dst[2]);
  float db[9];
  for (int i = 0; i < 3; ++i) {
    const float d = fdiv(dst[i], src[i]);
    for (int j = 0; j < 3; ++j) db[3 * i + j] = d * b[3 * i + j];
  }
  float bInv[9];
  invertMatrix(b, bInv);
  multiplyMatrices(bInv, db, out);
}

}  // namespace pv
