#include "plugin/description.h"
#include "plugin/panel/sections.h"
#include "pv_build_info.h"

namespace pv {

void showAbout(PanelHost& panel) {
  // The same text the host shows as the effect's description.
  panel.showMessage(pluginDescription(PV_MIN_DRIVER_VERSION));
}

}  // namespace pv
