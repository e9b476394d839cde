// Turning parameter values into one render's RenderSettings.
#pragma once

#include "gpu/render_settings.h"
#include "plugin/param_values.h"

namespace pv {

struct RenderFrame {
  int width;
  int height;
  int gpuReady;
  int hostReady;
};

// The whole record of one render: every field starts at zero, then the
// frame's geometry and availability, then the stages from the parameters.
RenderSettings makeRenderSettings(ParamValues& params, const RenderFrame& frame);

// The twelve input encodings that are already display-referred: the print
// and display stage never runs for them.
bool isDisplayReferred(int colourSpace);

// The four scene-linear input encodings.
bool isSceneLinear(int colourSpace);

// The stage sections, in the order a render runs them. Each writes only
// its own fields.
void fillInputSide(ParamValues& params, RenderSettings& s);
void fillCameraNegative(ParamValues& params, RenderSettings& s);
void fillPrintSide(ParamValues& params, RenderSettings& s);
void fillKneePivots(RenderSettings& s);

// Shared by the camera and print sides.
enum class CorrectorSide { kCamera, kPrint };
// The four units (saturation, hue, chroma, vibrance) behind the side's gate.
void fillCorrector(ParamValues& params, CorrectorSide side, CorrectorUnit* const units[4]);
// The side's refine bands behind its gate; true when any sub-adjustment of
// any band is on.
bool fillRefineBands(ParamValues& params, CorrectorSide side, RefineBand* bands, int count);

}  // namespace pv
