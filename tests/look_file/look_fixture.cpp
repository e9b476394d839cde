/*
 * Builds look-file text and matching grades for the loader's tests. LookFixture picks one value
 * text per line: an override set by position wins, otherwise the value of the parameter the line
 * feeds, otherwise the line's low end, clamped into the line's range. text() joins label, value
 * text and line end for every position, and write() saves it to disk. lookGrade supplies a full
 * in-range grade, catalogueDefault is the default source of values, and TempDir gives each test a
 * directory that is removed afterwards.
 */
#include "look_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "plugin/catalogue/catalogue_table.h"
#include "plugin/look_file/look_lines.h"

namespace pvtest {

double catalogueDefault(const std::string& name) {
  const pv::ParamRow* row = pv::findCatalogueRow(name);
  // An unknown name records a failure and returns 0 rather than aborting, so callers such as
  // LogPanel::write carry on.
  if (row == nullptr) {
    ADD_FAILURE() << "no catalogue row " << name;
    return 0.0;
  }
  if (row->setsDefault) return row->defaultValue;
  // The standard definers' defaults.
  return row->kind == pv::ParamKind::Integer ? 1920.0 : 2.0;
}

// The default fixture reads every parameter value through catalogueDefault.
LookFixture::LookFixture() : LookFixture(catalogueDefault) {}

LookFixture::LookFixture(Values values) : values_(std::move(values)) {}

// Overrides are keyed by position, so a second set on the same line replaces the first, and
// lineText returns them without clamping or a length check.
LookFixture& LookFixture::set(int position, const std::string& text) {
  overrides_[position] = text;
  return *this;
}

LookFixture& LookFixture::set(int position, double value) {
  return set(position, format(value));
}

std::string LookFixture::format(double value) {
  char buffer[64];
  // With no format argument, to_chars gives the shortest text that round-trips, so 3.0 becomes "3"
  // and 0.35 becomes "0.35".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string LookFixture::lineText(int position) const {
  const auto it = overrides_.find(position);
  if (it != overrides_.end()) return it->second;
  const pv::LookLine& line = pv::lookLine(position);
  double value = line.lo;
  if (line.target != nullptr) {
    value = values_(line.target);
  } else if (position == 3) {
    // The halation switch feeds the halation rule of line 4.
    value = values_("HalationBypass");
  }
  // A value the line does not accept becomes the nearest end of its range.
  value = std::clamp(value, line.lo, line.hi);
  // The negative bypass (line 40), the texture and grain lines and the
  // lines the plug-in only range-tests keep the low end of their range.
  const std::string text = format(value);
  // An over-long text only records a failure and is still returned and written.
  EXPECT_LE(text.size(), 7u) << "line " << position << " cannot hold " << text;
  return text;
}

std::string LookFixture::text(const std::string& lineEnd) const {
  std::string file;
  for (int position = 1; position <= pv::kLookLineCount; ++position) {
    file += pv::lookLine(position).label;
    file += lineText(position);
    file += lineEnd;
  }
  return file;
}

std::map<std::string, double> lookGrade() {
  std::map<std::string, double> grade;
  for (int k = 1; k <= pv::kLookLineCount; ++k) {
    const pv::LookLine& line = pv::lookLine(k);
    if (line.target == nullptr) continue;
    // Spread over the range by position, so that neighbours differ.
    const double share = ((k * 37) % 89 + 5) / 100.0;
    double value;
    if (line.kind == pv::LineKind::Integer) {
      const int span = static_cast<int>(line.hi - line.lo) + 1;
      // Integer lines cycle through their own values; for a 0..2 line at k = 12, 84 % 3 = 0 gives
      // 0.
      value = line.lo + (k * 7) % span;
    } else {
      // Rounding to three decimals keeps the text short enough for the seven-character check in
      // lineText.
      value = std::round((line.lo + (line.hi - line.lo) * share) * 1000.0) / 1000.0;
    }
    grade[line.target] = value;
  }
  grade["InputGamut"] = 11;  // a log encoding: HDR compensation stays off
  grade["HDRcomp"] = 0;
  grade["ProcessLinear"] = 1;
  grade["HalationBypass"] = 0;
  grade["EnsemblePitch"] = 0.0;
  grade["CameraStock"] = 9;
  grade["NegBlend"] = 0.0;
  grade["ColorRefine"] = 5;
  grade["VellBleachBypass"] = 1;
  grade["PrintBleachBypass"] = 0;
  grade["PrintDisplayBypass"] = 0;
  grade["PrintProfile"] = 0;
  grade["DisplayGamutOutputIntent"] = 7;
  for (const auto& [master, a, b, c] :
       {std::tuple{"VellDminRGB", "VellDminRed", "VellDminGreen", "VellDminBlue"},
        std::tuple{"VellDmaxRGB", "VellDmaxRed", "VellDmaxGreen", "VellDmaxBlue"},
        std::tuple{"PrintDminRGB", "PrintDminRed", "PrintDminGreen", "PrintDminBlue"},
        std::tuple{"PrintLightsRGB", "PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue"}}) {
    // The channel values must already be in the grade, since each master is their mean.
    grade[master] = (grade[a] + grade[b] + grade[c]) / 3.0;
  }
  return grade;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pv-look-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the buffer itself, which is why pattern.data() is
  // passed.
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make " << pattern;
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports errors instead of throwing, so the destructor cannot throw.
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
  out << bytes;
  // In a void function, ASSERT_TRUE returns at once when the stream failed.
  ASSERT_TRUE(out.good()) << name;
}

void LookFixture::write(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text();
  ASSERT_TRUE(out.good()) << path;
}

}  // namespace pvtest
