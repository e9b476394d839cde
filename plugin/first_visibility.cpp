#include "plugin/first_visibility.h"

#include "plugin/panel/control_groups.h"
#include "plugin/render_settings_fill.h"

namespace pv {

bool printStageOn(bool printDisplayBypass, int inputGamut) {
  return !printDisplayBypass && !isDisplayReferred(inputGamut);
}

std::vector<const char*> controlsToShow(int cameraStock, bool printStage, int printProfile) {
  std::vector<const char*> show;
  if (cameraStock != 0) {
    // The density controls appear with the next edit of the camera stock.
    show.insert(show.end(), {"NegCast", "NegTintGtoM", "NegTintRtoC", "NegBlend"});
  }
  if (printStage) {
    show.push_back("PrintProfile");
    if (printProfile != 0) {
      show.insert(show.end(), kPrintLookControls.begin(), kPrintLookControls.end());
    }
    show.insert(show.end(), kPrintDensityControls.begin(), kPrintDensityControls.end());
    show.push_back("DisplayGamutOutputIntent");
  }
  return show;
}

}  // namespace pv
