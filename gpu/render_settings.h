// One render's settings: every value a GPU stage needs, worked out from the
// parameter values on the host and handed to the pipeline by value.
//
// The record holds scalars only (no pointers, no buffers). A render starts
// it with every field zero and writes the fields its stages use; a field a
// render leaves unwritten keeps its zero. Hue centres are in sextants
// (degrees / 60), hue widths in half-turns (degrees / 180).
#pragma once

namespace pv {

// One unit of a colour corrector (saturation, hue, chroma or vibrance).
struct CorrectorUnit {
  bool sectorsOn;
  float red, magenta, blue, cyan, green, yellow;
  float strength;
  bool customOn;
  float customHue;
  float customWidth;
  float customStrength;
  int zoneMode;  // 0 none, 1 low zone (high too when zoneBoth), 2 high only
  bool zoneBoth;
  float zoneLow, zoneLowRange, zoneHigh, zoneHighRange;
};

// One refine band: four hue-centred sub-adjustments and luminance zones.
struct RefineBand {
  bool on;
  float satHue, satWidth, satStrength;
  bool satOn;
  float hueHue, hueWidth, hueStrength;
  bool hueOn;
  float chrHue, chrWidth, chrStrength;
  bool chrOn;
  float vibHue, vibWidth, vibStrength;
  bool vibOn;
  int zoneMode;
  bool zoneBoth;
  float zoneLow, zoneLowRange, zoneHigh, zoneHighRange;
};

// Toe (shadow), knee (midtone) and shoulder (highlight) amounts per channel.
struct ToneCurve {
  float shadowPivot, shadowRed, shadowGreen, shadowBlue;
  float midtoneRed, midtoneGreen, midtoneBlue;
  float highlightPivot, highlightRed, highlightGreen, highlightBlue;
};

constexpr int kCameraRefineBands = 11;  // bands Two .. Twelve
constexpr int kPrintRefineBands = 6;    // bands Two .. Seven

struct RenderSettings {
  // Input, geometry and availability.
  int colourSpace;
  float exposure;
  int exposureMode;  // 1 gain, 2 offset
  bool hdrCompOn;
  int softClipsOn;
  float softClipsHighlightsCeiling;
  float softClipsHighlightsRecover;
  float softClipsShadowsCeiling;
  float softClipsShadowsRecover;
  int width;
  int height;
  int stride;  // floats per pixel, always 4
  int gpuReady;
  int hostReady;
  bool pitchBypass;
  float sopranoPitch;
  float mezzoSopranoPitch;
  float altoPitch;
  float tenorPitch;
  float baritonePitch;
  float bassPitch;
  float ensemblePitch;

  // Camera negative and film lab.
  int cameraStockIndex;
  int negCast;
  bool negCastOn;
  float negTintGtoM;
  float negTintRtoC;
  bool negSoftClipOn;
  float negHighlightCeiling;
  float negHighlightCompress;
  float negShadowFloor;
  float negShadowExpand;
  float negDminRed, negDminGreen, negDminBlue;
  float negDmaxRed, negDmaxGreen, negDmaxBlue;
  float negBlend;
  bool negBleachBypass;
  float silverRed, silverGreen, silverBlue;
  float pullPush;
  float develop;
  int agitate;
  float replenish;
  float spectrumBand;
  bool diffuseLoMidOn;
  bool diffuseMidHiOn;
  float diffuseLoMid;
  float diffuseMidHi;
  CorrectorUnit negSaturationUnit;
  CorrectorUnit negHueUnit;
  CorrectorUnit negChromaUnit;
  CorrectorUnit negVibranceUnit;
  int negRefineOn;
  RefineBand negRefine[kCameraRefineBands];
  float negKneePivot;
  float negCurveBleachRed, negCurveBleachGreen, negCurveBleachBlue;
  ToneCurve negCurve;
  float negFilmicPivotR;
  float negFilmicSlopeR;
  float negCurveBleachScaleRed, negCurveBleachScaleGreen, negCurveBleachScaleBlue;
  bool toneCurvesOn;
  float pixelCountScale;

  // Halation.
  bool halationBypass;
  float halationBreadth;
  float halationSaturation;
  float halationCyanRed;
  float halationMagentaGreen;
  float halationYellowBlue;
  float halationBlendR, halationBlendG, halationBlendB;

  // Print and display.
  float printKneePivot;
  bool printDisplayBypass;
  int printProfileIndex;
  bool printCastOn;
  int printCast;
  float printTintGtoM, printTintRtoC;
  float printSaturation;
  CorrectorUnit printSaturationUnit;
  CorrectorUnit printHueUnit;
  CorrectorUnit printChromaUnit;
  CorrectorUnit printVibranceUnit;
  bool printRefineOn;
  RefineBand printRefine[kPrintRefineBands];
  float printGammaRed, printGammaGreen, printGammaBlue;
  float printBleachRed, printBleachGreen, printBleachBlue;
  ToneCurve printCurve;
  bool printGammaRedOn, printGammaGreenOn, printGammaBlueOn;
  float printGammaScaleRed, printGammaScaleGreen, printGammaScaleBlue;
  float printBleachScaleRed, printBleachScaleGreen, printBleachScaleBlue;
  bool printCurvesOn;
  float printDminRed, printDminGreen, printDminBlue;
  float printLightsRed, printLightsGreen, printLightsBlue;
  float printBlend;
  bool printBleachBypass;
  float printFilmicPivotR;
  float printFilmicSlopeR;
  float adaptingLuminance;
};

}  // namespace pv
