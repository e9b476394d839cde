// Steps that a corrector unit's custom band and a refine band's adjustments
// share: each is the one-band form of its unit, on the current colour.
#pragma once

#include <cuda_runtime.h>

#include "gpu/kernels/corrector/corrector_frame.cuh"

namespace pv {

// X -> a X + b Y per channel, Y being the luminance the step mixes towards.
// Every saturation and zone mix of the corrector is of this form.
struct Mix {
  float a, b;
  __device__ __forceinline__ float operator()(float x, float y) const { return a * x + b * y; }
};

// zoneMix with level z.
__device__ __forceinline__ Mix levelMix(float z) {
  return Mix{z, 1.0f - z};
}
// (1 - w) X + w m(X).
__device__ __forceinline__ Mix weightedMix(float w, Mix m) {
  return Mix{(1.0f - w) + w * m.a, w * m.b};
}

__device__ __forceinline__ void mixAll(float& x0, float& x1, float& x2, float y, Mix m) {
  x0 = m(x0, y);
  x1 = m(x1, y);
  x2 = m(x2, y);
}
__device__ __forceinline__ void clampAll(float& x0, float& x1, float& x2) {
  x0 = clampWorking(x0);
  x1 = clampWorking(x1);
  x2 = clampWorking(x2);
}

// The colour divided by its largest channel; false (and nothing written) when
// that channel is not above 0.
__device__ __forceinline__ bool normalise(float r, float g, float b, float& m, float& nr, float& ng,
                                          float& nb) {
  m = fmax(fmax(r, g), b);
  if (!(m > 0.0f)) return false;
  nr = fdiv(r, m);
  ng = fdiv(g, m);
  nb = fdiv(b, m);
  return true;
}

// Saturation band in cone space: the colour moved by the band's smoothstep
// weight towards zoneMix with level z around its cone mean. Colours whose
// cone mean is not above 0 are left alone.
__device__ __forceinline__ void saturationBand(float& r, float& g, float& b,
                                               const CorrectorEntry& e, float centre, float width,
                                               float z) {
  float l, m, s;
  toConeSpace(r, g, b, l, m, s);
  const float y = (l + m + s) * (1.0f / 3.0f);
  if (!(y > 0.0f)) return;
  const float w = smoothstep01(bandTent(sectorCoordinate(e.hue, centre), width));
  mixAll(l, m, s, y, weightedMix(w, levelMix(z)));
  fromConeSpace(l, m, s, r, g, b);
  clampAll(r, g, b);
}

// A band's hue shift on the max-normalised colour (nr, ng, nb) of largest
// channel m: rotation of amplitude `amount` around the band's centre, with
// the band's linear tent times the hue-shift weight w.
__device__ __forceinline__ void hueBandShift(float& r, float& g, float& b, float m, float nr,
                                             float ng, float nb, float w, const CorrectorEntry& e,
                                             float centre, float width, float amount) {
  const float wc = w * bandTent(sectorCoordinate(e.hue, centre), width);
  float ra, rb, rc;
  hueRotation(centre, amount, ra, rb, rc);
  r = clampWorking(m * (nr + wc * (rc - rb)));
  g = clampWorking(m * (ng + wc * (ra - rc)));
  b = clampWorking(m * (nb + wc * (rb - ra)));
}

// The hue adjustment of a band with the fixed strength 0.33.
__device__ __forceinline__ void hueBand(float& r, float& g, float& b, const CorrectorEntry& e,
                                        float centre, float width, float amount) {
  float m, nr, ng, nb;
  if (!normalise(r, g, b, m, nr, ng, nb)) return;
  const float w = hueShiftWeight(fmin(fmin(nr, ng), nb), 0.33f);
  hueBandShift(r, g, b, m, nr, ng, nb, w, e, centre, width, amount);
}

// A chroma gain with its response exponent q, applied to all three channels.
__device__ __forceinline__ void chromaStep(float& nr, float& ng, float& nb, float gain, float q,
                                           const CorrectorEntry& e) {
  const float resp = chromaResponse(gain, q, entryMin(e));
  nr = chromaApply(nr, gain, resp);
  ng = chromaApply(ng, gain, resp);
  nb = chromaApply(nb, gain, resp);
}

// The chroma adjustment of a band with the fixed strength 0.8 (q = 0.2).
__device__ __forceinline__ void chromaBand(float& r, float& g, float& b, const CorrectorEntry& e,
                                           float centre, float width, float gain) {
  float m, nr, ng, nb;
  if (!normalise(r, g, b, m, nr, ng, nb)) return;
  const float w = smoothstep01(bandTent(sectorCoordinate(e.hue, centre), width));
  chromaStep(nr, ng, nb, chromaGain(w, gain), 0.2f, e);
  r = m * nr;
  g = m * ng;
  b = m * nb;
}

// One channel of a band's vibrance: the average of a power-curve version of
// powerBase and a linear version of linearBase stretched by d, both on the
// max-normalised scale, de-normalised by m.
__device__ __forceinline__ float vibranceBandChannel(float powerBase, float linearBase, float m,
                                                     float w, float exponent, float d) {
  const float p = clampWorking(powerStep(powerBase, w, exponent));
  return clampWorking(m * (0.5f * p + 0.5f * (linearBase * d + (1.0f - d))));
}

// Weight, exponent and stretch of a vibrance band for saturation s.
__device__ __forceinline__ void vibranceBandShape(float s, const CorrectorEntry& e, float centre,
                                                  float width, float strength, float& w,
                                                  float& exponent, float& d) {
  w = s * bandTent(sectorCoordinate(e.hue, centre), width);
  exponent = fexp2(3.0f * strength);  // 8^strength
  d = stageRatio(s, w, stageTerm(s, w, exponent));
}

// The vibrance adjustment of a band on the current colour.
__device__ __forceinline__ void vibranceBand(float& r, float& g, float& b, const CorrectorEntry& e,
                                             float centre, float width, float strength) {
  float m, nr, ng, nb;
  if (!normalise(r, g, b, m, nr, ng, nb)) return;
  const float s = 1.0f - fmin(fmin(nr, ng), nb);
  float w, exponent, d;
  vibranceBandShape(s, e, centre, width, strength, w, exponent, d);
  r = vibranceBandChannel(nr, nr, m, w, exponent, d);
  g = vibranceBandChannel(ng, ng, m, w, exponent, d);
  b = vibranceBandChannel(nb, nb, m, w, exponent, d);
}

}  // namespace pv
