#include "plugin/identity.h"

namespace pv {

bool identityValuesNeutral(const IdentityValues& v) {
  // Written as "==" tests so that a NaN counts as not neutral.
  if (v.cameraStock != 0) return false;
  if (!v.printDisplayBypass) return false;
  if (!(v.ensemblePitch == 3.0) && !v.pitchBypass) return false;
  if (!(v.exposure == 0.0) || !v.halationBypass) return false;
  if (v.softClips != 0) return false;
  return true;
}

bool renderSettingsNeutral(const RenderSettings& s) {
  return s.cameraStockIndex == 0 && s.printDisplayBypass && s.exposure == 0.0f &&
         s.halationBypass && (s.pitchBypass || s.ensemblePitch == 1.0f) && s.softClipsOn == 0;
}

}  // namespace pv
