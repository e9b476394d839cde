// Input side: encoding, exposure, halation, HDR compensation, input soft
// clip, detail pass, and the knee pivots from the encoding's mid grey.
#include <cmath>
#include <stdexcept>
#include <string>

#include "plugin/render_settings_fill.h"
#include "plugin/settings_shared.h"

namespace pv {

namespace {

// Mid-grey code value of each input encoding, by InputGamut index.
// clang-format off
constexpr double kMidGrey[kInputEncodings] = {
    0.18,        0.405,       0.458984375, 0.4345703125, 0.18,          //  0- 4
    0.18,        0.414,       0.414,       0.414,        0.458984375,   //  5- 9
    0.352,       0.391,       0.33333,     0.377,        0.323,         // 10-14
    0.406,       0.41015625,  0.41015625,  0.41015625,   0.4228515625,  // 15-19
    0.343,       0.343,       0.398,       0.398,        0.343,         // 20-24
    0.343,       0.3984375,   0.466,       0.458984375,  0.405,         // 25-29
    0.18,        0.531,       0.531,       0.531,        0.499,         // 30-34
    0.458984375, 0.458984375, 0.458984375, 0.458984375,  0.458984375,   // 35-39
    0.68,        0.68,        0.378,       0.378,        0.212,         // 40-44
    0.336043,    0.531,       0.2784,      0.3835616438356165,          // 45-48
};
// clang-format on

bool isGammaEncoded(int mode) {
  switch (mode) {
    case 1:
    case 27:
    case 29:
    case 31:
    case 32:
    case 33:
    case 34:
    case 46:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool isSceneLinear(int mode) {
  return mode == 0 || mode == 4 || mode == 5 || mode == 30;
}

bool isDisplayReferred(int colourSpace) {
  return isGammaEncoded(colourSpace) || colourSpace == 8 || colourSpace == 42 ||
         colourSpace == 43 || colourSpace == 44;
}

void fillInputSide(ParamValues& params, RenderSettings& s) {
  // Every stage decodes and encodes by this index: an index outside the 49
  // encodings would render the frame as some other encoding.
  const int mode = choiceIndex(params, "InputGamut", kInputEncodings);
  s.colourSpace = mode;

  const double exposure = params.getDouble("Exposure");
  if (exposure == 0.0) {
    s.exposure = 0.0f;
  } else if (isSceneLinear(s.colourSpace)) {
    s.exposure = toFloat(std::exp2(10.0 * exposure));
    s.exposureMode = 1;
  } else if (isGammaEncoded(s.colourSpace)) {
    s.exposure = toFloat(std::exp2(5.0 * exposure));
    s.exposureMode = 1;
  } else {
    s.exposure = toFloat(0.2 * exposure);
    s.exposureMode = 2;
  }

  s.halationBypass = params.getBool("HalationBypass");
  if (!s.halationBypass) {
    const double breadth = params.getDouble("HalationBreadth");
    if (breadth == 0.0) {
      s.halationBypass = true;
    } else {
      s.halationBreadth = toFloat(0.5 * breadth);
      s.halationSaturation = toFloat(params.getDouble("HalationSaturation"));
      s.halationCyanRed = toFloat(params.getDouble("HalationCyanRed"));
      s.halationMagentaGreen = toFloat(params.getDouble("HalationMagentaGreen"));
      s.halationYellowBlue = toFloat(params.getDouble("HalationYellowBlue"));
      s.halationBlendR = toFloat(1.0 - params.getDouble("HalationBlendR"));
      s.halationBlendG = toFloat(1.0 - params.getDouble("HalationBlendG"));
      s.halationBlendB = toFloat(1.0 - params.getDouble("HalationBlendB"));
    }
  }

  s.hdrCompOn = params.getBool("HDRcomp");

  if (params.getInt("SoftClips") == 0) {
    s.softClipsOn = 0;
  } else {
    const double highlightsCeiling = params.getDouble("SoftClipsHighlightsCeiling");
    s.softClipsHighlightsCeiling = toFloat(highlightsCeiling);
    s.softClipsHighlightsRecover =
        toFloat(5.0 * params.getDouble("SoftClipsHighlightsRecover") + 1.0);
    const double shadowsCeiling = 1.5 * params.getDouble("SoftClipsShadowsCeiling");
    s.softClipsShadowsCeiling = toFloat(shadowsCeiling);
    s.softClipsShadowsRecover = toFloat(-1.5 * params.getDouble("SoftClipsShadowsRecover"));
    if (shadowsCeiling == 0.0 && highlightsCeiling == 1.0) {
      // Both ceilings neutral: show the soft clip as off on the panel too.
      s.softClipsOn = 0;
      params.setInt("SoftClips", 0);
    } else {
      s.softClipsOn = 1;
    }
  }

  s.pitchBypass = params.getBool("PitchBypass");
  if (!s.pitchBypass) {
    const double ensemble = 0.2 * params.getDouble("EnsemblePitch") + 0.4;
    if (ensemble == 1.0) {
      s.pitchBypass = true;
    } else {
      const auto gain = [&](const char* name) {
        return toFloat(0.2 * params.getDouble(name) + 0.4);
      };
      s.ensemblePitch = toFloat(ensemble);
      s.sopranoPitch = gain("SopranoPitch");
      s.mezzoSopranoPitch = gain("MezzoSopranoPitch");
      s.altoPitch = gain("AltoPitch");
      s.tenorPitch = gain("TenorPitch");
      s.baritonePitch = gain("BaritonePitch");
      s.bassPitch = gain("BassPitch");
    }
  }
}

void fillKneePivots(RenderSettings& s) {
  const double grey = kMidGrey[s.colourSpace];
  const float knee = toFloat(0.5 + (grey - 0.5) * 0.5);
  s.negKneePivot = knee;
  s.printKneePivot = knee;
}

}  // namespace pv
