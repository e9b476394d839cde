// Camera negative: soft clip, film lab, corrector and refine bands, bleach,
// tone curve, density limits, white balance and blend.
#include <algorithm>

#include "plugin/render_settings_fill.h"
#include "plugin/settings_shared.h"

namespace pv {

void fillCameraNegative(ParamValues& params, RenderSettings& s) {
  s.cameraStockIndex = params.getChoice("CameraStock");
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
  s.negRefineOn = fillRefineBands(params, CorrectorSide::kCamera, s.negRefine,
                                  kCameraRefineBands) ? 1 : 0;

  // Bleach bypass.
  s.negBleachBypass = params.getBool("VellBleachBypass");
  if (s.negBleachBypass) {
    const float pivot = toFloat(bleachPivot(params.getDouble("VellCurveBleachPivot")));
    s.negCurveBleachRed = toFloat(2.5 * params.getDouble("VellCurveBleachRed"));
    s.negCurveBleachGreen = toFloat(2.5 * params.getDouble("VellCurveBleachGreen"));
    s.negCurveBleachBlue = toFloat(2.5 * params.getDouble("VellCurveBleachBlue"));
    s.negCurveBleachScaleRed = bleachScale(pivot, s.negCurveBleachRed);
    s.negCurveBleachScaleGreen = bleachScale(pivot, s.negCurveBleachGreen);
    s.negCurveBleachScaleBlue = bleachScale(pivot, s.negCurveBleachBlue);
  }

  // Tone curve.
  s.toneCurvesOn = params.getInt("ToneCurves") != 0;
  if (s.toneCurvesOn) {
    s.negCurve = convertToneCurve(params, "VellCurve");
    s.negFilmicPivotR = filmicScale(params.getDouble("VellFilmicPivotR"));
    s.negFilmicSlopeR = toFloat(50.0 * params.getDouble("VellFilmicSlopeR") + 1.5);
  }

  // Density limits.
  s.negDminRed = toFloat(0.125 * params.getDouble("VellDminRed"));
  s.negDminGreen = toFloat(0.125 * params.getDouble("VellDminGreen"));
  s.negDminBlue = toFloat(0.125 * params.getDouble("VellDminBlue"));
  s.negDmaxRed = toFloat(2.0 * params.getDouble("VellDmaxRed"));
  s.negDmaxGreen = toFloat(2.0 * params.getDouble("VellDmaxGreen"));
  s.negDmaxBlue = toFloat(2.0 * params.getDouble("VellDmaxBlue"));

  // White balance and blend.
  convertCast(params.getInt("NegCast"), s.negCast, s.negCastOn);
  s.negTintGtoM = toFloat(0.4 * params.getDouble("NegTintGtoM"));
  s.negTintRtoC = toFloat(0.4 * params.getDouble("NegTintRtoC"));
  s.negBlend = toFloat(1.0 - params.getDouble("NegBlend"));
}

}  // namespace pv
