// The preset and reset tables' shape: how many values each writes, that
// every target is a catalogue parameter of the right kind, and that every
// value lies inside the range the host declares for it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "plugin/panel/preset_tables.h"
#include "plugin/panel/print_stock.h"
#include "plugin/panel/sections.h"
#include "recording_panel.h"

namespace {

using pvtest::RecordingPanel;
using pvtest::Write;

// Every write: a catalogue value parameter, a whole number where the kind
// holds one, inside the declared range, and at most once per action.
void expectWritesAcceptable(const std::vector<Write>& writes, const std::string& what) {
  std::set<std::string> seen;
  for (const Write& w : writes) {
    const pv::ParamRow& row = pvtest::catalogueRow(w.name);
    EXPECT_NE(row.kind, pv::ParamKind::PushButton) << what << " " << w.name;
    EXPECT_NE(row.kind, pv::ParamKind::String) << what << " " << w.name;
    if (row.kind != pv::ParamKind::Double) {
      EXPECT_EQ(w.value, std::trunc(w.value)) << what << " " << w.name;
    }
    const pvtest::DeclaredRange range = pvtest::declaredRange(w.name);
    EXPECT_GE(w.value, range.lo) << what << " " << w.name;
    EXPECT_LE(w.value, range.hi) << what << " " << w.name;
    EXPECT_TRUE(seen.insert(w.name).second) << what << " writes " << w.name << " twice";
  }
}

std::vector<Write> cameraWrites(int option, int printProfile) {
  RecordingPanel panel({{"CameraStock", option}, {"PrintProfile", printProfile}});
  pv::applyCameraStock(panel);
  return panel.writes;
}

std::vector<Write> printWrites(int option, int cameraStock = 0) {
  RecordingPanel panel(
      {{"PrintDisplayBypass", 0}, {"PrintProfile", option}, {"CameraStock", cameraStock}});
  pv::applyPrintStock(panel);
  return panel.writes;
}

TEST(PresetTables, WriteCounts) {
  EXPECT_EQ(pv::cameraStockWrites().size(), 269u);
  EXPECT_EQ(pv::cameraCustomWrites().size(), 266u);
  EXPECT_EQ(pv::printStockWrites().size(), 203u);
  EXPECT_EQ(pv::resetStageWrites().size() + pv::resetPrintWrites().size(), 51u);
  EXPECT_EQ(pv::stockSpecificValues().size(), 56u);

  // Applied with every switch at 0 and no print stock, a camera preset
  // writes every row, after the glow switch that every choice turns off.
  for (int option = 1; option <= 24; ++option) {
    const std::vector<Write> writes = cameraWrites(option, 0);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), (Write{"HalationBypass", 1.0}));
    EXPECT_EQ(writes.size() - 1, option == 1 ? 266u : 269u) << option;
  }
  for (int option = 2; option <= 9; ++option) EXPECT_EQ(printWrites(option).size(), 203u);
  RecordingPanel panel;
  pv::resetToNeutral(panel);
  EXPECT_EQ(panel.writes.size(), 51u);
}

TEST(PresetTables, EveryWriteIsACatalogueValueInsideItsRange) {
  for (int option = 0; option <= 24; ++option) {
    for (int printProfile : {0, 2})
      expectWritesAcceptable(cameraWrites(option, printProfile),
                             "camera " + std::to_string(option));
  }
  for (int option = 0; option <= 9; ++option) {
    for (int camera : {0, 14})
      expectWritesAcceptable(printWrites(option, camera), "print " + std::to_string(option));
  }
  RecordingPanel panel;
  pv::resetToNeutral(panel);
  expectWritesAcceptable(panel.writes, "reset");
}

// The 22 stocks without values of their own write each stock-specific
// parameter's catalogue default, the value at which it does nothing.
TEST(PresetTables, StocksWithoutTheirOwnValuesWriteNeutralDefaults) {
  for (const pv::StockSpecificValue& v : pv::stockSpecificValues()) {
    EXPECT_EQ(v.neutral, pvtest::catalogueDefault(v.name)) << v.name;
    const std::string name = v.name;
    if (name.find("Width") != std::string::npos) {
      EXPECT_EQ(v.neutral, 60.0) << name;
    } else if (name.size() < 3 || name.compare(name.size() - 3, 3, "Hue") != 0) {
      EXPECT_EQ(v.neutral, 0.5) << name;
    }
  }
  const std::vector<Write> stock2 = cameraWrites(2, 0);
  for (int option = 3; option <= 24; ++option) {
    if (option == pv::kEk5203) continue;
    const std::vector<Write> other = cameraWrites(option, 0);
    ASSERT_EQ(other.size(), stock2.size());
    for (std::size_t i = 0; i < other.size(); ++i) {
      const std::string& name = other[i].name;
      bool specific = false;
      for (const pv::StockSpecificValue& v : pv::stockSpecificValues())
        specific = specific || name == v.name;
      if (specific) {
        EXPECT_EQ(other[i], stock2[i]) << option;
      }
    }
  }
}

// The loader applies the stock rows of one section range; a range outside
// 2..9 writes nothing.
TEST(PresetTables, PrintSectionsSelectTheirRows) {
  RecordingPanel panel;
  pv::writePrintStockSections(panel, 4, pv::PrintSection::UnitSwitches, pv::PrintSection::Curve);
  // 203 less the balance (4), the filmic pair, the densities (8) and the
  // finish (2).
  EXPECT_EQ(panel.writes.size(), 203u - 4u - 2u - 8u - 2u);
  EXPECT_EQ(panel.writes.front(), (Write{"PrintSat", 1.0}));
  EXPECT_EQ(panel.writes.back(), (Write{"PrintCurveHighlightBlue", 0.306}));
  RecordingPanel none;
  for (int option : {-1, 0, 1, 10})
    pv::writePrintStockSections(none, option, pv::PrintSection::Balance, pv::PrintSection::Finish);
  EXPECT_TRUE(none.writes.empty());
}

}  // namespace
