// A grade written out as a look file and loaded into a fresh panel comes
// back whole: every parameter value, and so the render's settings record
// bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "log_panel.h"
#include "look_fixture.h"
#include "plugin/catalogue/catalogue_table.h"
#include "plugin/panel/look_file_action.h"
#include "plugin/param_values.h"
#include "plugin/render_settings_fill.h"

namespace {

// The render's view of a panel's values.
class PanelValues final : public pv::ParamValues {
 public:
  explicit PanelValues(pvtest::LogPanel& panel) : panel_(panel) {}
  double getDouble(const std::string& name) override { return panel_.value(name); }
  int getInt(const std::string& name) override { return static_cast<int>(panel_.value(name)); }
  bool getBool(const std::string& name) override { return panel_.value(name) != 0.0; }
  int getChoice(const std::string& name) override { return static_cast<int>(panel_.value(name)); }
  void setInt(const std::string& name, int value) override { panel_.set(name, value); }

 private:
  pvtest::LogPanel& panel_;
};

TEST(LookRoundTrip, SavedGradeLoadsBackWhole) {
  const auto grade = pvtest::lookGrade();
  pvtest::TempDir dir;
  pvtest::LogPanel graded(dir.path(), "look");
  for (const auto& [name, value] : grade) graded.set(name, value);
  pvtest::LookFixture([&](const std::string& name) {
    return graded.value(name);
  }).write(dir / "look.prm");

  pvtest::LogPanel loaded(dir.path(), "look");
  loaded.reply({true});
  pv::loadLookFile(loaded);
  EXPECT_TRUE(loaded.messages.empty());
  ASSERT_EQ(loaded.questions.size(), 1u);

  for (const pv::ParamRow& row : pv::catalogueRows()) {
    if (row.kind == pv::ParamKind::PushButton || row.kind == pv::ParamKind::String) continue;
    EXPECT_EQ(loaded.value(row.name), graded.value(row.name)) << row.name;
  }
  PanelValues a(graded), b(loaded);
  const pv::RenderFrame frame{64, 32, 1, 2};
  const pv::RenderSettings expected = pv::makeRenderSettings(a, frame);
  const pv::RenderSettings actual = pv::makeRenderSettings(b, frame);
  EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0);
  // The grade reaches the record: the camera stock and its lab bleach.
  EXPECT_EQ(actual.cameraStockIndex, 9);
}

}  // namespace
