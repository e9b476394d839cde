// The host-side values of the film lab's development loop, worked out once
// per render from the record, in single precision.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// The development loop always runs this many steps.
constexpr int kDevelopmentSteps = 13;

struct FilmLabConstants {
  // Volumes: the emulsion layer is N cells of 0.1 / layerArea each, the
  // reservoir holds labScale (it grows with the frame's area).
  float labScale;
  float layerArea;    // about 2400 for every frame size
  float mixWeight;    // 1 / (layer volume + reservoir volume)
  float decayFactor;  // an amount taken from the layer -> a change of the reservoir
  float developTime;  // pullPush / 12
  float rate;         // development rate of one step
  float keep;         // fraction of the layer's developer kept at each exchange
  int refillPeriod;   // agitation every refillPeriod steps (at least 1)
  int refillOffset;
  float firstDiffusionSigma;   // the blur of the developer's code
  float secondDiffusionSigma;  // the second, low-to-mid blur
};

// `agitate` is taken within [1, 12], so the refill period is at least 1;
// the record itself is not changed. A record without a pixel-count scale
// (0 or less) gets width * height / 2400, as the render set-up computes it.
FilmLabConstants computeLabConstants(const RenderSettings& settings);

// Whether development step `step` (0 .. 12) ends with a refill of the layer
// from the reservoir.
inline bool isAgitationStep(const FilmLabConstants& lab, int step) {
  return (lab.refillOffset + step) % lab.refillPeriod == 0;
}

}  // namespace pv
