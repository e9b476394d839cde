#include "plugin/panel/print_stock.h"

#include <cmath>

#include "plugin/panel/control_groups.h"
#include "plugin/panel/sections.h"
#include "plugin/panel/visibility.h"

namespace pv {

namespace {

constexpr const char* kPrintDmin[] = {"PrintDminRed", "PrintDminGreen", "PrintDminBlue",
                                      "PrintDminRGB"};
constexpr const char* kPrintLights[] = {"PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue",
                                        "PrintLightsRGB"};

// Without a print stock the densities follow the negative: the display
// mapping's own for no negative or the custom one, else the stocks' shared
// pair.
void writeDensitiesForNegative(PanelHost& panel) {
  const double camera = panel.read("CameraStock");
  const bool stock = camera >= 2.0;
  for (const char* name : kPrintDmin) panel.write(name, stock ? -0.7045 : 0.141);
  for (const char* name : kPrintLights) panel.write(name, stock ? 0.75 : 0.909);
  panel.write("PrintBlend", 0.0);
}

// The custom print starts with its corrector units and refine bands off.
constexpr const char* kCustomSwitchesOff[] = {
    "PrintSat",         "PrintHue",        "PrintChr",        "PrintVib",       "PrintRefineTwo",
    "PrintRefineThree", "PrintRefineFour", "PrintRefineFive", "PrintRefineSix", "PrintRefineSeven"};

}  // namespace

void writePrintStockSections(PanelHost& panel, int option, PrintSection first, PrintSection last) {
  const int column = printStockColumn(option);
  if (column < 0) return;
  for (const PrintWrite& row : printStockWrites()) {
    if (row.section >= first && row.section <= last) panel.write(row.name, row.value[column]);
  }
}

void applyPrintStock(PanelHost& panel) {
  // With the print stage off the choice waits: turning the stage on later
  // shows the controls but applies nothing.
  if (panel.read("PrintDisplayBypass") != 0.0) return;
  const int option = static_cast<int>(std::lround(panel.read("PrintProfile")));
  if (option == 0) {
    writeDensitiesForNegative(panel);
    panel.write("PrintBleachBypass", 0.0);
    setGroupHidden(panel, kPrintLookControls, true);
  } else if (option == 1) {
    writeDensitiesForNegative(panel);
    panel.write("PrintFilmicPivotR", 0.0);
    panel.write("PrintFilmicSlopeR", 0.0);
    for (const char* name : kCustomSwitchesOff) panel.write(name, 0.0);
    setGroupHidden(panel, kPrintLookControls, false);
  } else if (printStockColumn(option) >= 0) {
    writePrintStockSections(panel, option, PrintSection::Balance, PrintSection::Finish);
    setGroupHidden(panel, kPrintLookControls, false);
  }
  setGroupHidden(panel, kPrintDensityControls, false);
}

}  // namespace pv
