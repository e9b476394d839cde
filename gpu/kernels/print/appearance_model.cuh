// The appearance model of every path to the display: from a colour's cone
// responses it forms one achromatic magnitude, compresses that magnitude with
// a response that depends on the adapting luminance La, and pulls the cone
// ratios towards neutral by a factor that falls as the magnitude rises. The
// neutral scale comes out compressed and bright colours less colourful.
#pragma once

#include <cuda_runtime.h>

#include "gpu/device_math.h"
#include "gpu/kernels/corrector/corrector_frame.cuh"

namespace pv {

// The terms that depend on La alone, formed once per thread.
struct AppearanceTerms {
  float ceiling;    // B: the response to an infinite magnitude
  float halfPoint;  // C: the magnitude at which the response is B / 2^n
  float exponent;   // n
  float colourful;  // K: the colourfulness factor of the darkest colours
};

__device__ __forceinline__ AppearanceTerms appearanceTerms(float adaptingLuminance) {
  const float la = adaptingLuminance;
  AppearanceTerms t;
  t.ceiling = 0.01f * la * (fpow(4.4e-05f * la, 0.8534f) + 1.033f);
  t.halfPoint = fdiv(t.ceiling, fma(0.0153f, fpow(la, 0.5224f), 1.1656f));
  t.exponent = fma(26.5f, fpow(la, -1.1f), 1.18f);
  t.colourful = fmax(1.0f, fma(-0.00025f, la, 1.125f));
  return t;
}

// Normalised cone values (about 1, 1, 1 for the working-space white) in
// place. Each cone response is first raised to at least 1e-12 (NaN becomes
// that floor), so the magnitude is positive and nothing divides by zero.
// The magnitude toe, F = E^2 / (E + 0.01), darkens the deepest shadows.
__device__ __forceinline__ void appearanceOnCones(const AppearanceTerms& t, bool magnitudeToe,
                                                  float& l, float& m, float& s) {
  l = fmax(l, 1e-12f);
  m = fmax(m, 1e-12f);
  s = fmax(s, 1e-12f);
  // 3.5897908 = 1 / sqrt(0.0776) makes the magnitude 1 at the white.
  const float wl = 0.24f * l, wm = 0.1f * m, ws = 0.1f * s;
  const float magnitude = fsqrt(fma(wl, wl, fma(wm, wm, ws * ws))) * 3.5897908f;
  const float d = magnitude + t.halfPoint;
  const float e = t.ceiling * fpow(fdiv(magnitude, d), t.exponent);
  const float f = magnitudeToe ? fdiv(e * e, e + 0.01f) : e;
  const float k = fexp2(0.5f * flog2(fdiv(t.halfPoint, d))) * t.colourful;
  const float toNeutral = 1.0f - k;
  const float ratio = fdiv(k, magnitude);
  l = f * fma(l, ratio, toNeutral);
  m = f * fma(m, ratio, toNeutral);
  s = f * fma(s, ratio, toNeutral);
}

// Normalised cone values -> XYZ (D65): the white's cone responses undo the
// normalisation (as in fromConeSpace), then the inverse of the XYZ -> cone
// matrix.
__device__ __forceinline__ void conesToXYZ(float& l, float& m, float& s) {
  const float cl = l * 1.07046f, cm = m * 0.916817f, cs = s * 0.594251f;
  const float x = fma(1.8079466f, cl, fma(-1.2997166f, cm, 0.3478588f * cs));
  const float y = fma(0.6178396f, cl, fma(0.39595452f, cm, -0.041046876f * cs));
  const float z = fma(-0.12546961f, cl, fma(0.20478038f, cm, 1.7427418f * cs));
  l = x;
  m = y;
  s = z;
}

// Which space the model's result is given in.
enum class AppearanceOutput { Xyz, Awg4 };

// Linear ARRI Wide Gamut 4 of any sign and size in; XYZ (D65) or linear
// AWG4 out. The AWG4 form can be negative for saturated colours.
__device__ __forceinline__ void applyAppearanceModel(float& r, float& g, float& b,
                                                     const AppearanceTerms& t, bool magnitudeToe,
                                                     AppearanceOutput output) {
  float l, m, s;
  toConeSpace(r, g, b, l, m, s);
  appearanceOnCones(t, magnitudeToe, l, m, s);
  if (output == AppearanceOutput::Xyz) {
    conesToXYZ(l, m, s);
    r = l;
    g = m;
    b = s;
  } else {
    fromConeSpace(l, m, s, r, g, b);
  }
}

}  // namespace pv
