#include "plugin/panel/sections.h"

namespace pv {

void showGpuReport(PanelHost& /*panel*/) {}

}  // namespace pv
