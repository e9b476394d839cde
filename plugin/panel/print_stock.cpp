#include "plugin/panel/sections.h"

namespace pv {

void applyPrintStock(PanelHost& /*panel*/) {}

}  // namespace pv
