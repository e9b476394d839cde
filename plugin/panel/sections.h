// The sections of the panel dispatch, each in its own source.
#pragma once

#include <string_view>

#include "plugin/panel/panel_host.h"

namespace pv {

// Shows or hides the print controls for the print switch and the input
// encoding; forces the print stage off for display-referred inputs.
void updatePrintControlsVisibility(PanelHost& panel);

// The camera-stock choice: its preset values and the negative controls.
void applyCameraStock(PanelHost& panel);

// The print-stock choice: its preset values and the print controls.
void applyPrintStock(PanelHost& panel);

// Keeps an RGB master and its three channels together after an edit of
// either; `name` is the edited master or channel.
void linkRgbMaster(PanelHost& panel, std::string_view name);

// Returns every stage to neutral and hides the stage controls.
void resetToNeutral(PanelHost& panel);

// The About text as a plain message.
void showAbout(PanelHost& panel);

// The GPU report as a plain message.
void showGpuReport(PanelHost& panel);

}  // namespace pv
