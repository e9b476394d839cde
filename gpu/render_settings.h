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

// Kernels take each corrector unit as 18 arguments and each refine band as
// 23, in the order below (a unit's sector switch comes after its custom
// band). The *_PARAMS macros declare them in a kernel's parameter list, named
// prefix + field (satRed .. satZoneHighRange, refineTwoOn ..); the *_ARGS
// macros expand a record's unit or band at the launch.
#define PV_UNIT_PARAMS(p)                                                                        \
  float p##Red, float p##Magenta, float p##Blue, float p##Cyan, float p##Green, float p##Yellow, \
      float p##Strength, bool p##CustomOn, float p##CustomHue, float p##CustomWidth,             \
      float p##CustomStrength, bool p##SectorsOn, int p##ZoneMode, bool p##ZoneBoth,             \
      float p##ZoneLow, float p##ZoneLowRange, float p##ZoneHigh, float p##ZoneHighRange
#define PV_UNIT_ARGS(u)                                                                        \
  (u).red, (u).magenta, (u).blue, (u).cyan, (u).green, (u).yellow, (u).strength, (u).customOn, \
      (u).customHue, (u).customWidth, (u).customStrength, (u).sectorsOn, (u).zoneMode,         \
      (u).zoneBoth, (u).zoneLow, (u).zoneLowRange, (u).zoneHigh, (u).zoneHighRange

#define PV_BAND_PARAMS(p)                                                                         \
  bool p##On, float p##SatHue, float p##SatWidth, float p##SatStrength, bool p##SatOn,            \
      float p##HueHue, float p##HueWidth, float p##HueStrength, bool p##HueOn, float p##ChrHue,   \
      float p##ChrWidth, float p##ChrStrength, bool p##ChrOn, float p##VibHue, float p##VibWidth, \
      float p##VibStrength, bool p##VibOn, int p##ZoneMode, bool p##ZoneBoth, float p##ZoneLow,   \
      float p##ZoneLowRange, float p##ZoneHigh, float p##ZoneHighRange
#define PV_BAND_ARGS(b)                                                                   \
  (b).on, (b).satHue, (b).satWidth, (b).satStrength, (b).satOn, (b).hueHue, (b).hueWidth, \
      (b).hueStrength, (b).hueOn, (b).chrHue, (b).chrWidth, (b).chrStrength, (b).chrOn,   \
      (b).vibHue, (b).vibWidth, (b).vibStrength, (b).vibOn, (b).zoneMode, (b).zoneBoth,   \
      (b).zoneLow, (b).zoneLowRange, (b).zoneHigh, (b).zoneHighRange

// A side's four units (saturation, hue, chroma, vibrance) in kernel order.
#define PV_UNITS_PARAMS \
  PV_UNIT_PARAMS(sat), PV_UNIT_PARAMS(hue), PV_UNIT_PARAMS(chroma), PV_UNIT_PARAMS(vibrance)
#define PV_NEG_UNITS_ARGS(s)                                         \
  PV_UNIT_ARGS((s).negSaturationUnit), PV_UNIT_ARGS((s).negHueUnit), \
      PV_UNIT_ARGS((s).negChromaUnit), PV_UNIT_ARGS((s).negVibranceUnit)
#define PV_PRINT_UNITS_ARGS(s)                                           \
  PV_UNIT_ARGS((s).printSaturationUnit), PV_UNIT_ARGS((s).printHueUnit), \
      PV_UNIT_ARGS((s).printChromaUnit), PV_UNIT_ARGS((s).printVibranceUnit)

// The camera's eleven bands (Two .. Twelve) and the print's six (Two .. Seven).
#define PV_PRINT_BANDS_PARAMS                                                         \
  PV_BAND_PARAMS(refineTwo), PV_BAND_PARAMS(refineThree), PV_BAND_PARAMS(refineFour), \
      PV_BAND_PARAMS(refineFive), PV_BAND_PARAMS(refineSix), PV_BAND_PARAMS(refineSeven)
#define PV_NEG_BANDS_PARAMS                                                       \
  PV_PRINT_BANDS_PARAMS, PV_BAND_PARAMS(refineEight), PV_BAND_PARAMS(refineNine), \
      PV_BAND_PARAMS(refineTen), PV_BAND_PARAMS(refineEleven), PV_BAND_PARAMS(refineTwelve)
#define PV_BANDS6_ARGS(bands)                                                   \
  PV_BAND_ARGS((bands)[0]), PV_BAND_ARGS((bands)[1]), PV_BAND_ARGS((bands)[2]), \
      PV_BAND_ARGS((bands)[3]), PV_BAND_ARGS((bands)[4]), PV_BAND_ARGS((bands)[5])
#define PV_NEG_BANDS_ARGS(s)                                                                     \
  PV_BANDS6_ARGS((s).negRefine), PV_BAND_ARGS((s).negRefine[6]), PV_BAND_ARGS((s).negRefine[7]), \
      PV_BAND_ARGS((s).negRefine[8]), PV_BAND_ARGS((s).negRefine[9]),                            \
      PV_BAND_ARGS((s).negRefine[10])
#define PV_PRINT_BANDS_ARGS(s) PV_BANDS6_ARGS((s).printRefine)

// Inside a kernel: a unit or band rebuilt from its parameters (the names the
// *_PARAMS macros declare), in the record's own field order.
#define PV_UNIT_RECORD(p)                                                                       \
  pv::CorrectorUnit {                                                                           \
    p##SectorsOn, p##Red, p##Magenta, p##Blue, p##Cyan, p##Green, p##Yellow, p##Strength,       \
        p##CustomOn, p##CustomHue, p##CustomWidth, p##CustomStrength, p##ZoneMode, p##ZoneBoth, \
        p##ZoneLow, p##ZoneLowRange, p##ZoneHigh, p##ZoneHighRange                              \
  }
#define PV_BAND_RECORD(p)                                                                      \
  pv::RefineBand {                                                                             \
    p##On, p##SatHue, p##SatWidth, p##SatStrength, p##SatOn, p##HueHue, p##HueWidth,           \
        p##HueStrength, p##HueOn, p##ChrHue, p##ChrWidth, p##ChrStrength, p##ChrOn, p##VibHue, \
        p##VibWidth, p##VibStrength, p##VibOn, p##ZoneMode, p##ZoneBoth, p##ZoneLow,           \
        p##ZoneLowRange, p##ZoneHigh, p##ZoneHighRange                                         \
  }
// The bands of the *_BANDS_PARAMS lists, for `const pv::RefineBand b[] = {...}`.
#define PV_PRINT_BANDS_RECORDS                                                        \
  PV_BAND_RECORD(refineTwo), PV_BAND_RECORD(refineThree), PV_BAND_RECORD(refineFour), \
      PV_BAND_RECORD(refineFive), PV_BAND_RECORD(refineSix), PV_BAND_RECORD(refineSeven)
#define PV_NEG_BANDS_RECORDS                                                       \
  PV_PRINT_BANDS_RECORDS, PV_BAND_RECORD(refineEight), PV_BAND_RECORD(refineNine), \
      PV_BAND_RECORD(refineTen), PV_BAND_RECORD(refineEleven), PV_BAND_RECORD(refineTwelve)
