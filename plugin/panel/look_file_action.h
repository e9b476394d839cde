// Loading a look file: the section of the LoadParams push button.
#pragma once

#include "plugin/panel/panel_host.h"

namespace pv {

// Asks for confirmation, reads the look file named by `pathload` and
// `nameload` and writes the parameters it feeds.
void loadLookFile(PanelHost& panel);

}  // namespace pv
