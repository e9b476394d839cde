/*
 * Routes a parameter change to the panel action bound to that parameter's name. Each Section pairs
 * a name with a function, and dispatchParamChange scans kSections in order and runs the first
 * entry whose name matches. Only user edits are acted on. The small wrappers fit actions that take
 * only the panel to the shared signature, which also passes the changed name on, as linkRgbMaster
 * receives it. panelSectionCount and panelSectionName expose the table by index.
 */
#include "plugin/panel/dispatch.h"

#include <iterator>

#include "plugin/panel/look_file_action.h"
#include "plugin/panel/sections.h"

namespace pv {

namespace {

void visibility(PanelHost& panel, std::string_view) {
  updatePrintControlsVisibility(panel);
}
void cameraStock(PanelHost& panel, std::string_view) {
  applyCameraStock(panel);
}
void printStock(PanelHost& panel, std::string_view) {
  applyPrintStock(panel);
}
void reset(PanelHost& panel, std::string_view) {
  resetToNeutral(panel);
}
void lookFile(PanelHost& panel, std::string_view) {
  loadLookFile(panel);
}
void about(PanelHost& panel, std::string_view) {
  showAbout(panel);
}
void gpuReport(PanelHost& panel, std::string_view) {
  showGpuReport(panel);
}

struct Section {
  const char* name;
  void (*run)(PanelHost&, std::string_view name);
};

const Section kSections[] = {
    {"InputGamut", visibility},
    {"CameraStock", cameraStock},
    {"VellDminRGB", linkRgbMaster},
    {"VellDminRed", linkRgbMaster},
    {"VellDminGreen", linkRgbMaster},
    {"VellDminBlue", linkRgbMaster},
    {"VellDmaxRGB", linkRgbMaster},
    {"VellDmaxRed", linkRgbMaster},
    {"VellDmaxGreen", linkRgbMaster},
    {"VellDmaxBlue", linkRgbMaster},
    {"PrintDisplayBypass", visibility},
    {"PrintProfile", printStock},
    {"PrintDminRGB", linkRgbMaster},
    {"PrintDminRed", linkRgbMaster},
    {"PrintDminGreen", linkRgbMaster},
    {"PrintDminBlue", linkRgbMaster},
    {"PrintLightsRGB", linkRgbMaster},
    {"PrintLightsRed", linkRgbMaster},
    {"PrintLightsGreen", linkRgbMaster},
    {"PrintLightsBlue", linkRgbMaster},
    {"ClearVell", reset},
    {"LoadParams", lookFile},
    {"About", about},
    {"CudaInfo", gpuReport},
};

}  // namespace

// Returns true only when a user edit matched a table entry; a name not in the table returns false
// and runs nothing.
bool dispatchParamChange(PanelHost& panel, ChangeReason reason, std::string_view name) {
  // The plug-in's own writes come back as plug-in edits: acting on them
  // would let one section set off another.
  if (reason != ChangeReason::UserEdit) return false;
  for (const Section& section : kSections) {
    if (name == section.name) {
      section.run(panel, name);
      return true;
    }
  }
  return false;
}

int panelSectionCount() {
  return static_cast<int>(std::size(kSections));
}

// index must lie in 0 to panelSectionCount() - 1, that is 0 to 23 for the table's 24 entries.
const char* panelSectionName(int index) {
  return kSections[index].name;
}

}  // namespace pv
