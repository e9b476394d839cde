// One whole load, every event in order, against a log written out by hand
// from the format's and the loader's descriptions (golden_fuji_look.log):
// the Fuji-DI print stock, a camera stock with its lab bleach, two
// out-of-range lines in one report, the two clamped values, and a Yes to the
// texture question that keeps the grain question back.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "log_panel.h"
#include "look_fixture.h"
#include "plugin/panel/look_file_action.h"

namespace {

const std::map<int, std::string> kLines = {
    {1, "4"},       {2, "0.35"},     {3, "0"},      {4, "0.4"},    {5, "0.11"},   {6, "0.12"},
    {7, "0.13"},    {8, "0.14"},     {9, "0.15"},   {10, "0.16"},  {11, "0.17"},  {12, "2"},
    {13, "-0.5"},   {14, "0.21"},    {15, "0.22"},  {16, "0.23"},  {17, "1"},     {18, "1"},
    {29, "1"},      {33, "0"},       {34, "1.5"},   {35, "2.5"},   {36, "3.5"},   {37, "4.5"},
    {38, "5.5"},    {39, "6.5"},     {40, "0"},     {45, "12"},    {46, ""},      {47, "0.31"},
    {48, "-0.32"},  {49, "3"},       {50, "0.41"},  {57, "200"},   {105, "2"},    {110, "12"},
    {111, "10"},    {200, "400"},    {297, "0.9"},  {298, "4"},    {303, "0.45"}, {310, "0.55"},
    {319, "1"},     {322, "4"},      {327, "0.1"},  {328, "0.2"},  {329, "0.6"},  {330, "0.7"},
    {331, "0.8"},   {332, "0.3"},    {333, "0"},    {337, "1"},    {338, "1"},    {339, "1"},
    {349, "2"},     {350, "2"},      {351, "2"},    {352, "0"},    {353, "4"},    {354, "5600"},
    {355, "0.25"},  {356, "-0.125"}, {357, "0.75"}, {358, "1"},    {359, "0.35"}, {363, "0.375"},
    {364, "0.625"}, {365, "15"},     {367, "-0.2"}, {368, "-0.3"}, {369, "-0.4"}, {370, "0.81"},
    {371, "0.82"},  {372, "0.83"}};

std::vector<std::string> goldenLog() {
  std::ifstream in(PV_LOOK_GOLDEN_LOG);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// One entry per line: line breaks inside a message written as "\n", the
// temporary folder as DIR.
std::string printable(std::string entry, const std::string& folder) {
  for (std::size_t at = entry.find(folder); at != std::string::npos; at = entry.find(folder)) {
    entry.replace(at, folder.size(), "DIR");
  }
  for (std::size_t at = entry.find('\n'); at != std::string::npos; at = entry.find('\n', at)) {
    entry.replace(at, 1, "\\n");
  }
  return entry;
}

TEST(LookGolden, FujiLookWritesItsLogInOrder) {
  pvtest::LookFixture fixture;
  for (const auto& [k, text] : kLines) fixture.set(k, text);
  pvtest::TempDir dir;
  fixture.write(dir / "look.prm");
  pvtest::LogPanel panel(dir.path(), "look");
  panel.reply({true, true});
  pv::loadLookFile(panel);

  const std::vector<std::string> expected = goldenLog();
  ASSERT_EQ(expected.size(), 560u);
  std::vector<std::string> actual;
  for (const std::string& entry : panel.log) actual.push_back(printable(entry, dir.path()));
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "entry " << i + 1;
  }
}

}  // namespace
