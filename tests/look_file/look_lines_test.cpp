// The line table's shape: labels, kinds, ranges, targets and messages,
// against the catalogue and against lines typed out by hand.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "plugin/catalogue/catalogue_table.h"
#include "plugin/look_file/look_lines.h"

namespace {

using pv::LineKind;
using pv::LineUse;
using pv::lookLine;

// Checks the table behind pv::lookLine, one entry per position from 1 to kLookLineCount, from
// several sides. Loops over every position enforce table-wide rules, while hand-typed arrays pin
// the label, target, kind, range and replacement at sample positions. The rule test accounts for
// each position's LineUse, the catalogue test crosses every written target with findCatalogueRow,
// and the message test fixes the texts of rangeMessage and unreadableMessage. This first test
// requires each label to be exactly kLookLabelLength bytes, end in '|', hold a '(', close its
// title with ')' before the dash padding, and be unique.
TEST(LookLines, EveryLabelIsATitlePaddedToThirtySixBytes) {
  std::set<std::string> seen;
  for (int k = 1; k <= pv::kLookLineCount; ++k) {
    SCOPED_TRACE(k);
    const std::string label = lookLine(k).label;
    ASSERT_EQ(label.size(), pv::kLookLabelLength);
    EXPECT_EQ(label.back(), '|');
    // Searches backwards from index 34, the byte before the closing '|', skipping the dash
    // padding. For "Exposure(-1.0 - 1.0)---------------|" it passes fifteen dashes at 20 to 34 and
    // lands on the ')' at 19; a label with no padding lands on index 34 itself.
    const std::size_t titleEnd = label.find_last_not_of("-", 34);
    EXPECT_EQ(label[titleEnd], ')');
    EXPECT_NE(label.find('('), std::string::npos);
    // insert reports false when the same label was already seen, so a duplicate fails with its
    // text.
    EXPECT_TRUE(seen.insert(label).second) << "twice: " << label;
  }
}

// Pins exact label and target strings at scattered positions, including both ends of the table, 1
// and 372.
TEST(LookLines, LabelsAndTargetsAtKnownPositions) {
  struct Known {
    int position;
    const char* label;
    const char* target;
  };
  const Known known[] = {
      {1, "In | Out Color Space(0 - 50)-------|", "InputGamut"},
      {2, "Exposure(-1.0 - 1.0)---------------|", "Exposure"},
      {12, "Camera SoftClips(0,1,2)------------|", "SoftClips"},
      {33, "Pitch Bypass Off/On(0, 1)----------|", "PitchBypass"},
      {35, "Pitch - Mezzo(0 - 10.0)------------|", "MezzoSopranoPitch"},
      {45, "Vell Camera Film Stock(0 - 60)-----|", "CameraStock"},
      {50, "Vell Saturation-R(0 - 1.0)---------|", "SaturationRed"},
      {57, "Vell Sat-CusH(0 - 360.0)-----------|", "SaturationCustomHue"},
      {64, "Vell Sat-H range(0 - 1.0)----------|", "SatZoneHighRange"},
      {76, "Vell Hue-Zone Low(0 - 1.0)---------|", "HueZoneLow"},
      {91, "Vell Chroma-Zone Low(0 - 1.0)------|", "ChrZoneLow"},
      {96, "Vell Vibrance-M(0 - 1.0)-----------|", "VibranceMagenta"},
      {101, "Vell Vibr-Strength(0 - 1.0)--------|", "VibranceStrength"},
      {104, "Vell Vibrance-CusS(0 - 1.0)--------|", "VibranceCustomStrength"},
      {105, "Vell Vibr-Zones(0,1,2)-------------|", "VibZone"},
      {110, "Vell Refine(0 - 12)----------------|", "ColorRefine"},
      {111, "Vell Refine-2-Sat-H(0 - 360.0)-----|", "RefineTwoSatHue"},
      {200, "Vell Refine-7-Hue-W(0 - 360.0)-----|", "RefineSevenHueWidth"},
      {297, "Vell Refine-12-Zone-HR(0 - 1.0)----|", "RefineTwelveZoneHighRange"},
      {304, "Vell Toe-R(-0.5 - 0.5)-------------|", "VellCurveShadowRed"},
      {322, "Lab Agitation(1 - 5)---------------|", "Agitate"},
      {353, "Print Film Stock(0 - 20)-----------|", "PrintProfile"},
      {365, "Print Display Gamut(0 - 30)--------|", "DisplayGamutOutputIntent"},
      {372, "Print White-B(0.0 - 1.0)-----------|", "PrintLightsBlue"},
  };
  for (const Known& k : known) {
    SCOPED_TRACE(k.position);
    EXPECT_STREQ(lookLine(k.position).label, k.label);
    // ASSERT rather than EXPECT: a null target ends the whole test at the first such position
    // instead of going on to compare a null name.
    ASSERT_NE(lookLine(k.position).target, nullptr);
    EXPECT_STREQ(lookLine(k.position).target, k.target);
  }
}

TEST(LookLines, RulesSitOnTheirLines) {
  // Maps a position to the LineUse it must carry and, where not null, the name its also field must
  // hold; a null second member leaves also unchecked.
  const std::map<int, std::pair<LineUse, const char*>> rules = {
      {3, {LineUse::Kept, nullptr}},
      {4, {LineUse::HalationBreadth, nullptr}},
      {17, {LineUse::HdrSwitch, nullptr}},
      {18, {LineUse::LinearSwitch, nullptr}},
      {29, {LineUse::TextureQuestion, nullptr}},
      {39, {LineUse::ValueThenEnsemble, "EnsemblePitch"}},
      {40, {LineUse::NegativeBypass, nullptr}},
      {45, {LineUse::CameraStock, nullptr}},
      {319, {LineUse::LabBleach, nullptr}},
      {329, {LineUse::ValueThenMaster, "VellDminRGB"}},
      {332, {LineUse::ValueThenMaster, "VellDmaxRGB"}},
      {333, {LineUse::Kept, nullptr}},
      {337, {LineUse::Kept, nullptr}},
      {338, {LineUse::Kept, nullptr}},
      {339, {LineUse::Kept, nullptr}},
      {349, {LineUse::Kept, nullptr}},
      {350, {LineUse::Kept, nullptr}},
      {351, {LineUse::GrainQuestion, nullptr}},
      {352, {LineUse::PrintBypass, nullptr}},
      {353, {LineUse::PrintStock, nullptr}},
      {358, {LineUse::PrintBleach, nullptr}},
      {369, {LineUse::ValueThenMaster, "PrintDminRGB"}},
      {372, {LineUse::ValueThenMaster, "PrintLightsRGB"}},
  };
  // Positions absent from the map must be either Unused, counted here, or plain Value; any other
  // use outside the map fails.
  int unused = 0;
  for (int k = 1; k <= pv::kLookLineCount; ++k) {
    SCOPED_TRACE(k);
    const auto it = rules.find(k);
    const LineUse use = lookLine(k).use;
    if (it != rules.end()) {
      EXPECT_EQ(use, it->second.first);
      if (it->second.second) {
        EXPECT_STREQ(lookLine(k).also, it->second.second);
      }
    } else if (use == LineUse::Unused) {
      ++unused;
    } else {
      EXPECT_EQ(use, LineUse::Value);
    }
  }
  // 19 to 28 but 29, 30 to 32, 334 to 336, 340 to 348, 366.
  EXPECT_EQ(unused, 10 + 3 + 3 + 9 + 1);
}

// Every parameter a line feeds exists with a kind that matches the line's,
// and every value the loader may write lies inside the parameter's range;
// the two exceptions are clamped by the loader.
TEST(LookLines, TargetsMatchTheCatalogue) {
  // Counts only targets, which the loader writes; also names are checked to exist and then
  // skipped.
  int written = 0;
  for (int k = 1; k <= pv::kLookLineCount; ++k) {
    SCOPED_TRACE(k);
    const pv::LookLine& line = lookLine(k);
    EXPECT_LE(line.lo, line.hi);
    if (line.hasReplacement) {
      EXPECT_GE(line.replacement, line.lo);
      EXPECT_LE(line.replacement, line.hi);
    }
    // Both names of a line go through the same existence check, and a null one is passed over.
    for (const char* name : {line.target, line.also}) {
      if (name == nullptr) continue;
      const pv::ParamRow* row = pv::findCatalogueRow(name);
      ASSERT_NE(row, nullptr) << name;
      if (name == line.also) continue;
      ++written;
      EXPECT_TRUE(line.hasReplacement);
      // Any catalogue kind other than Double counts as whole-numbered, and exactly those targets
      // must come from Integer lines.
      const bool whole = row->kind != pv::ParamKind::Double;
      EXPECT_EQ(line.kind == LineKind::Integer, whole) << name;
      // The bounds a line must fit inside come from the catalogue, except that a Choice spans its
      // option indices (optionCount 5 gives 0 to 4) and a Boolean spans 0 to 1.
      double lo = row->min, hi = row->max;
      if (row->kind == pv::ParamKind::Choice)
        lo = 0, hi = static_cast<double>(row->optionCount) - 1;
      if (row->kind == pv::ParamKind::Boolean) lo = 0, hi = 1;
      // At positions 110 and 365 the line's upper bound sits exactly one above the parameter's;
      // position 365's line hi of 15 therefore means a parameter hi of 14.
      if (k == 110 || k == 365) {
        EXPECT_EQ(line.hi, hi + 1) << name;
      } else {
        EXPECT_GE(line.lo, lo) << name;
        EXPECT_LE(line.hi, hi) << name;
      }
    }
  }
  EXPECT_EQ(written, 372 - 34 - 2);  // 34 lines without replacement; lines 3 and 40
}

// Sample positions with kind, range and replacement typed out by hand; the doubles are compared
// exactly, so each literal must equal the stored value bit for bit.
TEST(LookLines, ValuesAtKnownPositions) {
  struct Known {
    int position;
    LineKind kind;
    double lo, hi, replacement;
  };
  // Position 368's replacement is spelled as the float 0.141f widened to double, because that is
  // the value the table holds; the double literal 0.141 would not compare equal.
  const Known known[] = {
      {1, LineKind::Integer, 0, 48, 0},   {4, LineKind::Real, 0, 1, 0.25},
      {13, LineKind::Real, -1, 1, 1},     {46, LineKind::Integer, 3000, 14000, 6504},
      {59, LineKind::Real, 0, 1, 0.2},    {74, LineKind::Real, 0, 1, 0.5},
      {113, LineKind::Real, 0, 1, 0.2},   {200, LineKind::Real, 0, 360, 60},
      {310, LineKind::Real, 0, 1, 0.5},   {321, LineKind::Real, 0, 1, 0.9},
      {322, LineKind::Integer, 1, 5, 3},  {330, LineKind::Real, 0, 1, 0.838},
      {353, LineKind::Integer, 0, 9, 0},  {357, LineKind::Real, 0, 1, 1},
      {365, LineKind::Integer, 0, 15, 0}, {368, LineKind::Real, -1, 1, static_cast<double>(0.141f)},
      {371, LineKind::Real, 0, 1, 0.909},
  };
  for (const Known& k : known) {
    SCOPED_TRACE(k.position);
    const pv::LookLine& line = lookLine(k.position);
    EXPECT_EQ(line.kind, k.kind);
    EXPECT_EQ(line.lo, k.lo);
    EXPECT_EQ(line.hi, k.hi);
    EXPECT_EQ(line.replacement, k.replacement);
  }
  // Pins the widened float as a plain double literal, so this check does not depend on how the
  // array above spelled it.
  EXPECT_EQ(lookLine(368).replacement, 0.14100000262260437);
  // These positions carry no replacement at all; the set mixes Unused positions with ruled ones
  // such as 29, 333, 337 and 351.
  for (int k : {19, 20, 22, 29, 32, 333, 337, 351, 366}) EXPECT_FALSE(lookLine(k).hasReplacement);
}

// The messages quote the label as it stands but take the bounds from lo and hi, which can differ
// from it. Position 1's label says 0 - 50 while its message says 48, and position 310's says 0 -
// 1.0 while its message says 0.1. Only Tight-prefix lines drop the space before the colon, and the
// tail after the bounds varies by line.
TEST(LookLines, Messages) {
  EXPECT_EQ(pv::rangeMessage(lookLine(1)),
            "Vell : Set 'In | Out Color Space(0 - 50)-------|' to a range between 0 and 48");
  EXPECT_EQ(pv::rangeMessage(lookLine(322)),
            "Vell: Set 'Lab Agitation(1 - 5)---------------|' to a range between 1 and 5. Using "
            "Default UI value");
  EXPECT_EQ(pv::rangeMessage(lookLine(91)),
            "Vell: Set 'Vell Chroma-Zone Low(0 - 1.0)------|' to a range between 0 and 1.0. Using "
            "Default UI value");
  EXPECT_EQ(pv::rangeMessage(lookLine(26)),
            "Vell : Set 'Target Height(10 - 12288)----------|' to a range between 10 and 12288. "
            "Using Clip Output resolution");
  EXPECT_EQ(
      pv::rangeMessage(lookLine(310)),
      "Vell: Set 'Vell Shoulder Pivot(0 - 1.0)-------|' to a range between 0.1 and 1.0. Using "
      "Default UI value");
  EXPECT_EQ(pv::unreadableMessage(lookLine(2)),
            "Vell : Unable to read 'Exposure(-1.0 - 1.0)---------------|'. Aborting reads beyond "
            "this point in the Looks file...");
  // The boolean comparison adds 1 or 0, so this totals the Tight-prefix positions across the whole
  // table.
  int tight = 0;
  for (int k = 1; k <= pv::kLookLineCount; ++k) {
    tight += lookLine(k).prefix == pv::MessagePrefix::Tight;
  }
  EXPECT_EQ(tight, 3 + 1 + 17 + 12);  // 46-48, 91, 299-315, 321-332
}

}  // namespace
