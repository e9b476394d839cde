// The instance's reaction to a parameter change: one section per panel
// parameter, run only for the user's own edits.
#pragma once

#include <string_view>

#include "plugin/panel/panel_host.h"

namespace pv {

enum class ChangeReason { UserEdit, PluginEdit, Time };

// Runs the section of `name` when the change is a user edit; every other
// name, and every change the plug-in made itself or that time made, does
// nothing. Returns whether a section ran.
bool dispatchParamChange(PanelHost& panel, ChangeReason reason, std::string_view name);

// The names that have a section, in the order they are tried.
int panelSectionCount();
const char* panelSectionName(int index);

}  // namespace pv
