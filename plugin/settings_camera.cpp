// Camera negative: soft clip, film lab, corrector and refine bands, bleach,
// tone curve, density limits, white balance and blend.
#include <algorithm>

#include "plugin/render_settings_fill.h"
#include "plugin/settings_shared.h"

namespace pv {

void fillCameraNegative(ParamValues& params, RenderSettings& s) {
  s.cameraStockIndex = choiceIndex(params, "CameraStock", kCameraStocks);
  if (s.cameraStockIndex == 0) return;

  // Negative soft clip.
  const double ceiling = params.getDouble("VellHighlightCeiling");
  const double floor = 1.5 * params.getDouble("VellShadowFloor");
  s.negHighlightCeiling = toFloat(ceiling);
  s.negShadowFloor = toFloat(floor);
  s.negSoftClipOn = floor != 0.0 || ceiling != 1.0;
  if (s.negSoftClipOn) {
    s.negHighlightCompress = toFloat(5.0 * params.getDouble("VellHighlightCompress") + 1.0);
    s.negShadowExpand = toFloat(-1.5 * params.getDouble("VellShadowExpand"));
  }

  // Film lab.
  s.silverRed = toFloat(params.getDouble("SilverRed") + 0.5);
  s.silverGreen = toFloat(params.getDouble("SilverGreen") + 0.5);
  s.silverBlue = toFloat(params.getDouble("SilverBlue") + 0.5);
  s.pullPush = toFloat((params.getDouble("PullPush") + 0.3) * 125.0);
  s.develop = toFloat(1.111111111 * std::max(params.getDouble("Develop"), 0.091));
  // The development loop refills every 12 / agitate steps: an agitation
  // outside 1..12 would give no period at all.
  s.agitate = std::clamp(params.getInt("Agitate"), 1, 12);
  s.replenish = toFloat(std::max((1.0 - params.getDouble("Replenish")) * 3.2, 0.2));
  s.spectrumBand = toFloat(params.getDouble("SpectrumBand"));
  const double loMid = params.getDouble("DiffuseLoMid");
  s.diffuseLoMidOn = loMid != 1.0;
  if (s.diffuseLoMidOn) s.diffuseLoMid = toFloat(1.0 - loMid);
  const double midHi = 2.0 * params.getDouble("DiffuseMidHi") - 1.0;
  s.diffuseMidHiOn = midHi != 1.0;
  if (s.diffuseMidHiOn) s.diffuseMidHi = toFloat(midHi);
  const float perPixel = 1.0f / 2400.0f;
  s.pixelCountScale = static_cast<float>(s.height) * (perPixel * static_cast<float>(s.width));

  // Colour corrector and refine bands.
  CorrectorUnit* const units[4] = {&s.negSaturationUnit, &s.negHueUnit, &s.negChromaUnit,
                                   &s.negVibranceUnit};
  fillCorrector(params, CorrectorSide::kCamera, units);
  s.negRefineOn =
      fillRefineBands(params, CorrectorSide::kCamera, s.negRefine, kCameraRefineBands) ? 1 : 0;

  // Bleach bypass.
  s.negBleachBypass = params.getBool("VellBleachBypass");
  if (s.negBleachBypass) {
    const BleachCurve bleach = convertBleach(params, "VellCurveBleach");
    s.negCurveBleachRed = bleach.exponent[0];
    s.negCurveBleachGreen = bleach.exponent[1];
    s.negCurveBleachBlue = bleach.exponent[2];
    s.negCurveBleachScaleRed = bleach.scale[0];
    s.negCurveBleachScaleGreen = bleach.scale[1];
    s.negCurveBleachScaleBlue = bleach.scale[2];
  }

  // Tone curve.
  s.toneCurvesOn = params.getInt("ToneCurves") != 0;
  if (s.toneCurvesOn) {
    s.negCurve = convertToneCurve(params, "VellCurve");
    s.negFilmicPivotR = filmicScale(params.getDouble("VellFilmicPivotR"));
    s.negFilmicSlopeR = toFloat(50.0 * params.getDouble("VellFilmicSlopeR") + 1.5);
  }

  // Density limits, white balance and blend.
  const DensityAndBalance d = convertDensityAndBalance(params, "VellDmin", "VellDmax", "Neg", 0.4);
  s.negDminRed = d.black[0];
  s.negDminGreen = d.black[1];
  s.negDminBlue = d.black[2];
  s.negDmaxRed = d.white[0];
  s.negDmaxGreen = d.white[1];
  s.negDmaxBlue = d.white[2];
  s.negCast = d.cast;
  s.negCastOn = d.castOn;
  s.negTintGtoM = d.tintGtoM;
  s.negTintRtoC = d.tintRtoC;
  s.negBlend = d.blend;
}

}  // namespace pv
