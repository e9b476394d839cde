// The four corrector units: saturation, hue, chroma and vibrance. Each acts
// through six fixed hue sectors (when sectorsOn) and one custom band (when
// customOn), placed on the entry hue, and does nothing when both are off;
// luminance zones then confine or add to its effect.
#pragma once

#include <cuda_runtime.h>

#include "gpu/kernels/corrector/corrector_steps.cuh"
#include "gpu/render_settings.h"

namespace pv {

__device__ __forceinline__ Zones unitZones(const CorrectorUnit& u) {
  return Zones{u.zoneMode, u.zoneBoth, u.zoneLow, u.zoneLowRange, u.zoneHigh, u.zoneHighRange};
}

// Three sectors of one group (primaries or secondaries), at most one of them
// non-zero at any hue, as one mix: X (1 - sum w) + sum w zoneMix(X, Y, v).
__device__ __forceinline__ Mix sectorGroupMix(float w1, float v1, float w2, float v2, float w3,
                                              float v3) {
  return Mix{1.0f - w1 - w2 - w3 + w1 * v1 + w2 * v2 + w3 * v3,
             w1 * (1.0f - v1) + w2 * (1.0f - v2) + w3 * (1.0f - v3)};
}

// Saturation: mixes towards or away from the grey of the cone mean. Unlike
// the other units it handles its zones inside, with the cone mean measured
// before the unit acts: with the low zone on, the sector changes apply in
// full after the low-zone mix and the custom band only in the low zone; with
// the high zone alone, both are confined to the highlights.
__device__ __forceinline__ void saturationUnit(float& r, float& g, float& b, const CorrectorUnit& u,
                                               const CorrectorEntry& e) {
  if (!u.sectorsOn && !u.customOn) return;
  float x0, x1, x2;
  toConeSpace(r, g, b, x0, x1, x2);
  const float y = (x0 + x1 + x2) * (1.0f / 3.0f);
  if (!(y > 0.0f)) return;
  const Zones z = unitZones(u);

  Mix primaries{1.0f, 0.0f}, secondaries{1.0f, 0.0f};
  if (u.sectorsOn) {
    primaries = sectorGroupMix(sectorWeight(sectorCoordinate(e.hue, kRedOffset)), u.red,
                               sectorWeight(sectorCoordinate(e.hue, kGreenOffset)), u.green,
                               sectorWeight(sectorCoordinate(e.hue, kBlueOffset)), u.blue);
    secondaries = sectorGroupMix(sectorWeight(sectorCoordinate(e.hue, kCyanOffset)), u.cyan,
                                 sectorWeight(sectorCoordinate(e.hue, kMagentaOffset)), u.magenta,
                                 sectorWeight(sectorCoordinate(e.hue, kYellowOffset)), u.yellow);
    mixAll(x0, x1, x2, y, levelMix(u.strength));
    clampAll(x0, x1, x2);
  }

  // With the custom band on, the sectors apply in full and unclamped before
  // the zones; the zones then govern the custom band alone.
  if (u.sectorsOn && u.customOn) {
    mixAll(x0, x1, x2, y, primaries);
    mixAll(x0, x1, x2, y, secondaries);
  }

  // The high zone comes first. Zone weights are computed only on the
  // branches that need them; a weight of exactly 0 skips what it guards.
  float hw = 0.0f;
  if (z.highOn()) {
    hw = zoneHighWeight(y, z.highRange);
    if (hw != 0.0f) mixAll(x0, x1, x2, y, weightedMix(hw, levelMix(z.high)));
  }

  if (u.customOn) {
    const float wc = smoothstep01(bandTent(sectorCoordinate(e.hue, u.customHue), u.customWidth));
    const Mix custom = weightedMix(wc, levelMix(u.customStrength));
    if (!z.on()) {
      mixAll(x0, x1, x2, y, custom);
      clampAll(x0, x1, x2);
    } else if (z.lowOn()) {
      const float lw = zoneLowWeight(y, z.lowRange);
      if (lw != 0.0f) {
        mixAll(x0, x1, x2, y, weightedMix(lw, levelMix(z.low)));
        mixAll(x0, x1, x2, y, weightedMix(lw, custom));
        clampAll(x0, x1, x2);
      }
    } else if (hw != 0.0f) {
      mixAll(x0, x1, x2, y, weightedMix(hw, custom));
      clampAll(x0, x1, x2);
    }
  } else if (!z.on()) {
    mixAll(x0, x1, x2, y, primaries);
    mixAll(x0, x1, x2, y, secondaries);
  } else if (z.lowOn()) {
    const float lw = zoneLowWeight(y, z.lowRange);
    if (lw != 0.0f) {
      mixAll(x0, x1, x2, y, weightedMix(lw, levelMix(z.low)));
      mixAll(x0, x1, x2, y, primaries);
      mixAll(x0, x1, x2, y, secondaries);
    }
  } else if (hw != 0.0f) {
    mixAll(x0, x1, x2, y, weightedMix(hw, primaries));
    mixAll(x0, x1, x2, y, weightedMix(hw, secondaries));
  }

  fromConeSpace(x0, x1, x2, r, g, b);
  clampAll(r, g, b);
}

// Hue: turns the max-normalised colour by the sectors (each primary towards
// the following hue, each secondary towards the preceding one, for a
// positive value) and by the custom band's rotation.
__device__ __forceinline__ void hueUnit(float& r, float& g, float& b, const CorrectorUnit& u,
                                        const CorrectorEntry& e) {
  if (!u.sectorsOn && !u.customOn) return;
  float m, nr, ng, nb;
  if (!normalise(r, g, b, m, nr, ng, nb)) return;
  // Without sectors the unit's strength is replaced by the fixed 0.33.
  const float w = hueShiftWeight(fmin(fmin(nr, ng), nb), u.sectorsOn ? u.strength : 0.33f);
  if (u.sectorsOn) {
    const float dR = w * sectorTent(sectorCoordinate(e.hue, kRedOffset)) * u.red;
    const float dG = w * sectorTent(sectorCoordinate(e.hue, kGreenOffset)) * u.green;
    const float dB = w * sectorTent(sectorCoordinate(e.hue, kBlueOffset)) * u.blue;
    nr = clampWorking(nr + dB - dG);
    ng = clampWorking(ng + dR - dB);
    nb = clampWorking(nb + dG - dR);
    const float dC = w * sectorTent(sectorCoordinate(e.hue, kCyanOffset)) * u.cyan;
    const float dM = w * sectorTent(sectorCoordinate(e.hue, kMagentaOffset)) * u.magenta;
    const float dY = w * sectorTent(sectorCoordinate(e.hue, kYellowOffset)) * u.yellow;
    nr = clampWorking(nr + dY - dM);
    ng = clampWorking(ng + dC - dY);
    nb = clampWorking(nb + dM - dC);
  }
  if (u.customOn) {
    hueBandShift(r, g, b, m, nr, ng, nb, w, e, u.customHue, u.customWidth, u.customStrength);
  } else {
    r = m * nr;
    g = m * ng;
    b = m * nb;
  }
  applyZones(r, g, b, unitZones(u));
}

// Chroma: one common gain on all three channels, so hue and HSV saturation
// stay; how much of each sector's gain applies grows with the entering
// colour's saturation.
__device__ __forceinline__ void chromaUnit(float& r, float& g, float& b, const CorrectorUnit& u,
                                           const CorrectorEntry& e) {
  if (!u.sectorsOn && !u.customOn) return;
  float m, nr, ng, nb;
  if (!normalise(r, g, b, m, nr, ng, nb)) return;
  // Without sectors the unit's strength is replaced by the fixed 0.8.
  const float q = u.sectorsOn ? 1.0f - u.strength : 0.2f;
  if (u.sectorsOn) {
    const float f1 =
        chromaGain(sectorWeight(sectorCoordinate(e.hue, kRedOffset)), fexp2(4.0f * u.red)) *
        chromaGain(sectorWeight(sectorCoordinate(e.hue, kGreenOffset)), fexp2(4.0f * u.green)) *
        chromaGain(sectorWeight(sectorCoordinate(e.hue, kBlueOffset)), fexp2(4.0f * u.blue));
    chromaStep(nr, ng, nb, f1, q, e);
    const float f2 =
        chromaGain(sectorWeight(sectorCoordinate(e.hue, kCyanOffset)), fexp2(4.0f * u.cyan)) *
        chromaGain(sectorWeight(sectorCoordinate(e.hue, kMagentaOffset)), fexp2(4.0f * u.magenta)) *
        chromaGain(sectorWeight(sectorCoordinate(e.hue, kYellowOffset)), fexp2(4.0f * u.yellow));
    chromaStep(nr, ng, nb, f2, q, e);
  }
  if (u.customOn) {
    const float wc = smoothstep01(bandTent(sectorCoordinate(e.hue, u.customHue), u.customWidth));
    chromaStep(nr, ng, nb, chromaGain(wc, u.customStrength), q, e);
  }
  r = m * nr;
  g = m * ng;
  b = m * nb;
  applyZones(r, g, b, unitZones(u));
}

// One group of vibrance sectors (primaries or secondaries) as one power
// step: at most one sector of a group is non-zero at any hue, so the group's
// sum of weighted powers is that sector's weight and exponent.
struct PowerGroup {
  float w, e;
};

// x (1 - w) + w x^e clamped, for x > 0; x otherwise.
__device__ __forceinline__ float groupPower(float x, PowerGroup p) {
  return x > 0.0f ? clampWorking(powerStep(x, p.w, p.e)) : x;
}

// Vibrance: power curves on the max-normalised colour, weighted by the
// current colour's saturation, averaged with a linear stretch.
__device__ __forceinline__ void vibranceUnit(float& r, float& g, float& b, const CorrectorUnit& u,
                                             const CorrectorEntry& e) {
  if (!u.sectorsOn && !u.customOn) return;
  float m, nr, ng, nb;
  if (!normalise(r, g, b, m, nr, ng, nb)) return;
  const float s = 1.0f - fmin(fmin(nr, ng), nb);
  float pr = nr, pg = ng, pb = nb;  // power-curve versions
  float lr = nr, lg = ng, lb = nb;  // linear versions
  if (u.sectorsOn) {
    // Exponents 3^strength x 3^v, except yellow's 2^strength x 3^v.
    constexpr float kLog2Three = 1.5849625f;
    const float three = fexp2(kLog2Three * u.strength);
    const float tR = sectorTent(sectorCoordinate(e.hue, kRedOffset));
    const float tG = sectorTent(sectorCoordinate(e.hue, kGreenOffset));
    const float tB = sectorTent(sectorCoordinate(e.hue, kBlueOffset));
    const PowerGroup primaries{
        s * (tR + tG + tB),
        three * fexp2(kLog2Three * (tR > 0.0f ? u.red : (tG > 0.0f ? u.green : u.blue)))};
    const float tC = sectorTent(sectorCoordinate(e.hue, kCyanOffset));
    const float tM = sectorTent(sectorCoordinate(e.hue, kMagentaOffset));
    const float tY = sectorTent(sectorCoordinate(e.hue, kYellowOffset));
    const PowerGroup secondaries{
        s * (tC + tM + tY), tY > 0.0f
                                ? fexp2(kLog2Three * u.yellow) * fexp2(u.strength)
                                : three * fexp2(kLog2Three * (tC > 0.0f ? u.cyan : u.magenta))};
    // The linear version stretches each channel's distance from 1.1 by a,
    // then its distance from 1 by d.
    const float a = stageRatio(s, primaries.w, stageTerm(s, primaries.w, primaries.e));
    const float d = stageRatio(s, secondaries.w, stageTerm(s, secondaries.w, secondaries.e));
    lr = clampWorking((nr * a + 1.1f * (1.0f - a)) * d + (1.0f - d));
    lg = clampWorking((ng * a + 1.1f * (1.0f - a)) * d + (1.0f - d));
    lb = clampWorking((nb * a + 1.1f * (1.0f - a)) * d + (1.0f - d));
    pr = groupPower(groupPower(nr, primaries), secondaries);
    pg = groupPower(groupPower(ng, primaries), secondaries);
    pb = groupPower(groupPower(nb, primaries), secondaries);
  }
  if (u.customOn) {
    float w, exponent, d;
    vibranceBandShape(s, e, u.customHue, u.customWidth, u.customStrength, w, exponent, d);
    r = vibranceBandChannel(pr, lr, m, w, exponent, d);
    g = vibranceBandChannel(pg, lg, m, w, exponent, d);
    b = vibranceBandChannel(pb, lb, m, w, exponent, d);
  } else {
    r = m * (0.5f * pr + 0.5f * lr);
    g = m * (0.5f * pg + 0.5f * lg);
    b = m * (0.5f * pb + 0.5f * lb);
  }
  applyZones(r, g, b, unitZones(u));
}

}  // namespace pv
