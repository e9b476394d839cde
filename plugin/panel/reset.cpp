#include "plugin/panel/control_groups.h"
#include "plugin/panel/preset_tables.h"
#include "plugin/panel/sections.h"
#include "plugin/panel/visibility.h"

namespace pv {

void resetToNeutral(PanelHost& panel) {
  // These writes come back as the plug-in's own edits, so neither stock
  // section runs for them: the reset hides the stage controls itself.
  for (const ResetWrite& w : resetStageWrites()) panel.write(w.name, w.value);
  setGroupHidden(panel, kNegativeControls, true);
  for (const ResetWrite& w : resetPrintWrites()) panel.write(w.name, w.value);
  setGroupHidden(panel, kPrintControls, true);
}

}  // namespace pv
