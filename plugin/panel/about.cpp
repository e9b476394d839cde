#include "plugin/panel/sections.h"

namespace pv {

void showAbout(PanelHost& /*panel*/) {}

}  // namespace pv
