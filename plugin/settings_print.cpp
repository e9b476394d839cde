// Print and display: stage switch, print bleach, corrector and refine
// bands, print gamma and curve, display mapping, white balance and blend.
#include "plugin/render_settings_fill.h"
#include "plugin/settings_shared.h"

namespace pv {

namespace {

// One channel of print gamma: 0.4 is the neutral exponent 1.0.
void printGamma(double value, float pivot, float& exponent, float& scale, bool& on) {
  on = value != 0.4;
  if (on) {
    exponent = toFloat(2.5 * value);
    scale = bleachScale(pivot, exponent);
  }
}

void fillPrintStock(ParamValues& params, RenderSettings& s) {
  s.printBleachBypass = params.getBool("PrintBleachBypass");
  if (s.printBleachBypass) {
    const BleachCurve bleach = convertBleach(params, "PrintBleach");
    s.printBleachRed = bleach.exponent[0];
    s.printBleachGreen = bleach.exponent[1];
    s.printBleachBlue = bleach.exponent[2];
    s.printBleachScaleRed = bleach.scale[0];
    s.printBleachScaleGreen = bleach.scale[1];
    s.printBleachScaleBlue = bleach.scale[2];
  }

  CorrectorUnit* const units[4] = {&s.printSaturationUnit, &s.printHueUnit, &s.printChromaUnit,
                                   &s.printVibranceUnit};
  fillCorrector(params, CorrectorSide::kPrint, units);
  s.printRefineOn =
      fillRefineBands(params, CorrectorSide::kPrint, s.printRefine, kPrintRefineBands);

  if (s.printProfileIndex == 1) {
    // The custom print has neither print gamma nor print curve.
    s.printCurvesOn = false;
    s.printGammaRedOn = s.printGammaGreenOn = s.printGammaBlueOn = false;
  } else {
    const float pivot = toFloat(bleachPivot(params.getDouble("PrintGammaPivot")));
    printGamma(params.getDouble("PrintGammaRed"), pivot, s.printGammaRed, s.printGammaScaleRed,
               s.printGammaRedOn);
    printGamma(params.getDouble("PrintGammaGreen"), pivot, s.printGammaGreen,
               s.printGammaScaleGreen, s.printGammaGreenOn);
    printGamma(params.getDouble("PrintGammaBlue"), pivot, s.printGammaBlue, s.printGammaScaleBlue,
               s.printGammaBlueOn);
    s.printCurvesOn = true;
    s.printCurve = convertToneCurve(params, "PrintCurve");
  }

  s.printFilmicPivotR = filmicScale(params.getDouble("PrintFilmicPivotR"));
  s.printFilmicSlopeR = toFloat(50.0 * params.getDouble("PrintFilmicSlopeR") + 2.0);
}

}  // namespace

void fillPrintSide(ParamValues& params, RenderSettings& s) {
  if (params.getBool("PrintDisplayBypass") || isDisplayReferred(s.colourSpace)) {
    s.printDisplayBypass = true;
    s.printProfileIndex = 0;
    return;
  }
  s.printDisplayBypass = false;
  s.printProfileIndex = choiceIndex(params, "PrintProfile", kPrintProfiles);

  if (s.printProfileIndex != 0) {
    fillPrintStock(params, s);
  } else {
    s.printBleachBypass = false;
  }

  s.adaptingLuminance = 100.0f;
  const DensityAndBalance d =
      convertDensityAndBalance(params, "PrintDmin", "PrintLights", "Print", 0.6);
  s.printDminRed = d.black[0];
  s.printDminGreen = d.black[1];
  s.printDminBlue = d.black[2];
  s.printLightsRed = d.white[0];
  s.printLightsGreen = d.white[1];
  s.printLightsBlue = d.white[2];
  s.printCast = d.cast;
  s.printCastOn = d.castOn;
  s.printTintGtoM = d.tintGtoM;
  s.printTintRtoC = d.tintRtoC;
  s.printBlend = d.blend;
  s.printSaturation = toFloat(params.getDouble("PrintSaturation"));
}

}  // namespace pv
