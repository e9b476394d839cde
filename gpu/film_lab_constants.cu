#include "gpu/film_lab_constants.h"

#include <algorithm>
#include <cmath>

namespace pv {

FilmLabConstants computeLabConstants(const RenderSettings& s) {
  const float pixels = static_cast<float>(s.width) * static_cast<float>(s.height);
  const float pixelCountScale =
      s.pixelCountScale > 0.0f
          ? s.pixelCountScale
          : static_cast<float>(s.height) * (0.00041666668f * static_cast<float>(s.width));
  const float agitate = static_cast<float>(std::clamp(s.agitate, 1, 12));

  FilmLabConstants lab{};
  lab.labScale = (1000.0f * pixelCountScale) / 864.0f;
  const float side = std::sqrt(pixels / pixelCountScale);
  lab.layerArea = side * side;
  lab.mixWeight = 1.0f / ((0.1f * pixels) / lab.layerArea + lab.labScale);
  lab.decayFactor = 0.1f / (lab.layerArea * lab.labScale);
  lab.developTime = s.pullPush / 12.0f;
  lab.rate = 1e-5f * lab.developTime;
  const float period = std::floor(12.0f / agitate);
  lab.refillPeriod = static_cast<int>(period);
  lab.refillOffset = static_cast<int>(std::floor(period * 0.5f));
  lab.keep = std::pow(s.replenish, lab.developTime / 20.0f);
  const float diffusionSigma = std::sqrt(lab.developTime * lab.layerArea * 0.04f) * 0.45261669f;
  lab.firstDiffusionSigma = s.spectrumBand * diffusionSigma;
  lab.secondDiffusionSigma = diffusionSigma * s.diffuseLoMid;
  return lab;
}

}  // namespace pv
