#include <cmath>
#include <string_view>

#include "plugin/panel/control_groups.h"
#include "plugin/panel/preset_tables.h"
#include "plugin/panel/sections.h"
#include "plugin/panel/visibility.h"

namespace pv {

namespace {

double stockSpecific(std::string_view name, int option) {
  for (const StockSpecificValue& v : stockSpecificValues()) {
    if (name == v.name) return option == kEk5203 ? v.ek5203 : v.neutral;
  }
  return 0.0;  // the tables' tests make sure every name is there
}

double bandHue(const CameraWrite& row, int option) {
  for (const BandHueMove& move : bandHueMoves()) {
    if (move.option == option && move.band == row.column) return move.hue;
  }
  return row.value;
}

void writeCameraRows(PanelHost& panel, Span<CameraWrite> rows, int option, bool noPrintStock) {
  const double* curve = cameraCurveRow(option);
  for (const CameraWrite& row : rows) {
    switch (row.source) {
      case CameraSource::Fixed:
        panel.write(row.name, row.value);
        break;
      case CameraSource::SwitchOn:
        // A switch the user set to another mode keeps it.
        if (panel.read(row.name) == 0.0) panel.write(row.name, row.value);
        break;
      case CameraSource::Curve:
        panel.write(row.name, curve[row.column]);
        break;
      case CameraSource::StockSpecific:
        panel.write(row.name, stockSpecific(row.name, option));
        break;
      case CameraSource::BandHue:
        panel.write(row.name, bandHue(row, option));
        break;
      case CameraSource::PrintDensity:
        // Print densities that suit the negative, while the print stage
        // has none of its own.
        if (noPrintStock) panel.write(row.name, row.value);
        break;
    }
  }
}

}  // namespace

void applyCameraStock(PanelHost& panel) {
  // The glow is tuned per look: a new negative starts without it.
  panel.write("HalationBypass", 1.0);
  const int option = static_cast<int>(std::lround(panel.read("CameraStock")));
  if (option == 0) {
    setGroupHidden(panel, kNegativeControls, true);
    writeCameraRows(panel, cameraNoneWrites(), option, false);
    return;
  }
  const int printProfile = static_cast<int>(std::lround(panel.read("PrintProfile")));
  const bool noPrintStock = printProfile == 0 || printProfile == 1;
  setGroupHidden(panel, kNegativeControls, false);
  if (option == 1) {
    writeCameraRows(panel, cameraCustomWrites(), option, noPrintStock);
  } else if (option >= 2 && option < kCameraStockOptions) {
    writeCameraRows(panel, cameraStockWrites(), option, noPrintStock);
  }
}

}  // namespace pv
