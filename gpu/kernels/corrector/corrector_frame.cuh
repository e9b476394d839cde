// What the corrector's units and refine bands share: the values measured once
// on the colour entering the corrector, hue-sector and band weights, the cone
// space, luminance zones and the small curves the units are built from.
//
// Hues are in sextants, [0, 6): 0 red, 1 yellow, 2 green, 3 cyan, 4 blue,
// 5 magenta. Every weight is placed on a coordinate in which the centre of
// what it selects sits at 2, so one tent shape serves every sector and band.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/working_space.cuh"

namespace pv {

// ---------------------------------------------------------------- entry

// Measured once on the colour that enters the corrector; every unit and band
// places its weights on this hue and the chroma measures read this colour,
// whatever earlier units have done to the pixel.
struct CorrectorEntry {
  float hue;         // HSV hue of the entering colour, sextants in [0, 6)
  float nr, ng, nb;  // the entering colour divided by its largest channel
};

__device__ __forceinline__ CorrectorEntry measureEntry(float r, float g, float b) {
  CorrectorEntry e;
  const float m = fmax(fmax(r, g), b);
  if (m > 0.0f) {
    e.nr = fdiv(r, m);
    e.ng = fdiv(g, m);
    e.nb = fdiv(b, m);
  } else {
    e.nr = e.ng = e.nb = 0.0f;
  }
  const float hi = fmax(fmax(e.nr, e.ng), e.nb);
  const float d = hi - fmin(fmin(e.nr, e.ng), e.nb);
  if (d == 0.0f) {
    e.hue = 0.0f;  // grey and black sit on red
  } else if (e.nr == hi) {
    e.hue = fmodf(fdiv(e.ng - e.nb, d) + 6.0f, 6.0f);
  } else if (e.ng == hi) {
    e.hue = fdiv(e.nb - e.nr, d) + 2.0f;
  } else {
    e.hue = fdiv(e.nr - e.ng, d) + 4.0f;
  }
  return e;
}

__device__ __forceinline__ float entryMin(const CorrectorEntry& e) {
  return fmin(fmin(e.nr, e.ng), e.nb);
}

// ------------------------------------------------------ sectors and bands

// Offsets that bring each fixed sector's centre hue to coordinate 2.
constexpr float kRedOffset = 2.0f;
constexpr float kYellowOffset = 1.0f;
constexpr float kGreenOffset = 6.0f;
constexpr float kCyanOffset = 5.0f;
constexpr float kBlueOffset = 4.0f;
constexpr float kMagentaOffset = 3.0f;

// The entry hue moved by an offset (a sector's, or a band's centre value),
// wrapped to [0, 6). A NaN hue lands just above 0, far from every centre.
__device__ __forceinline__ float sectorCoordinate(float hue, float offset) {
  const float x = fmodf(hue + offset, 6.0f);
  return x != x ? 0.00001f : x;
}

__host__ __device__ inline float smoothstep01(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// Linear tent one sextant wide on each side of coordinate 2, so that two
// neighbouring sectors' tents (and their smoothsteps) sum to 1 between
// their centres.
__device__ __forceinline__ float sectorTent(float x) {
  return x < 2.0f ? clamp(x - 1.0f, 0.0f, 1.0f) : clamp(3.0f - x, 0.0f, 1.0f);
}
__device__ __forceinline__ float sectorWeight(float x) {
  return smoothstep01(sectorTent(x));
}

// Linear tent of half-width w around coordinate 2, for a unit's custom band
// and the refine bands. A band's centre value c therefore selects the entry
// hue 2 - c (mod 6): 0 green, 1 yellow, 2 red, 3 magenta, 4 blue, 5 cyan.
// A half-width that is not positive selects nothing (the bare formula would
// give 1 on half the circle).
__device__ __forceinline__ float bandTent(float x, float w) {
  if (!(w > 0.0f)) return 0.0f;
  const float e = x < 2.0f ? 2.0f - w : 2.0f + w;
  return clamp(fdiv(x - e, 2.0f - e), 0.0f, 1.0f);
}

// ------------------------------------------------------------ cone space

// Linear working-space RGB to cone responses, scaled so that RGB white
// (1, 1, 1) gives cone values of 1 (within 4e-6).
__device__ __forceinline__ void toConeSpace(float r, float g, float b, float& l, float& m,
                                            float& s) {
  l = 0.9341778f * (0.4000848f * r + 0.70538574f * g - 0.035006776f * b);
  m = 1.0907302f * (0.021254374f * r + 0.86768055f * g + 0.027880386f * b);
  s = 1.6827906f * (0.026306823f * r - 0.051171944f * g + 0.61911416f * b);
}

__device__ __forceinline__ void fromConeSpace(float l, float m, float s, float& r, float& g,
                                              float& b) {
  l *= 1.07046f;
  m *= 0.916817f;
  s *= 0.594251f;
  r = 2.5949328f * l - 2.095347f * m + 0.24108529f * s;
  g = -0.059862573f * l + 1.1977828f * m - 0.057324227f * s;
  b = -0.11520932f * l + 0.18803446f * m + 1.600229f * s;
}

// ------------------------------------------------------------------ zones

// Level z applied around the grey of luminance y: z > 1 pushes away from it
// (more saturation), z < 1 pulls towards it.
__device__ __forceinline__ float zoneMix(float x, float y, float z) {
  return z * x + (1.0f - z) * y;
}

// x moved by weight w towards zoneMix(x, y, z).
__device__ __forceinline__ float zoneBlend(float x, float y, float w, float z) {
  return (1.0f - w) * x + w * zoneMix(x, y, z);
}

// Zone weights: the high zone rises towards 1 for bright pixels and is 0 for
// black, the low zone is 1 for black and falls for brighter pixels; the
// exponent narrows or widens the zone. A negative luminance counts as black
// (its logarithms would be NaN); a NaN luminance stays NaN, and a NaN weight,
// being "not 0", lets its step run into the clamp that ends it.
__device__ __forceinline__ float zoneLuminance(float y) {
  return y < 0.0f ? 0.0f : y;
}
__device__ __forceinline__ float zoneHighWeight(float y, float exponent) {
  y = zoneLuminance(y);
  return fexp2(flog2(fdiv(y, y + 1.0f)) * exponent);
}
__device__ __forceinline__ float zoneLowWeight(float y, float exponent) {
  return fexp2(flog2(frcp(zoneLuminance(y) + 1.0f)) * exponent);
}

// A unit's or band's zone values as the kernels receive them.
struct Zones {
  int mode;   // 0 none, 1 low zone (and the high zone too when both), 2 high zone
  bool both;  // with mode 1 or 2: both zones
  float low, lowRange, high, highRange;

  __device__ __forceinline__ bool on() const { return mode != 0; }
  __device__ __forceinline__ bool highOn() const { return mode != 0 && (mode == 2 || both); }
  __device__ __forceinline__ bool lowOn() const { return mode != 0 && (mode == 1 || both); }
};

// The zone step of the hue, chroma and vibrance units and of every refine
// band, on the colour they produced: first the high zone, then the low zone,
// both weighted on the colour's RGB mean measured before either acts. A
// weight of exactly 0 (flushed to zero included) skips its step.
__device__ __forceinline__ void applyZones(float& r, float& g, float& b, const Zones& z) {
  if (!z.on()) return;
  const float y = (r + g + b) * (1.0f / 3.0f);
  if (z.highOn()) {
    const float w = zoneHighWeight(y, z.highRange);
    if (w != 0.0f) {
      r = clampWorking(zoneBlend(r, y, w, z.high));
      g = clampWorking(zoneBlend(g, y, w, z.high));
      b = clampWorking(zoneBlend(b, y, w, z.high));
    }
  }
  if (z.lowOn()) {
    const float w = zoneLowWeight(y, z.lowRange);
    if (w != 0.0f) {
      r = clampWorking(zoneBlend(r, y, w, z.low));
      g = clampWorking(zoneBlend(g, y, w, z.low));
      b = clampWorking(zoneBlend(b, y, w, z.low));
    }
  }
}

// --------------------------------------------------------- hue and chroma

// How strongly a hue shift moves a max-normalised colour whose smallest
// channel is nMin: s = 1 - nMin / k with k = (1 - strength) nMin + strength
// measures its saturation (strength 1: HSV saturation; a smaller strength
// spares weakly saturated colours more); the weight is 0.34 s + 0.66 s (1 - s).
// A negative smallest channel counts as 0, which keeps k positive.
__device__ __forceinline__ float hueShiftWeight(float nMin, float strength) {
  nMin = fmax(nMin, 0.0f);
  const float k = (1.0f - strength) * nMin + strength;
  const float s = fmin(1.0f, 1.0f - fdiv(nMin, k));
  return 0.34f * s + 0.66f * s * (1.0f - s);
}

// The amounts (a, b, c) of a hue shift of amplitude s for a band with centre
// value c0; a max-normalised colour with band weight w moves by
// (w (c - b), w (a - c), w (b - a)). A positive s turns every covered hue
// towards increasing hue; between the six positions the amounts blend
// linearly.
__device__ __forceinline__ void hueRotation(float c0, float s, float& a, float& b, float& c) {
  a = c0 < 3.0f ? s * (1.0f - fmin(1.0f, fabsf(c0 - 2.0f)))
                : -s * (1.0f - fmin(1.0f, fabsf(c0 - 5.0f)));
  if (c0 < 1.0f) {
    b = s * (1.0f - fmin(1.0f, fabsf(c0)));
  } else if (c0 < 5.0f) {
    b = -s * (1.0f - fmin(1.0f, fabsf(c0 - 3.0f)));
  } else {
    b = s * (1.0f - fmin(1.0f, fabsf(c0 - 6.0f)));
  }
  c = c0 < 2.0f ? -s * (1.0f - fmin(1.0f, fabsf(c0 - 1.0f)))
                : s * (1.0f - fmin(1.0f, fabsf(c0 - 4.0f)));
}

// The gain factor of a weighted chroma boost: weight a = 1 - (1 - w)^p with
// p = min(1, 2 / gain), so gains above 2 narrow the weight; result
// gain a + (1 - a).
__device__ __forceinline__ float chromaGain(float w, float gain) {
  const float p = fmin(1.0f, fdiv(2.0f, gain));
  const float a = 1.0f - fexp2(p * flog2(1.0f - w));
  return gain * a + (1.0f - a);
}

// How much of a chroma gain f reaches the pixel, from the saturation of the
// entering colour (nMin its smallest normalised channel) and the response
// exponent q: 0 for grey, rising with saturation, at most 2.
__device__ __forceinline__ float chromaResponse(float f, float q, float nMin) {
  const float c = fmin(1.0f, frcp(f));
  const float k = (1.0f - c) * nMin + c;
  float s = k == 0.0f ? 1.0f : 1.0f - fdiv(nMin, k);
  s = s > 0.0f ? (s > 1.0f ? 1.0f : s) : (s <= 0.0f ? 0.0f : 1.0f);  // NaN gives 1
  if (s == 0.0f) return 0.0f;
  const float ls = flog2(s);
  return fmin(2.0f, fdiv(fexp2((q + 2.0f) * ls), q + fexp2((q + 1.0f) * ls)));
}

// The gain applied: n f e + n (1 - e).
__device__ __forceinline__ float chromaApply(float n, float f, float e) {
  return n * f * e + n * (1.0f - e);
}

// ---------------------------------------------------------------- vibrance

// x^e for a channel above 0; channels at or below 0 are left to the caller.
__device__ __forceinline__ float powerCurve(float x, float e) {
  return fexp2(e * flog2(x));
}

// x (1 - w) + w x^e for x > 0, x otherwise: one weighted power step.
__device__ __forceinline__ float powerStep(float x, float w, float e) {
  return x > 0.0f ? x * (1.0f - w) + w * powerCurve(x, e) : x;
}

// (1 - s)^e, 0 at s = 1.
__device__ __forceinline__ float stageTerm(float s, float w, float e) {
  return w * (1.0f - (s == 1.0f ? 0.0f : powerCurve(1.0f - s, e)));
}

// How much a power step stretches a pixel of saturation s (largest channel
// 1, smallest 1 - s): the step's change of the smallest channel over s; 1
// when s is 0 or above 1. The weights' sum is passed as wSum and the
// weighted terms as termSum = sum of w (1 - (1 - s)^e).
__device__ __forceinline__ float stageRatio(float s, float wSum, float termSum) {
  if (s == 0.0f || s > 1.0f) return 1.0f;
  return fdiv(s * (1.0f - wSum) + termSum, s);
}

}  // namespace pv
