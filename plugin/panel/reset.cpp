#include "plugin/panel/sections.h"

namespace pv {

void resetToNeutral(PanelHost& /*panel*/) {}

}  // namespace pv
