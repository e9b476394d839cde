// Placeholder until the look-file reader exists: pressing the button does
// nothing.
#include "plugin/panel/look_file_action.h"

namespace pv {

void loadLookFile(PanelHost& /*panel*/) {}

}  // namespace pv
