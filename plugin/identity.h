// When a frame passes through unchanged.
#pragma once

#include "gpu/render_settings.h"

namespace pv {

// The parameter values the identity action looks at, read at its time.
struct IdentityValues {
  bool printDisplayBypass;
  bool pitchBypass;
  double ensemblePitch;
  bool halationBypass;
  double exposure;
  int softClips;
  int cameraStock;
};

// True when these values leave every stage neutral (NaN is never neutral).
bool identityValuesNeutral(const IdentityValues& v);

// True when a render's settings leave every stage neutral, so the CUDA entry
// copies the source instead of running the pipeline.
bool renderSettingsNeutral(const RenderSettings& s);

}  // namespace pv
