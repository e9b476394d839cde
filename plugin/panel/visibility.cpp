#include "plugin/panel/visibility.h"

#include "plugin/panel/control_groups.h"
#include "plugin/panel/sections.h"
#include "plugin/render_settings_fill.h"

namespace pv {

void updatePrintControlsVisibility(PanelHost& panel) {
  if (panel.read("PrintDisplayBypass") != 0.0) {
    setGroupHidden(panel, kPrintControls, true);
    return;
  }
  if (isDisplayReferred(static_cast<int>(panel.read("InputGamut")))) {
    // The render never runs the print stage for such an input: the switch
    // says so, and remembers it when the input changes again.
    setGroupHidden(panel, kPrintControls, true);
    panel.write("PrintDisplayBypass", 1.0);
    return;
  }
  panel.setHidden("PrintProfile", false);
  const bool stockChosen = panel.read("PrintProfile") != 0.0;
  setGroupHidden(panel, kPrintLookControls, !stockChosen);
  setGroupHidden(panel, kPrintDensityControls, false);
  panel.setHidden("DisplayGamutOutputIntent", false);
}

}  // namespace pv
