#include "plugin/panel/sections.h"

namespace pv {

void applyCameraStock(PanelHost& /*panel*/) {}

}  // namespace pv
