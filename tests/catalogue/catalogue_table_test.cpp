// Checks of the parameter table itself: names and kinds against a listing
// kept apart from the table, the page, visibility, choices, and the rows whose
// values or texts are easy to get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plugin/catalogue/catalogue_table.h"

namespace {

using pv::catalogueRows;
using pv::findCatalogueRow;
using pv::ParamKind;
using pv::ParamRow;

// Looks a row up by name and throws instead of returning null, so a misspelled or removed name
// fails the test with that name in the message rather than dereferencing a null pointer further
// down.
const ParamRow& row(const std::string& name) {
  const ParamRow* r = findCatalogueRow(name);
  if (!r) throw std::runtime_error("no row " + name);
  return *r;
}

// The pointer difference between the found row and the start of catalogueRows() is the row's
// position in definition order, for example 0 for the first row. This holds only while
// findCatalogueRow returns a pointer into that same contiguous storage.
std::size_t indexOf(const std::string& name) {
  return static_cast<std::size_t>(&row(name) - catalogueRows().begin());
}

// The listing holds every parameter in definition order, so a row that is
// missing, doubled, of the wrong kind or out of place shows up here.
TEST(CatalogueTable, NamesKindsAndOrderMatchTheIndependentListing) {
  // The listing's path comes from a compile-time macro. Each line holds a parameter name and its
  // kind name, separated by a tab.
  std::ifstream in(PV_PARAM_KINDS_FILE);
  // Stops at once when the file cannot be opened, so the failure names the path instead of showing
  // up as a size mismatch against an empty listing.
  ASSERT_TRUE(in) << PV_PARAM_KINDS_FILE;
  std::vector<std::pair<std::string, std::string>> expected;
  std::string line;
  // Lines are read in file order, and that order is the definition order the table is compared
  // against.
  while (std::getline(in, line)) {
    // Splits at the first tab only: the kind is everything after it, so any trailing character on
    // a line (such as a carriage return) becomes part of the kind and makes that row mismatch.
    auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    expected.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  // The table's side, built in the same name-and-kind form as the listing so the two vectors
  // compare pair by pair.
  std::vector<std::pair<std::string, std::string>> actual;
  std::set<std::string> names;
  std::map<std::string, int> perKind;
  // insert().second is false for a name already seen, so each repeated name is reported once per
  // extra occurrence.
  for (const ParamRow& r : catalogueRows()) {
    EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
    // The kind is turned into its text form so it can be compared with the listing's second
    // column.
    actual.emplace_back(r.name, pv::kindName(r.kind));
    ++perKind[pv::kindName(r.kind)];
  }
  // Asserted before the loop so the element-by-element comparison below never indexes past the
  // shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  // Comparing position by position reports the index of each displaced row, not just that the
  // lists differ.
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "row " << i;
  // These counts sum to 478 + 42 + 7 + 4 + 4 + 2 = 537, the total row count checked in the page
  // test.
  EXPECT_EQ(perKind, (std::map<std::string, int>{{"double", 478},
                                                 {"integer", 42},
                                                 {"boolean", 7},
                                                 {"choice", 4},
                                                 {"push button", 4},
                                                 {"string", 2}}));
}

// Checks which rows sit on the page, their places, and which rows start visible.
TEST(CatalogueTable, PageChildrenInDefinitionOrderAndTenVisible) {
  // Thirty-nine page children, in the order their pagePlace values must run.
  const std::vector<std::string> page = {"InputGamut",
                                         "Exposure",
                                         "CameraStock",
                                         "NegCast",
                                         "NegTintGtoM",
                                         "NegTintRtoC",
                                         "NegBlend",
                                         "VellDminRed",
                                         "VellDminGreen",
                                         "VellDminBlue",
                                         "VellDminRGB",
                                         "VellDmaxRed",
                                         "VellDmaxGreen",
                                         "VellDmaxBlue",
                                         "VellDmaxRGB",
                                         "PrintDisplayBypass",
                                         "PrintProfile",
                                         "PrintCast",
                                         "PrintTintGtoM",
                                         "PrintTintRtoC",
                                         "PrintSaturation",
                                         "PrintBlend",
                                         "PrintFilmicPivotR",
                                         "PrintFilmicSlopeR",
                                         "DisplayGamutOutputIntent",
                                         "PrintDminRed",
                                         "PrintDminGreen",
                                         "PrintDminBlue",
                                         "PrintDminRGB",
                                         "PrintLightsRed",
                                         "PrintLightsGreen",
                                         "PrintLightsBlue",
                                         "PrintLightsRGB",
                                         "ClearVell",
                                         "LoadParams",
                                         "nameload",
                                         "pathload",
                                         "CudaInfo",
                                         "About"};
  // Collected in definition order; a row is on the page exactly when its pagePlace is nonzero.
  std::vector<std::string> inOrder;
  std::set<std::string> visible;
  for (const ParamRow& r : catalogueRows()) {
    // Places must run 1, 2, 3 … with no gap or repeat in definition order: each one equals the
    // count of page rows seen so far. For example, InputGamut must have place 1 and Exposure place
    // 2.
    if (r.pagePlace != 0) {
      inOrder.push_back(r.name);
      EXPECT_EQ(r.pagePlace, static_cast<int>(inOrder.size())) << r.name;
    }
    // Visibility is taken from every row, on the page or not, so any hidden-state row that starts
    // visible would also break the set below.
    if (!r.startsHidden) visible.insert(r.name);
  }
  EXPECT_EQ(inOrder, page);
  // Ten names; the other 29 page children start hidden.
  EXPECT_EQ(visible, (std::set<std::string>{"InputGamut", "Exposure", "CameraStock",
                                            "PrintDisplayBypass", "ClearVell", "LoadParams",
                                            "nameload", "pathload", "CudaInfo", "About"}));
  // 537 rows in all, the same total as the per-kind counts in the listing test.
  EXPECT_EQ(catalogueRows().size(), 537u);
}

// Checks the points where one family of rows hands over to the next.
TEST(CatalogueTable, DefinitionOrderAcrossFamilies) {
  // Neighbours where one family hands over to the next.
  const std::vector<std::pair<const char*, const char*>> next = {
      {"InputGamut", "Exposure"},
      {"Exposure", "HalationBypass"},
      {"HalationBlendB", "CameraStock"},
      {"NegTintRtoC", "ProcessLinear"},
      {"SoftClipsShadowsRecover", "PitchBypass"},
      {"EnsemblePitch", "ColorCorrection"},
      {"SatZone", "SatZoneLowRange"},
      {"VibZoneHigh", "ColorRefine"},
      {"ColorRefine", "RefineTwoSatHue"},
      {"RefineTwoVibStrength", "RefineTwoZone"},
      {"RefineTwelveZoneHigh", "VellHighlightCeiling"},
      {"VellShadowExpand", "ToneCurves"},
      {"VellFilmicSlopeR", "SilverRed"},
      {"DiffuseMidHi", "NegBlend"},
      {"NegBlend", "VellDminRed"},
      {"VellDmaxRGB", "PrintDisplayBypass"},
      {"PrintLightsRGB", "PrintSat"},
      {"PrintVibZone", "PrintSaturationRed"},
      {"PrintVibZoneHigh", "PrintRefineTwo"},
      {"PrintRefineSevenZone", "PrintRefineTwoSatHue"},
      {"PrintRefineSevenZoneHigh", "PrintGammaPivot"},
      {"PrintCurveHighlightBlue", "ClearVell"},
  };
  // b must come directly after a. A name that is not in the table makes row() throw and fails the
  // test.
  for (auto [a, b] : next) EXPECT_EQ(indexOf(a) + 1, indexOf(b)) << a << " -> " << b;
  // The table must open with InputGamut and close with About.
  EXPECT_STREQ(catalogueRows()[0].name, "InputGamut");
  EXPECT_STREQ(catalogueRows()[catalogueRows().size() - 1].name, "About");
}

// Checks each choice's option count, default index, and first and last option texts.
TEST(CatalogueTable, ChoiceOptions) {
  struct Case {
    const char* name;
    std::size_t options;
    double def;
    const char* first;
    const char* last;
  };
  // def is an option index: InputGamut starts at option 11, whose text is checked just below.
  for (const Case& c :
       {Case{"InputGamut", 49, 11, "Linear Rec.709|sRGB", "BMD, Film Gen 5"},
        Case{"CameraStock", 25, 0, "None | Vell Bypass", "EK-7294, 100D. Ver-A"},
        Case{"PrintProfile", 10, 0, "None", "Fuji-XD, D55. Ver-A"},
        Case{"DisplayGamutOutputIntent", 15, 0, "Free : Rec.709 Gamma 2.4", "n/a : ACEScct HDR"}}) {
    const ParamRow& r = row(c.name);
    ASSERT_EQ(r.kind, ParamKind::Choice) << c.name;
    // Asserted first, because the checks that follow read options[c.options - 1], which must lie
    // inside the row's list.
    ASSERT_EQ(r.optionCount, c.options) << c.name;
    // Every choice sets its own default, not the definers'.
    EXPECT_TRUE(r.setsDefault) << c.name;
    EXPECT_EQ(r.defaultValue, c.def) << c.name;
    EXPECT_STREQ(r.options[0].text, c.first);
    EXPECT_STREQ(r.options[c.options - 1].text, c.last);
  }
  // Texts the encoding and stock lists must keep exactly.
  EXPECT_STREQ(row("InputGamut").options[11].text, "ARRI, LogC3");
  // Exact texts and hints at fixed indices, where a shifted or reworded option would break the
  // link between an index and the encoding or stock it selects.
  EXPECT_STREQ(row("InputGamut").options[27].text, "sRGB");
  EXPECT_STREQ(row("InputGamut").options[18].hint,
               " Scene-Referred,  Sony-Log3, Sony S-Gamut3.Venice.Cine Primaries, D65 White : "
               "x0.3127, y0.329");
  EXPECT_STREQ(row("CameraStock").options[23].text, "EK-7268, 32T | 25D. Ver-A");
  EXPECT_STREQ(row("DisplayGamutOutputIntent").options[11].hint,
               "SDR,  100 nits. Set : Project Settings -> Color Management -> Color science -> "
               "ACEScc; ACES Output transform -> SDR ODT -> Rec.709, or similar SDR Output "
               "Transform");
  // Every option hint but that one starts with a blank.
  for (const char* name :
       {"InputGamut", "CameraStock", "PrintProfile", "DisplayGamutOutputIntent"}) {
    // Every hint's first character is read, so every option of these four choices needs a non-null
    // hint.
    const ParamRow& r = row(name);
    for (std::size_t i = 0; i < r.optionCount; ++i) {
      // DisplayGamutOutputIntent option 11 is the one hint that starts without a blank.
      bool exception = std::string(name) == "DisplayGamutOutputIntent" && i == 11;
      // Comparing the bool with !exception also fails if option 11 ever gains a leading blank.
      EXPECT_EQ(r.options[i].hint[0] == ' ', !exception) << name << " option " << i;
    }
  }
}

// Defaults, ranges and which of them a row sets itself, where the values are
// unusual: outside the range, below zero, or inherited from the definers.
TEST(CatalogueTable, UnusualDefaultsAndRanges) {
  // One row's expected default and range, and whether the row sets each itself or keeps the
  // definers' values.
  struct Case {
    const char* name;
    bool setsDefault;
    double def;
    bool setsRange;
    double min, max;
  };
  // SopranoPitch and EnsemblePitch set no range, so they keep the definers' double range of 0 to
  // 10. PrintHueCustomHue and PrintRefineTwoSatHue set no default, so they keep 2.0.
  const Case cases[] = {
      {"Exposure", true, 0.0, true, -1.0, 1.0},
      {"SoftClipsHighlightsCeiling", true, 1.0, true, -1.0, 1.0},
      {"SopranoPitch", true, 3.0, false, 0.0, 10.0},
      {"EnsemblePitch", true, 3.0, false, 0.0, 10.0},
      {"NegCast", true, 6504, true, 3000, 14000},
      {"PrintCast", true, 6504, true, 3000, 14000},
      {"Agitate", true, 3, true, 1, 5},
      {"ColorRefine", true, 0, true, 0, 11},
      {"ColorCorrection", true, 0, true, 0, 4},
      {"ToneCurves", true, 0, true, 0, 5},
      {"RefineElevenZone", true, 0, true, 0, 2},
      {"VellCurveShadowGreen", true, 0.02, true, -0.5, 0.5},
      {"VellCurveMidtoneBlue", true, -0.093, true, -0.5, 0.5},
      {"VellCurveHighlightRed", true, 0.145, true, -1.0, 1.0},
      {"VellFilmicSlopeR", true, 0.014, true, 0.0, 1.0},
      {"VellDminRGB", true, 0.584, true, -1.0, 1.0},
      {"VellDmaxRGB", true, 0.838, true, 0.0, 1.0},
      {"PrintDminRGB", true, 0.141, true, -1.0, 1.0},
      {"PrintLightsRGB", true, 0.909, true, 0.0, 1.0},
      {"VibranceCustomHue", true, 180.0, true, 0.0, 360.0},
      {"RefineSevenHueWidth", true, 60.0, true, 0.0, 360.0},
      // Print side: hidden state that no preset writes for every stock
      // starts at the value its hint names; the hue centres keep the
      // definers' 2.0, which lies inside their range.
      {"PrintBleachPivot", true, 0.3, true, 0.0, 1.0},
      {"PrintBleachBlue", true, 0.0, true, 0.0, 1.0},
      {"PrintCurveShadowPivot", true, 0.5, true, 0.0, 1.0},
      {"PrintCurveShadowGreen", true, 0.0, true, -0.5, 0.5},
      {"PrintCurveHighlightBlue", true, 0.0, true, -1.0, 1.0},
      {"PrintGammaPivot", true, 0.18, true, 0.0, 1.0},
      {"PrintGammaRed", true, 0.4, true, 0.0, 1.0},
      {"PrintSaturationRed", true, 0.5, true, 0.0, 1.0},
      {"PrintSatZoneLow", true, 0.5, true, 0.0, 1.0},
      {"PrintHueZoneHigh", true, 0.5, true, 0.0, 1.0},
      {"PrintHueCustomHue", false, 2.0, true, 0.0, 360.0},
      {"PrintVibranceCustomWidth", true, 60.0, true, 0.0, 360.0},
      {"PrintRefineTwoSatHue", false, 2.0, true, 0.0, 360.0},
      {"PrintRefineFourHueStrength", true, 0.5, true, 0.0, 1.0},
      {"PrintRefineSixZoneLow", true, 0.5, true, 0.0, 1.0},
      {"PrintRefineSevenVibWidth", true, 60.0, true, 0.0, 360.0},
  };
  // Each listed row must match on all five values and both flags.
  for (const Case& c : cases) {
    const ParamRow& r = row(c.name);
    EXPECT_EQ(r.setsDefault, c.setsDefault) << c.name;
    EXPECT_DOUBLE_EQ(r.defaultValue, c.def) << c.name;
    EXPECT_EQ(r.setsRange, c.setsRange) << c.name;
    EXPECT_DOUBLE_EQ(r.min, c.min) << c.name;
    EXPECT_DOUBLE_EQ(r.max, c.max) << c.name;
    // For these rows the range the host displays equals the range the value may take.
    EXPECT_DOUBLE_EQ(r.displayMin, c.min) << c.name;
    EXPECT_DOUBLE_EQ(r.displayMax, c.max) << c.name;
  }
}

// A control starts, and a host's reset returns it, at its default: one
// outside the control's own range is a value the user could never set.
TEST(CatalogueTable, EveryDefaultLiesInsideItsRange) {
  // Counts the rows that took part, so a kind that is wrongly skipped shows up in the total.
  int checked = 0;
  for (const ParamRow& r : catalogueRows()) {
    double lo = 0.0, hi = 0.0;
    switch (r.kind) {
      case ParamKind::Double:
      case ParamKind::Integer:
        // Without a range of its own, a double falls back to 0–10 and an integer to 10–12288. An
        // integer left at the definer default of 1920 passes.
        lo = r.setsRange ? r.min : r.kind == ParamKind::Double ? 0.0 : 10.0;
        hi = r.setsRange ? r.max : r.kind == ParamKind::Double ? 10.0 : 12288.0;
        // A row with its own range must also keep its default inside the displayed range, not only
        // inside the value range.
        if (r.setsRange) {
          EXPECT_GE(r.defaultValue, r.displayMin) << r.name;
          EXPECT_LE(r.defaultValue, r.displayMax) << r.name;
        }
        break;
      // A boolean's default must be 0 or 1.
      case ParamKind::Boolean:
        hi = 1.0;
        break;
      // Choice defaults are option indices: InputGamut's 49 options allow 0 to 48, and its default
      // of 11 lies inside.
      case ParamKind::Choice:
        hi = static_cast<double>(r.optionCount) - 1.0;
        break;
      // Push buttons and strings hold no bounded default, so they are skipped and not counted.
      default:
        continue;
    }
    ++checked;
    EXPECT_GE(r.defaultValue, lo) << r.name;
    EXPECT_LE(r.defaultValue, hi) << r.name;
  }
  // 531 = 478 doubles + 42 integers + 7 booleans + 4 choices: the 537 rows minus 4 push buttons
  // and 2 strings.
  EXPECT_EQ(checked, 531);
}

// The print doubles' hints tell the user the value that leaves each one
// neutral ("Default : 0.30", "set to Default 0.4", "set to 0.5"); where a
// hint names a figure, the row starts there.
TEST(CatalogueTable, PrintValuesStartWhereTheirHintsSay) {
  // Captures a figure that ends the hint after "Default", "Default :", "set to" or "set default :"
  // and a space. For example, "To Bypass, set to Default : 0.5" yields 0.5, and "Default : 60"
  // yields 60. A figure elsewhere in the hint does not count.
  const std::regex named("(?:Default(?: :)?|set to|set default :) (-?[0-9.]+)$");
  int withFigure = 0;
  for (const ParamRow& r : catalogueRows()) {
    // rfind with position 0 tests whether the name starts with "Print". Only print doubles are
    // checked.
    if (r.kind != ParamKind::Double || std::string(r.name).rfind("Print", 0) != 0) continue;
    std::cmatch m;
    // Hints that end without such a figure place no demand on the default.
    if (!std::regex_search(r.hint, m, named)) continue;
    ++withFigure;
    EXPECT_TRUE(r.setsDefault) << r.name;
    // stod reads the captured text, so "0.30" matches a default of 0.3.
    EXPECT_DOUBLE_EQ(r.defaultValue, std::stod(m[1].str())) << r.name << ": " << r.hint;
  }
  // 115 values that used to keep the definers' 2.0, the 28 breadths and the
  // tints, saturation, blend and display contrast and slope.
  EXPECT_EQ(withFigure, 149);
}

// The presets and look files write 0 and 1 into the twenty print switches, so
// their range reaches 0; their default stays the definer's 1920.
TEST(CatalogueTable, PrintSwitchesAdmitZeroAndKeepTheirDefault) {
  // regex_match must cover the whole name. Print plus Sat, Hue, Chr or Vib, with or without Zone,
  // gives 8 names; PrintRefine plus Two to Seven, with or without Zone, gives 12. Names such as
  // PrintSatZoneLow or PrintSaturationRed leave unmatched text and are excluded.
  const std::regex switchName(
      "Print(Sat|Hue|Chr|Vib)(Zone)?|PrintRefine(Two|Three|Four|Five|Six|Seven)(Zone)?");
  int switches = 0;
  for (const ParamRow& r : catalogueRows()) {
    if (!std::regex_match(r.name, switchName)) continue;
    ++switches;
    EXPECT_EQ(r.kind, ParamKind::Integer) << r.name;
    EXPECT_FALSE(r.setsDefault) << r.name;
    // 1920 is the definers' integer default, which applies because the row sets none.
    EXPECT_EQ(r.defaultValue, 1920) << r.name;
    EXPECT_TRUE(r.setsRange) << r.name;
    // The lower bound is 0, where the definers' integer range would start at 10, so the 0 that
    // presets write stays legal.
    EXPECT_EQ(r.min, 0) << r.name;
    EXPECT_EQ(r.displayMin, 0) << r.name;
    EXPECT_EQ(r.max, 12288) << r.name;
    EXPECT_EQ(r.displayMax, 12288) << r.name;
    // The switches never show on the page.
    EXPECT_TRUE(r.startsHidden) << r.name;
  }
  EXPECT_EQ(switches, 20);
}

// Checks that rows keep the definers' values wherever they set none, plus rules that hold across
// every row.
TEST(CatalogueTable, RowsThatKeepTheDefinersValues) {
  for (const ParamRow& r : catalogueRows()) {
    if (r.kind == ParamKind::Double || r.kind == ParamKind::Integer) {
      const bool dbl = r.kind == ParamKind::Double;
      // Every double and integer carries a label and a hint. The assertion ends this test at the
      // first row without one.
      ASSERT_NE(r.label, nullptr) << r.name;
      ASSERT_NE(r.hint, nullptr) << r.name;
      // A default left to the definers is 2.0 for a double and 1920 for an integer.
      if (!r.setsDefault) {
        EXPECT_EQ(r.defaultValue, dbl ? 2.0 : 1920.0) << r.name;
      }
      // A range left to the definers is 0–10 for a double and 10–12288 for an integer.
      if (!r.setsRange) {
        EXPECT_EQ(r.min, dbl ? 0.0 : 10.0) << r.name;
        EXPECT_EQ(r.max, dbl ? 10.0 : 12288.0) << r.name;
      }
      // Integer rows must hold whole numbers in their default, range and displayed range.
      if (!dbl) {
        for (double v : {r.defaultValue, r.min, r.max, r.displayMin, r.displayMax})
          EXPECT_EQ(v, std::floor(v)) << r.name;
      }
    }
    // Hidden state off the page is never shown, so all of it starts hidden.
    if (r.pagePlace == 0) {
      // On-page rows may start either way; off-page rows must start hidden.
      EXPECT_TRUE(r.startsHidden) << r.name;
    }
    // Exactly three rows animate; any other row that animates, or any of these three that does
    // not, fails.
    EXPECT_EQ(r.animates, std::string(r.name) == "NegBlend" ||
                              std::string(r.name) == "PrintBlend" ||
                              std::string(r.name) == "PrintDisplayBypass")
        << r.name;
  }
}

// Checks labels and hints compared character for character, spaces and spelling included.
TEST(CatalogueTable, TextsKeptVerbatim) {
  struct Case {
    const char* name;
    const char* label;
    const char* hint;
  };
  // Doubled spaces and the exact spelling inside these texts are part of what must stay unchanged.
  const Case cases[] = {
      {"PullPush", "Pull->Push",
       " Pull (0) reduces contrast by simulating shorter Development time for over-exposed camera "
       "stocks, Push (1) increases contrast by simulating extended Development time for "
       "under-exposed camera stocks. For Regular | Unforced Development, Set to Default : 0.5"},
      {"VellFilmicSlopeR", "Filmic Slope", "Filmic Tone curve  Slope. Default : 0.0"},
      {"SaturationRed", "Red",
       "Red Saturation compresssion or expansion. To Bypass, set to Default : 0.5"},
      {"VibranceYellow", "Yellow",
       "Yellow Vibrance compression or expansion. To Bypass, set to Default : 0.5"},
      {"HueZoneHigh", "Level",
       "Hue high Range Intensity Level. To bypass the Upper Intensities Range, set default : 0.5"},
      {"SatZoneLow", "Level",
       "Saturation low-Range Intensity Level. To bypass the Lower Intensities Range, set to 0.5"},
      {"ChrZoneLowRange", "Range",
       "Chroma low range. Darker(0) to lighter(1) inclusion Range. Default : 0.5"},
      {"SatZone", "VellSatZone", "vellSatZone"},
      {"RefineNineZone", "VellRefineNineZone", "vellRefineNineZone"},
      {"RefineFiveChrWidth", "Chroma Breadth",
       "Custom-Five Chroma Breadth. Narrow to Wide range, in degrees. Default : 60"},
      {"PrintRefineFiveChrWidth", "Chroma Breadth",
       "Custom Chroma Breadth. Narrow to Wide range, in degrees. Default : 60"},
      {"PrintRefineFiveChrStrength", "Chroma Strength",
       "Custom-Five Chroma compression or expansion Strength. Default : 0.5"},
      {"PrintRefineThreeZone", "PrintRefineThreeZone", "Print Custom-ThreeZone"},
      {"PrintBlend", "Color Blend",
       " Full Print Stock Color-Correction (0.0), to No Print Stock Color-Correction (1.0). "
       "Default : 0.0"},
      {"PrintProfile", "Print Stock", " Cine Print Film Stock Profiles"},
      {"SoftClipsHighlightsRecover", "Recover Roll-up",
       "Shape the Separation and Detail response of Shoulder Roll-off Recovery. To Bypass, set to "
       "Default : 0.0"},
      {"SoftClipsShadowsRecover", "Recover Roll-up",
       "Shape the Separation and Detail response of Toe Roll-off Recovery. To Bypass, set to "
       "Default : 0.0"},
      {"Exposure", "Exposure", "Input Clip's | Camera Exposure. To Bypass, set to Default : 0.0"},
      {"ClearVell", "Vell Reset", " Resets Vell to Default values"},
      {"pathload", "Folder",
       "Type the full path of the Look file's load-from-folder. Case sensitive"},
  };
  for (const Case& c : cases) {
    const ParamRow& r = row(c.name);
    EXPECT_STREQ(r.label, c.label) << c.name;
    EXPECT_STREQ(r.hint, c.hint) << c.name;
  }
  // These six switches carry no label and no hint at all: both pointers are null.
  for (const char* name : {"HalationBypass", "ProcessLinear", "HDRcomp", "PitchBypass",
                           "VellBleachBypass", "PrintBleachBypass"}) {
    EXPECT_EQ(row(name).kind, ParamKind::Boolean) << name;
    EXPECT_EQ(row(name).label, nullptr) << name;
    EXPECT_EQ(row(name).hint, nullptr) << name;
  }
}

// The print corrector repeats the camera corrector's values under a "Print"
// prefix with the same texts and ranges; the print bands repeat the camera
// bands minus the zone switch, with one hint that lost its band word.
TEST(CatalogueTable, PrintTwinsCarryTheCameraTexts) {
  // Counts the two kinds of twin separately, so that twins lost on either side show up in the
  // totals below.
  int correctorTwins = 0, bandTwins = 0;
  for (const ParamRow& r : catalogueRows()) {
    std::string name = r.name;
    // Only print doubles are considered.
    if (name.rfind("Print", 0) != 0 || r.kind != ParamKind::Double) continue;
    // substr(5) drops the five letters of "Print": PrintSaturationRed is looked up as
    // SaturationRed.
    const ParamRow* twin = findCatalogueRow(name.substr(5));
    // A band twin is one whose name starts with PrintRefine; every other print twin belongs to the
    // corrector.
    const bool band = name.rfind("PrintRefine", 0) == 0;
    if (!twin) continue;  // print-only rows: tints, gamma, curves, densities
    // Counts after the lookup, so only rows with a camera twin are counted.
    band ? ++bandTwins : ++correctorTwins;
    // Labels and ranges must always match the camera twin.
    EXPECT_STREQ(r.label, twin->label) << name;
    EXPECT_EQ(r.min, twin->min) << name;
    EXPECT_EQ(r.max, twin->max) << name;
    // The size check keeps compare's start position from going negative. A band name ending in
    // "ChrWidth" must carry the one fixed hint without a band word, such as
    // PrintRefineFiveChrWidth against RefineFiveChrWidth's "Custom-Five" text.
    if (band && name.size() > 8 && name.compare(name.size() - 8, 8, "ChrWidth") == 0) {
      EXPECT_STREQ(r.hint, "Custom Chroma Breadth. Narrow to Wide range, in degrees. Default : 60");
    } else {
      EXPECT_STREQ(r.hint, twin->hint) << name;
    }
  }
  // 56 corrector twins and 96 band twins: 152 print doubles in all have a camera twin.
  EXPECT_EQ(correctorTwins, 56);
  EXPECT_EQ(bandTwins, 96);
}

}  // namespace
