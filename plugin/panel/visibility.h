// Showing and hiding whole control groups.
#pragma once

#include "plugin/panel/panel_host.h"

namespace pv {

template <class Group>
void setGroupHidden(PanelHost& panel, const Group& group, bool hidden) {
  for (const char* name : group) panel.setHidden(name, hidden);
}

}  // namespace pv
