// The print-stock preset's values, for the sections that write them.
#pragma once

#include "plugin/panel/panel_host.h"
#include "plugin/panel/preset_tables.h"

namespace pv {

// Writes, in order, the rows of the stock preset of PrintProfile `option`
// (2 to 9) whose section lies between `first` and `last`. Other options
// write nothing.
void writePrintStockSections(PanelHost& panel, int option, PrintSection first, PrintSection last);

}  // namespace pv
