// The whole corrector against an independent double-precision model written
// from its formulas: every unit in each of its switch and zone combinations,
// every refine adjustment, on a ring of hues at several saturations and
// brightnesses. The records use a distinct value in every field, so a swapped
// field, sector or offset shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/kernels_corrector/corrector_run.h"

namespace {

using corrtest::correct;
using corrtest::Grade;
using corrtest::Rgb;
using corrtest::Side;

// ------------------------------------------------------------------ model

constexpr double kTop = 469.799988;

struct V3 {
  double x[3];
};

// NaN and negatives fall to 0 because !(v >= 0) is true for both; anything above kTop is capped at
// kTop.
double clampW(double v) {
  if (!(v >= 0.0)) return 0.0;
  return v > kTop ? kTop : v;
}

struct Entry {
  double hue, n[3];
};

// Hue is measured on the colour scaled by its largest channel and lies in [0, 6): red 0, green 2,
// blue 4. For example, (1, 0.5, 0) gives d = 1 and hue 0.5. A colour with no positive channel gets
// n = 0 and hue 0.
Entry entry(const V3& c) {
  Entry e{};
  const double m = std::max({c.x[0], c.x[1], c.x[2]});
  for (int i = 0; i < 3; ++i) e.n[i] = m > 0.0 ? c.x[i] / m : 0.0;
  const double r = e.n[0], g = e.n[1], b = e.n[2];
  const double hi = std::max({r, g, b}), d = hi - std::min({r, g, b});
  if (d == 0.0) {
    e.hue = 0.0;
  } else if (r == hi) {
    e.hue = std::fmod((g - b) / d + 6.0, 6.0);
  } else if (g == hi) {
    e.hue = (b - r) / d + 2.0;
  } else {
    e.hue = (r - g) / d + 4.0;
  }
  return e;
}

double nMin(const double* n) {
  return std::min({n[0], n[1], n[2]});
}

// The sum is taken modulo 6, so an offset of 6 acts as 0.
double coord(double h, double o) {
  return std::fmod(h + o, 6.0);
}
double tent(double x) {
  const double e = x < 2.0 ? 1.0 : 3.0;
  return std::max(0.0, std::min((x - e) / (2.0 - e), 1.0));
}
// Smoothstep: maps 0 to 0, 0.5 to 0.5 and 1 to 1, with flat ends.
double smooth(double t) {
  return t * t * (3.0 - 2.0 * t);
}
// Like tent, but with half-width w. A width of 0 or NaN returns 0, so such a band acts on nothing.
// With w = 0.5 and x = 1.75, e = 1.5 and the result is 0.5.
double band(double x, double w) {
  if (!(w > 0.0)) return 0.0;
  const double e = x < 2.0 ? 2.0 - w : 2.0 + w;
  return std::max(0.0, std::min((x - e) / (2.0 - e), 1.0));
}

// Sector order here: R, Y, G, C, B, M with their offsets.
const double kOffset[6] = {2.0, 1.0, 6.0, 5.0, 4.0, 3.0};
enum { R, Y, G, C, B, M };

// Reorders the record's fields into the R, Y, G, C, B, M order used by kOffset.
void sectorValues(const pv::CorrectorUnit& u, double v[6]) {
  v[R] = u.red;
  v[Y] = u.yellow;
  v[G] = u.green;
  v[C] = u.cyan;
  v[B] = u.blue;
  v[M] = u.magenta;
}

// Fixed linear maps into and out of the space where the saturation steps mix channels toward their
// mean Yc.
V3 toCone(const V3& c) {
  const double r = c.x[0], g = c.x[1], b = c.x[2];
  return {{0.9341778 * (0.4000848 * r + 0.70538574 * g - 0.035006776 * b),
           1.0907302 * (0.021254374 * r + 0.86768055 * g + 0.027880386 * b),
           1.6827906 * (0.026306823 * r - 0.051171944 * g + 0.61911416 * b)}};
}
V3 fromCone(const V3& x) {
  const double l = x.x[0] * 1.07046, m = x.x[1] * 0.916817, s = x.x[2] * 0.594251;
  return {{2.5949328 * l - 2.095347 * m + 0.24108529 * s,
           -0.059862573 * l + 1.1977828 * m - 0.057324227 * s,
           -0.11520932 * l + 0.18803446 * m + 1.600229 * s}};
}

double zmix(double x, double y, double z) {
  return z * x + (1.0 - z) * y;
}
// Rises toward 1 with brightness; y = 1 with exponent 1 gives 0.5.
double highWeight(double y, double e) {
  return std::pow(y / (y + 1.0), e);
}
// Falls from 1 at y = 0; y = 1 with exponent 1 gives 0.5.
double lowWeight(double y, double e) {
  return std::pow(1.0 / (y + 1.0), e);
}

V3 clamp3(V3 c) {
  for (double& v : c.x) v = clampW(v);
  return c;
}

// The high pass runs before the low pass. Mode 1 runs low only and mode 2 high only, unless both
// is set, in which case both run. The brightness y is taken once, before either pass, and each
// channel is clamped after every blend.
V3 zones(V3 c, int mode, bool both, double low, double lowE, double high, double highE) {
  if (mode == 0) return c;
  const double y = (c.x[0] + c.x[1] + c.x[2]) / 3.0;
  if (mode == 2 || both) {
    const double w = highWeight(y, highE);
    if (w != 0.0)
      for (double& v : c.x) v = clampW((1.0 - w) * v + w * zmix(v, y, high));
  }
  if (mode == 1 || both) {
    const double w = lowWeight(y, lowE);
    if (w != 0.0)
      for (double& v : c.x) v = clampW((1.0 - w) * v + w * zmix(v, y, low));
  }
  return c;
}
V3 unitZones(const V3& c, const pv::CorrectorUnit& u) {
  return zones(c, u.zoneMode, u.zoneBoth, u.zoneLow, u.zoneLowRange, u.zoneHigh, u.zoneHighRange);
}

// For a grey, k equals nMin and s is 0, so the weight is 0. At s = 1 the weight is 0.34, and at s
// = 0.5 it is 0.335.
double hueShiftWeight(const double* n, double k) {
  const double s = std::min(1.0, 1.0 - nMin(n) / k);
  return 0.34 * s + 0.66 * s * (1.0 - s);
}

// Triangular functions of the rotation centre c give the three channel terms. For c = 2 and S = 1,
// A = 1 and Bv = Cv = 0, so green gains wc and blue loses wc.
void hueRotation(double c, double S, double& A, double& Bv, double& Cv) {
  auto f = [](double d) { return 1.0 - std::min(1.0, std::fabs(d)); };
  A = c < 3.0 ? S * f(c - 2.0) : -S * f(c - 5.0);
  Bv = c < 1.0 ? S * f(c) : (c < 5.0 ? -S * f(c - 3.0) : S * f(c - 6.0));
  Cv = c < 2.0 ? -S * f(c - 1.0) : S * f(c - 4.0);
}

// The weight a blends the gain from 1 (at S = 0) to g (at S = 1). With g = 2 the exponent is 1, so
// a = S.
double chromaGain(double S, double g) {
  const double a = 1.0 - std::pow(1.0 - S, std::min(1.0, 2.0 / g));
  return g * a + (1.0 - a);
}
// A grey has nm = 1, so k = 1 and s = 0, and the response 0 leaves it unchanged. A NaN s is
// treated as 1, and the result is capped at 2.
double chromaResponse(double F, double q, const Entry& e) {
  const double c = std::min(1.0, 1.0 / F);
  const double nm = nMin(e.n);
  const double k = (1.0 - c) * nm + c;
  double s = k == 0.0 ? 1.0 : 1.0 - nm / k;
  s = s <= 0.0 ? 0.0 : (s > 1.0 || s != s ? 1.0 : s);
  if (s == 0.0) return 0.0;
  return std::min(2.0, std::pow(s, q + 2.0) / (q + std::pow(s, q + 1.0)));
}
double powerCurve(double x, double e) {
  return std::pow(x, e);
}
// Returns 1 when s is 0 or above 1. For example, k = 1, w = 0.5, E = 2 and s = 0.5 give sum 0.875,
// and (0.875 − 0.25) / 0.5 = 1.25.
double stageRatio(double s, const double* w, const double* E, int k) {
  if (s == 0.0 || s > 1.0) return 1.0;
  double sum = s, total = 0.0;
  for (int i = 0; i < k; ++i) {
    total += w[i];
    sum += w[i] * (1.0 - (s == 1.0 ? 0.0 : std::pow(1.0 - s, E[i])));
  }
  return (sum - s * total) / s;
}

// Saturation unit, in cone space, with its own zone handling.
V3 saturationUnit(V3 c, const pv::CorrectorUnit& u, const Entry& e) {
  if (!u.sectorsOn && !u.customOn) return c;
  V3 X = toCone(c);
  const double Yc = (X.x[0] + X.x[1] + X.x[2]) / 3.0;
  if (!(Yc > 0.0)) return c;
  double v[6], S[6];
  sectorValues(u, v);
  for (int k = 0; k < 6; ++k) S[k] = smooth(tent(coord(e.hue, kOffset[k])));
  const double Wc = smooth(band(coord(e.hue, u.customHue), u.customWidth));
  auto group = [&](V3 x, int a, int b, int d) {
    for (double& q : x.x) {
      q = q * (1.0 - S[a] - S[b] - S[d]) + S[a] * zmix(q, Yc, v[a]) + S[b] * zmix(q, Yc, v[b]) +
          S[d] * zmix(q, Yc, v[d]);
    }
    return x;
  };
  auto P = [&](V3 x) { return group(x, R, G, B); };
  auto Q = [&](V3 x) { return group(x, C, M, Y); };
  auto K = [&](V3 x) {
    for (double& q : x.x) q = (1.0 - Wc) * q + Wc * zmix(q, Yc, u.customStrength);
    return x;
  };
  auto blend = [](V3 a, V3 b, double w) {
    for (int i = 0; i < 3; ++i) a.x[i] = (1.0 - w) * a.x[i] + w * b.x[i];
    return a;
  };
  auto levelMix = [&](V3 x, double z) {
    for (double& q : x.x) q = zmix(q, Yc, z);
    return x;
  };
  const int mode = u.zoneMode;
  const bool both = u.zoneBoth;
  // Set by highFirst and read afterwards. Only one of customStep and sectorStep runs per call, so
  // hw holds that step's high weight.
  double hw = 0.0;
  auto highFirst = [&](V3 x) {
    if (mode == 2 || both) {
      hw = highWeight(Yc, u.zoneHighRange);
      if (hw != 0.0) x = blend(x, levelMix(x, u.zoneHigh), hw);
    }
    return x;
  };
  auto customStep = [&](V3 x) {
    if (mode == 0) return clamp3(K(x));
    x = highFirst(x);
    if (mode == 1 || both) {
      const double lw = lowWeight(Yc, u.zoneLowRange);
      if (lw != 0.0) {
        x = blend(x, levelMix(x, u.zoneLow), lw);
        x = clamp3(blend(x, K(x), lw));
      }
    } else if (hw != 0.0) {
      x = clamp3(blend(x, K(x), hw));
    }
    return x;
  };
  auto sectorStep = [&](V3 x) {
    if (mode == 0) return Q(P(x));
    x = highFirst(x);
    if (mode == 1 || both) {
      const double lw = lowWeight(Yc, u.zoneLowRange);
      if (lw != 0.0) x = Q(P(blend(x, levelMix(x, u.zoneLow), lw)));
    } else if (hw != 0.0) {
      // High zone alone: the primaries, then the secondaries, are each blended in by the high
      // weight.
      x = blend(x, P(x), hw);
      x = blend(x, Q(x), hw);
    }
    return x;
  };
  if (u.sectorsOn) {
    // The strength mix runs and is clamped before any sector step.
    X = clamp3(levelMix(X, u.strength));
    // With custom on, the sectors run without zones and the zones are applied inside the custom
    // step instead.
    X = u.customOn ? customStep(Q(P(X))) : sectorStep(X);
  } else {
    X = customStep(X);
  }
  return clamp3(fromCone(X));
}

V3 hueUnit(const V3& c, const pv::CorrectorUnit& u, const Entry& e) {
  if (!u.sectorsOn && !u.customOn) return c;
  const double m = std::max({c.x[0], c.x[1], c.x[2]});
  if (!(m > 0.0)) return c;
  double n[3] = {c.x[0] / m, c.x[1] / m, c.x[2] / m};
  // Custom-only uses a fixed strength of 0.33.
  const double strength = u.sectorsOn ? u.strength : 0.33;
  const double w = hueShiftWeight(n, (1.0 - strength) * nMin(n) + strength);
  double r = n[0], g = n[1], b = n[2];
  if (u.sectorsOn) {
    double v[6], d[6];
    sectorValues(u, v);
    for (int k = 0; k < 6; ++k) d[k] = w * tent(coord(e.hue, kOffset[k])) * v[k];
    // Each primary's shift raises one channel and lowers another. The secondaries then act on that
    // result.
    r = clampW(r + d[B] - d[G]);
    g = clampW(g + d[R] - d[B]);
    b = clampW(b + d[G] - d[R]);
    r = clampW(r + d[Y] - d[M]);
    g = clampW(g + d[C] - d[Y]);
    b = clampW(b + d[M] - d[C]);
  }
  // The result is scaled back by the original maximum m before the custom rotation and zones.
  V3 out{{m * r, m * g, m * b}};
  if (u.customOn) {
    const double wc = w * band(coord(e.hue, u.customHue), u.customWidth);
    double A, Bv, Cv;
    hueRotation(u.customHue, u.customStrength, A, Bv, Cv);
    out = {{clampW(m * (r + wc * (Cv - Bv))), clampW(m * (g + wc * (A - Cv))),
            clampW(m * (b + wc * (Bv - A)))}};
  }
  return unitZones(out, u);
}

V3 chromaUnit(const V3& c, const pv::CorrectorUnit& u, const Entry& e) {
  if (!u.sectorsOn && !u.customOn) return c;
  const double m = std::max({c.x[0], c.x[1], c.x[2]});
  if (!(m > 0.0)) return c;
  double n[3] = {c.x[0] / m, c.x[1] / m, c.x[2] / m};
  auto apply = [&](double F, double q) {
    const double r = chromaResponse(F, q, e);
    for (double& x : n) x = x * F * r + x * (1.0 - r);
  };
  // The response exponent is 1 − strength when sectors are on (0.4 for strength 0.6), and 0.2 for
  // custom only.
  const double q = u.sectorsOn ? 1.0 - u.strength : 0.2;
  if (u.sectorsOn) {
    double v[6], F[6];
    sectorValues(u, v);
    for (int k = 0; k < 6; ++k) {
      // The sector gain is 2^(4v); for v = 0.2 that is 2^0.8 ≈ 1.74, applied fully only at the
      // sector centre.
      F[k] = chromaGain(smooth(tent(coord(e.hue, kOffset[k]))), std::pow(2.0, 4.0 * v[k]));
    }
    // Primaries then secondaries, each as one product gain; the custom gain takes customStrength
    // directly.
    apply(F[R] * F[G] * F[B], q);
    apply(F[C] * F[M] * F[Y], q);
  }
  if (u.customOn) {
    const double Sc = smooth(band(coord(e.hue, u.customHue), u.customWidth));
    apply(chromaGain(Sc, u.customStrength), q);
  }
  return unitZones({{m * n[0], m * n[1], m * n[2]}}, u);
}

V3 vibranceUnit(const V3& c, const pv::CorrectorUnit& u, const Entry& e) {
  if (!u.sectorsOn && !u.customOn) return c;
  const double m = std::max({c.x[0], c.x[1], c.x[2]});
  if (!(m > 0.0)) return c;
  const double n[3] = {c.x[0] / m, c.x[1] / m, c.x[2] / m};
  const double s = 1.0 - nMin(n);
  double p[3] = {n[0], n[1], n[2]}, L[3] = {n[0], n[1], n[2]};
  if (u.sectorsOn) {
    double v[6], E[6], W[6];
    sectorValues(u, v);
    for (int k = 0; k < 6; ++k) {
      // The exponent is 3^v times a strength power, with base 2 for yellow and base 3 for the
      // others.
      E[k] = std::pow(3.0, v[k]) * std::pow(k == Y ? 2.0 : 3.0, u.strength);
      W[k] = s * tent(coord(e.hue, kOffset[k]));
    }
    const double wp[3] = {W[R], W[G], W[B]}, ep[3] = {E[R], E[G], E[B]};
    const double ws[3] = {W[C], W[M], W[Y]}, es[3] = {E[C], E[M], E[Y]};
    const double a = stageRatio(s, wp, ep, 3), bb = stageRatio(s, ws, es, 3);
    for (int i = 0; i < 3; ++i) {
      double x = n[i];
      if (x > 0.0) {
        x = clampW(x * (1.0 - wp[0] - wp[1] - wp[2]) + wp[0] * powerCurve(x, ep[0]) +
                   wp[1] * powerCurve(x, ep[1]) + wp[2] * powerCurve(x, ep[2]));
      }
      if (x > 0.0) {
        x = clampW(x * (1.0 - ws[0] - ws[1] - ws[2]) + ws[0] * powerCurve(x, es[0]) +
                   ws[1] * powerCurve(x, es[1]) + ws[2] * powerCurve(x, es[2]));
      }
      p[i] = x;
      // L is a brightness-lift term mixed with the power-curve result p, half and half.
      L[i] = clampW((n[i] * a + 1.1 * (1.0 - a)) * bb + (1.0 - bb));
    }
  }
  V3 out;
  if (u.customOn) {
    const double Wc = s * band(coord(e.hue, u.customHue), u.customWidth);
    // The custom exponent is 8^strength; 0.5 gives about 2.83.
    const double Ec = std::pow(8.0, u.customStrength);
    const double d = stageRatio(s, &Wc, &Ec, 1);
    for (int i = 0; i < 3; ++i) {
      const double p3 = p[i] > 0.0 ? p[i] * (1.0 - Wc) + Wc * powerCurve(p[i], Ec) : p[i];
      out.x[i] = clampW(m * (0.5 * clampW(p3) + 0.5 * (L[i] * d + (1.0 - d))));
    }
  } else {
    for (int i = 0; i < 3; ++i) out.x[i] = m * (0.5 * p[i] + 0.5 * L[i]);
  }
  return unitZones(out, u);
}

// Saturation, hue, chroma and vibrance run in that order, each on the previous result, with zones
// last. The hue positions come from e, which is taken from the pixel before any stage.
V3 refineBand(V3 c, const pv::RefineBand& bd, const Entry& e) {
  if (!bd.on) return c;
  if (bd.satOn) {
    V3 X = toCone(c);
    const double Yc = (X.x[0] + X.x[1] + X.x[2]) / 3.0;
    if (Yc > 0.0) {
      const double w = smooth(band(coord(e.hue, bd.satHue), bd.satWidth));
      for (double& q : X.x) q = (1.0 - w) * q + w * zmix(q, Yc, bd.satStrength);
      c = clamp3(fromCone(X));
    }
  }
  auto maxOf = [](const V3& v) { return std::max({v.x[0], v.x[1], v.x[2]}); };
  if (bd.hueOn && maxOf(c) > 0.0) {
    const double m = maxOf(c);
    const double n[3] = {c.x[0] / m, c.x[1] / m, c.x[2] / m};
    const double w = hueShiftWeight(n, 0.67 * nMin(n) + 0.33);
    const double wc = w * band(coord(e.hue, bd.hueHue), bd.hueWidth);
    double A, Bv, Cv;
    // The rotation amount is the band width times its strength.
    hueRotation(bd.hueHue, bd.hueWidth * bd.hueStrength, A, Bv, Cv);
    c = {{clampW(m * (n[0] + wc * (Cv - Bv))), clampW(m * (n[1] + wc * (A - Cv))),
          clampW(m * (n[2] + wc * (Bv - A)))}};
  }
  if (bd.chrOn && maxOf(c) > 0.0) {
    const double m = maxOf(c);
    const double Sc = smooth(band(coord(e.hue, bd.chrHue), bd.chrWidth));
    const double F = chromaGain(Sc, bd.chrStrength);
    const double r = chromaResponse(F, 0.2, e);
    for (double& x : c.x) x = m * (x / m * F * r + x / m * (1.0 - r));
  }
  if (bd.vibOn && maxOf(c) > 0.0) {
    const double m = maxOf(c);
    const double n[3] = {c.x[0] / m, c.x[1] / m, c.x[2] / m};
    const double s = 1.0 - nMin(n);
    const double Wc = s * band(coord(e.hue, bd.vibHue), bd.vibWidth);
    const double Ec = std::pow(8.0, bd.vibStrength);
    const double d = stageRatio(s, &Wc, &Ec, 1);
    for (int i = 0; i < 3; ++i) {
      const double x = n[i];
      const double p = x > 0.0 ? x * (1.0 - Wc) + Wc * powerCurve(x, Ec) : x;
      c.x[i] = clampW(m * (0.5 * clampW(p) + 0.5 * (x * d + (1.0 - d))));
    }
  }
  return zones(c, bd.zoneMode, bd.zoneBoth, bd.zoneLow, bd.zoneLowRange, bd.zoneHigh,
               bd.zoneHighRange);
}

bool unitOn(const pv::CorrectorUnit& u) {
  return u.sectorsOn || u.customOn;
}

// e is computed once from the input and shared by every unit and band. When no unit is on and
// refine is off the colour returns untouched, matching the bit-identity property.
V3 model(const Grade& g, V3 c, int bandCount) {
  bool acted = unitOn(g.saturation) || unitOn(g.hue) || unitOn(g.chroma) || unitOn(g.vibrance);
  if (!acted && g.refineOn == 0) return c;
  const Entry e = entry(c);
  c = saturationUnit(c, g.saturation, e);
  c = hueUnit(c, g.hue, e);
  c = chromaUnit(c, g.chroma, e);
  c = vibranceUnit(c, g.vibrance, e);
  if (g.refineOn != 0) {
    for (int k = 0; k < bandCount; ++k) {
      // Only the first bandCount bands are read, so a band past the print count acts on the camera
      // side only.
      if (!g.bands[k].on) continue;
      c = refineBand(c, g.bands[k], e);
      acted = true;
    }
  }
  // The stage hands on a working-space colour whenever it acted.
  return acted ? clamp3(c) : c;
}

// ---------------------------------------------------------------- records

// Distinct values in every field; each unit's sector values set far apart.
pv::CorrectorUnit unitRecord(int unit, bool sectors, bool custom, int mode, bool both) {
  // Rows are in the order saturation, hue, chroma, vibrance; columns follow the record field order
  // named in the comment.
  static const float kSectors[4][6] = {
      // red, magenta, blue, cyan, green, yellow
      {1.6f, 0.4f, 1.3f, 0.7f, 0.2f, 1.85f},      // saturation: mix factors
      {0.6f, -0.3f, 0.45f, -0.7f, 0.25f, -0.5f},  // hue: rotations
      {0.2f, -0.15f, 0.3f, -0.25f, 0.1f, 0.35f},  // chroma: gains 2^(4v)
      {0.5f, -0.4f, 0.3f, -0.6f, 0.2f, 0.7f},     // vibrance: exponents 3^v
  };
  static const float kStrength[4] = {0.9f, 0.8f, 0.6f, 0.4f};
  static const float kCustom[4] = {1.7f, 0.8f, 3.0f, 0.5f};
  pv::CorrectorUnit u{};
  u.sectorsOn = sectors;
  u.red = kSectors[unit][0];
  u.magenta = kSectors[unit][1];
  u.blue = kSectors[unit][2];
  u.cyan = kSectors[unit][3];
  u.green = kSectors[unit][4];
  u.yellow = kSectors[unit][5];
  u.strength = kStrength[unit];
  u.customOn = custom;
  u.customHue = 2.7f;
  u.customWidth = 0.9f;
  u.customStrength = kCustom[unit];
  u.zoneMode = mode;
  u.zoneBoth = both;
  u.zoneLow = 0.6f;
  u.zoneLowRange = 0.8f;
  u.zoneHigh = 1.5f;
  u.zoneHighRange = 1.3f;
  return u;
}

pv::RefineBand bandRecord(bool sat, bool hue, bool chr, bool vib, int mode, bool both) {
  pv::RefineBand b{};
  b.on = true;
  b.satOn = sat;
  b.satHue = 1.3f;
  b.satWidth = 0.8f;
  b.satStrength = 1.7f;
  b.hueOn = hue;
  b.hueHue = 4.4f;
  b.hueWidth = 1.1f;
  b.hueStrength = 0.9f;
  b.chrOn = chr;
  b.chrHue = 0.6f;
  b.chrWidth = 1.2f;
  b.chrStrength = 2.6f;
  b.vibOn = vib;
  b.vibHue = 5.3f;
  b.vibWidth = 0.95f;
  b.vibStrength = 0.45f;
  b.zoneMode = mode;
  b.zoneBoth = both;
  b.zoneLow = 0.4f;
  b.zoneLowRange = 0.7f;
  b.zoneHigh = 1.6f;
  b.zoneHighRange = 1.2f;
  return b;
}

// A ring of 48 hues at saturations 0.3 .. 0.95 and brightnesses 0.05 .. 6.
std::vector<Rgb> ring() {
  std::vector<Rgb> v;
  for (int i = 0; i < 48; ++i) {
    const double h = 6.0 * (i + 0.37) / 48.0;  // off the sector centres and ties
    // (i·7) mod 11 cycles through 0 to 10, giving saturations 0.3 to 0.95; i = 1 gives 0.755.
    const double sat = 0.3 + 0.65 * ((i * 7) % 11) / 10.0;
    // The exponent runs from 0 to 1, so brightness spans 0.05 up to 0.05 · 120 = 6.
    const double bright = 0.05 * std::pow(120.0, ((i * 5) % 12) / 11.0);
    // HSV with value `bright`.
    const int sext = static_cast<int>(h);
    // For i = 0, h ≈ 0.046, sat = 0.3 and sext = 0, so r = 1, g ≈ 0.714 and b = 0.7, before
    // scaling by brightness.
    const double f = h - sext, lo = 1.0 - sat, up = 1.0 - sat * (1.0 - f), down = 1.0 - sat * f;
    double r, g, b;
    switch (sext) {
      case 0:
        r = 1, g = up, b = lo;
        break;
      case 1:
        r = down, g = 1, b = lo;
        break;
      case 2:
        r = lo, g = 1, b = up;
        break;
      case 3:
        r = lo, g = down, b = 1;
        break;
      case 4:
        r = up, g = lo, b = 1;
        break;
      default:
        r = 1, g = lo, b = down;
        break;
    }
    v.push_back({static_cast<float>(bright * r), static_cast<float>(bright * g),
                 static_cast<float>(bright * b)});
  }
  return v;
}

void expectMatchesModel(const Grade& g, const std::string& what, Side side = Side::kCamera) {
  const std::vector<Rgb> in = ring();
  const std::vector<Rgb> out = correct(g, in, side);
  ASSERT_EQ(out.size(), in.size()) << what;
  // The model must read the same number of bands as the side under test.
  const int bandCount = side == Side::kCamera ? pv::kCameraRefineBands : pv::kPrintRefineBands;
  int changed = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const V3 want = model(g, {{in[i].r, in[i].g, in[i].b}}, bandCount);
    const float got[3] = {out[i].r, out[i].g, out[i].b};
    // The tolerance is 5e-5 times the largest wanted channel, with a floor of 1e-3.
    const double scale = std::max({1e-3, want.x[0], want.x[1], want.x[2]});
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(got[c], want.x[c], 5e-5 * scale) << what << ", pixel " << i << " channel " << c;
    }
    const float orig[3] = {in[i].r, in[i].g, in[i].b};
    // Counts the channels the model moves by more than 1e-3 of the scale, out of 48 × 3.
    for (int c = 0; c < 3; ++c) changed += std::fabs(want.x[c] - orig[c]) > 1e-3 * scale;
  }
  // The case must do something on this ring, or it shows nothing.
  EXPECT_GT(changed, 12) << what;
}

struct ZoneSetting {
  int mode;
  bool both;
  const char* name;
};
constexpr ZoneSetting kZoneSettings[] = {
    {0, false, "no zones"}, {1, false, "low zone"}, {2, false, "high zone"}, {1, true, "both"}};

TEST(CorrectorReference, EachUnitInEverySwitchAndZoneCombination) {
  const char* names[] = {"saturation", "hue", "chroma", "vibrance"};
  pv::CorrectorUnit Grade::*members[] = {&Grade::saturation, &Grade::hue, &Grade::chroma,
                                         &Grade::vibrance};
  // Sectors only, custom only, and both. With four zone settings and four units this makes 48
  // cases.
  const bool switches[][2] = {{true, false}, {false, true}, {true, true}};
  for (int unit = 0; unit < 4; ++unit) {
    for (const auto& sw : switches) {
      for (const ZoneSetting& z : kZoneSettings) {
        Grade g;
        g.*members[unit] = unitRecord(unit, sw[0], sw[1], z.mode, z.both);
        expectMatchesModel(g, std::string(names[unit]) + (sw[0] ? " sectors" : "") +
                                  (sw[1] ? " custom" : "") + ", " + z.name);
      }
    }
  }
}

TEST(CorrectorReference, EachRefineAdjustmentAndTheZones) {
  const bool flags[][4] = {{true, false, false, false},
                           {false, true, false, false},
                           {false, false, true, false},
                           {false, false, false, true},
                           {true, true, true, true}};
  const char* names[] = {"saturation", "hue", "chroma", "vibrance", "all four"};
  for (int f = 0; f < 5; ++f) {
    for (const ZoneSetting& z : kZoneSettings) {
      Grade g;
      g.refineOn = 1;
      // A single band, checked on the camera side and the print side.
      g.bands[3] = bandRecord(flags[f][0], flags[f][1], flags[f][2], flags[f][3], z.mode, z.both);
      for (Side side : {Side::kCamera, Side::kPrint}) {
        expectMatchesModel(g, std::string("band ") + names[f] + ", " + z.name, side);
      }
    }
  }
}

TEST(CorrectorReference, UnitsAndBandsTogetherInOrder) {
  Grade g;
  g.saturation = unitRecord(0, true, true, 1, true);
  g.hue = unitRecord(1, true, true, 2, false);
  g.chroma = unitRecord(2, true, true, 1, false);
  g.vibrance = unitRecord(3, true, true, 2, true);
  g.refineOn = 1;
  g.bands[0] = bandRecord(true, true, false, false, 1, false);
  g.bands[2] = bandRecord(false, true, true, true, 2, true);
  // Moved hue centres let each band act on a different part of the ring.
  g.bands[2].hueHue = 0.8f;
  g.bands[5] = bandRecord(true, false, true, false, 0, false);
  g.bands[5].satHue = 5.1f;
  g.bands[8] = bandRecord(false, false, false, true, 2, false);  // camera only
  g.bands[8].vibHue = 3.6f;
  expectMatchesModel(g, "camera", Side::kCamera);
  expectMatchesModel(g, "print", Side::kPrint);
}

}  // namespace
