// The print stock a look file names, written as the look format has it.
#pragma once

#include "plugin/panel/panel_host.h"

namespace pv {

// For PrintProfile options 2 to 9: the print stock preset's switches,
// colour corrector, refine bands, gamma and tone curve, without the filmic
// pair, the balance, the densities, the blend and the bleach switch (the
// look's own lines carry most of those). The two Fuji stocks' band Four hue
// width is the look format's 79.38. Other options write nothing.
void writeLookPrintPreset(PanelHost& panel, int option);

}  // namespace pv
