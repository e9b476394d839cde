/*
 * Writes a print stock preset through a wrapper host that passes every call on to the caller's
 * panel unchanged. The one exception is for options whose print-stock column is 2 or 3: there the
 * write of PrintRefineFourHueWidth gets kFujiBandFourHueWidth instead of the preset's value.
 * writeLookPrintPreset builds the wrapper and hands it to writePrintStockSections for the sections
 * from UnitSwitches to Curve.
 */
#include "plugin/look_file/look_print_preset.h"

#include <string_view>

#include "plugin/panel/preset_tables.h"
#include "plugin/panel/print_stock.h"

namespace pv {
namespace {

constexpr double kFujiBandFourHueWidth = 79.38;

bool isFuji(int option) {
  const int column = printStockColumn(option);
  return column == 2 || column == 3;
}

// Passes the preset's writes on, with the one value in which the look
// format's copy of the Fuji presets differs from the panel's.
class LookPresetPanel final : public PanelHost {
 public:
  // The column test runs once, when the wrapper is built, so each forwarded write only checks the
  // flag.
  LookPresetPanel(PanelHost& panel, int option) : panel_(panel), fuji_(isFuji(option)) {}

  double read(std::string_view name) override { return panel_.read(name); }
  std::string readText(std::string_view name) override { return panel_.readText(name); }
  void write(std::string_view name, double value) override {
    // The swap is made per write, so it holds wherever this name comes up in the section run.
    if (fuji_ && name == "PrintRefineFourHueWidth") value = kFujiBandFourHueWidth;
    panel_.write(name, value);
  }
  void setHidden(std::string_view name, bool hidden) override { panel_.setHidden(name, hidden); }
  void showMessage(const std::string& text) override { panel_.showMessage(text); }
  bool askYesNo(const std::string& text) override { return panel_.askYesNo(text); }

 private:
  PanelHost& panel_;
  bool fuji_;
};

}  // namespace

void writeLookPrintPreset(PanelHost& panel, int option) {
  LookPresetPanel look(panel, option);
  writePrintStockSections(look, option, PrintSection::UnitSwitches, PrintSection::Curve);
}

}  // namespace pv
