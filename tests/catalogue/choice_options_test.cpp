// Every option of every choice, text and hint, as the host shows them in
// the menu and the tooltip: in index order and character for character
// (the texts are also what saved projects and users recognise a look by).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "plugin/catalogue/catalogue_table.h"

namespace {

// One expected menu entry. Both fields point at literals in the table below and are compared as C
// strings, not as pointers, against the catalogue row's option at the same index.
struct Option {
  // The menu text, checked character for character; for example, InputGamut's index 0 must read
  // "Linear Rec.709|sRGB".
  const char* text;
  // The tooltip, kept exactly. All hints but DisplayGamutOutputIntent option 11 begin with a
  // blank, which the catalogue table test checks separately.
  const char* hint;
};

// One choice parameter. The position of each entry in options is the option index it must occupy
// in the catalogue row.
struct Choice {
  // The row name, used both for the lookup and as the key in the set compared by NoOtherChoices.
  const char* name;
  // The list length must equal the row's optionCount: 49, 25, 10 and 15 for the four choices. The
  // first three match kInputEncodings, kCameraStocks and kPrintProfiles, the counts choiceIndex
  // checks against.
  std::vector<Option> options;
};

// clang-format off
const Choice kChoices[] = {
    {"InputGamut",
     {{"Linear Rec.709|sRGB", " Scene Linear | VFX Gamut, Gamma 1.0, ITU-R BT.709 | sRGB Primaries, D65 White : x0.3127, y0.329"},
      {"Scene Rec.709", " Scene-Referred, Gamma @1.96 (linear near black, then gamma slope of 2.2), ITU-R BT.709 | sRGB Primaries, D65 White : x0.3127, y0.329"},
      {"Cineon", " Scene-Referred, Kodak Film Scan Log, ITU-R BT.709 | sRGB Primaries, D65 White : x0.3127, y0.329"},
      {"PLogLin", " Scene-Referred, Pivoted Log-Linear, ITU-R BT.709 | sRGB Primaries, D65 White : x0.3127, y0.329"},
      {"ACES (AP0) Linear", " ACES2065-1 Scene-Linear | VFX Gamut, Gamma 1.0, ACES AP0 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"ACEScg (AP1) Linear", " Scene-Linear | VFX Gamut, Gamma 1.0, ACES AP1 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"ACEScc (AP1)", " Scene-Referred, ACEScc Log, ACES AP1 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"ACEScct (AP1)", " Scene-Referred, ACEScct Log, ACES AP1 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"ACESproxy (AP1)", " Scene-Referred, ACESproxy Log, ACES AP1 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"ADX Log", " Academy Density Exchange. ADX 10 | ADX 16 Log densitometric encoding for scanned film negative"},
      {"Nikon, N-log", " Scene-Referred, Nikon N-log, Rec.2100 | Rec.ITU-R BT.2020 Primaries, D65 White : x0.3127, y0.329"},
      {"ARRI, LogC3", " Scene-Referred, LogC SUP 3.x EI800, ARRI Alexa Wide Gamut 3 Primaries, D65 White : x0.3127, y0.329"},
      {"RED, Log3G10 | Log3G12", " Scene-Referred, RED Log3G10 | RED Log3G12, REDWideGamutRGB Primaries, D65 White : x0.3127, y0.329"},
      {"FujiFilm, F-Log2", " Scene-Referred, FujiFilm F-Log2, ITU-R BT.2020 | Rec.2100 Primaries, D65 White : x0.3127, y0.329"},
      {"Filmlight, T-Log", " Scene-Referred, Filmlight T-Log, User defined E-Gamut Primaries & Whitepoint"},
      {"Sony, S-Log3", " Scene-Referred, Sony-Log3, Sony S-Gamut | S-Gamut3 Primaries, D65 White : x0.3127, y0.329"},
      {"Sony, S-Log3.Cine", " Scene-Referred, Sony-Log3, Sony S-Gamut3.Cine Primaries, D65 White : x0.3127, y0.329"},
      {"Sony, S-Log3.Venice", " Scene-Referred, Sony-Log3, Sony S-Gamut3.Venice Primaries, D65 White : x0.3127, y0.329"},
      {"Sony, S-Log3.Venice.Cine", " Scene-Referred,  Sony-Log3, Sony S-Gamut3.Venice.Cine Primaries, D65 White : x0.3127, y0.329"},
      {"Panasonic, V-Log", " Scene-Referred, Panasonic Varicam-Log,  Panasonic V-Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"Canon, C-Log-D", " Scene-Referred, Canon-Log Daylight. Canon Cinema Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"Canon, C-Log-T", " Scene-Referred, Canon-Log Tungsten. Canon Cinema Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"Canon, C-Log2-D", " Scene-Referred, Canon-Log2 Daylight EI800. Canon Cinema Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"Canon, C-Log2-T", " Scene-Referred, Canon-Log2 Tungsten EI800, Canon Cinema Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"Canon, C-Log3-D", " Scene-Referred, Canon-Log3 Daylight. Canon Cinema Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"Canon, C-Log3-T", " Scene-Referred, Canon-Log3 Tungsten. Canon Cinema Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"DJI, D-Log", " Scene-Referred, D-Log, DJI D-Gamut Primaries, D65 White : x0.3127, y0.329"},
      {"sRGB", " Display-Referred, Gamma @2.2 (linear near black, then gamma slope of 2.4), sRGB IEC 61966-2-1, ITU-R BT.709 | sRGB Primaries, D65 White : x0.3127, y0.329"},
      {"FujiFilm, F-Log", " Scene-Referred, FujiFilm F-Log, Rec.2100 | Rec.ITU-R BT.2020 Primaries, D65 White : x0.3127, y0.329"},
      {"Rec.2020|2100 Scene", " Scene-Referred, Gamma @1.96 (linear near black, then gamma slope of 2.2), ITU-R BT.2020 | Rec.2100 Primaries, D65 White : x0.3127, y0.329"},
      {"Rec.2020|2100 Linear", " Scene-Linear | VFX Gamut, Gamma 1.0, ITU-R BT.2020 | Rec.2100 Primaries, D65 White : x0.3127, y0.329"},
      {"P3-D60", " Display-Referred, ACES Cinema, Pure Gamma 2.6, P3 Primaries, D60 White : x0.32168, y0.33767"},
      {"P3-D65", " Display-Referred, sRGB Gamma, P3 Primaries, D65 White : x0.3127, y0.329"},
      {"P3-DCI", " Theater | Projector-referred, Pure Gamma 2.6, P3 Primaries, DCI White @6300K : x0.314, y0.351"},
      {"BT.1886", " Display-Referred, Pure Gamma 2.4, ITU-R BT.709 | sRGB Primaries, D65 White : x0.3127, y0.329"},
      {"REDcolor2, REDlogFilm", " Scene-Referred, REDlogFilm, REDcolor2 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"REDcolor3, REDlogFilm", " Scene-Referred, REDlogFilm, REDcolor3 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"REDcolor4, REDlogFilm", " Scene-Referred, REDlogFilm, REDcolor4 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"DRAGONcolor, REDlogFilm", " Scene-Referred, REDlogFilm, DRAGONcolor Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"DRAGONcolor2, REDlogFilm", " Scene-Referred, REDlogFilm, DRAGONcolor2 Primaries, ACES D60 White : x0.32168, y0.33767"},
      {"GoPro, Color", " Scene-Referred, GoPro Auto Color, ITU-R BT.709 | sRGB Primaries, D65 White : x0.3127, y0.329"},
      {"GoPro, Protune Flat", " Scene-Referred, GoPro Protune Log Flat, Protune Native Primaries, D65 White : x0.3127, y0.329"},
      {"ST2084 Rec.2100 PQ", " Display-Referred, Dolby PQ ICtCp, Rec.2100 | Rec.ITU-R BT.2020 Primaries, D65 White : x0.3127, y0.329"},
      {"ST2084 P3-D65 PQ", " Display-Referred, Dolby PQ ICtCp, P3 Primaries, D65 White : x0.3127, y0.329"},
      {"HLG (Scene)", " Scene-Referred, HybridLogGamma ARIB STD-B67, Rec.2100 | Rec.ITU-R BT.2020 Primaries, D65 White : x0.3127, y0.329"},
      {"DWG - Intermediate", " Scene-Referred, DaVinci Wide Gamut Log, DaVinci Intermediate Primaries, D65 White : x0.3127, y0.329"},
      {"DCDM", " Output-referred, DCDM X'Y'Z' Color space, Pure Gamma 2.6, E White @5454K : x0.33333, y0.33333"},
      {"ARRI, LogC4", " Scene-Referred, ARRI LogC4 (EI independent), ARRI Wide Gamut 4 Primaries, D65 White : x0.3127, y0.329"},
      {"BMD, Film Gen 5", " Scene-Referred, Blackmagic Film Generation 5 Log, Blackmagic Wide Gamut Gen 4|5 Primaries, D65 White : x0.312717, y0.3290312"}}},
    {"CameraStock",
     {{"None | Vell Bypass", " Bypass both Cine Film Stock and Film Lab Processing"},
      {"Custom", " Custom Cine Film Stock Profile. Load a Pallisund User's Custom Cine Film Stock Profile"},
      {"Agfa XT 125, 125T. Ver-A", " Agfa XT 125 (35mm / 16mm) Cine Color Negative Stock. 125 ASA, Tungsten balanced (3200 K)"},
      {"Agfa XTR 250, 250T. Ver-A", " Agfa XTR 250 (35mm / 16mm) Cine Color Negative Stock. 250 ASA, Tungsten balanced (3200 K)"},
      {"Fuji-8522, 64D. Ver-A", " Fujifilm F-Series 8522 / 8622 (35mm / 16mm) Cine Color Negative Stock. 64 ASA, Daylight balanced (5500 K)"},
      {"Fuji-8543, 160T. Ver-A", " Fujifilm Eterna Vivid 8543 / 8643 (35mm / 16mm) Cine Color Negative Stock. 160 ASA, Tungsten balanced (3200 K)"},
      {"Fuji-8553, 250T. Ver-A", " Fujifilm Eterna 8553 / 8653 (35mm / 16mm) Cine Color Negative Stock. 250 ASA, Tungsten balanced (3200 K)"},
      {"Fuji-8563, 250D. Ver-A", " Fujifilm Eterna 8563 / 8663 (35mm / 16mm) Cine Color Negative Stock. 250 ASA, Daylight balanced (5500 K)"},
      {"Fuji-8583, 400T. Ver-A", " Fujifilm Eterna 8583 / 8683 (35mm / 16mm) Cine Color Negative Stock. 400 ASA, Tungsten balanced (3200 K)"},
      {"Fuji-8548, 400T. Ver-A", " Fujifilm Eterna 8548 / 8648 (35mm / 16mm) Cine Color Negative Stock. 400 ASA, Tungsten balanced (3200 K)"},
      {"Fuji-8573, 500T. Ver-A", " Fujifilm Eterna 8573 / 8673 (35mm / 16mm) Cine Color Negative Stock. 500 ASA, Tungsten balanced (3200 K)"},
      {"Fuji-8547, 500T. Ver-A", " Fujifilm Eterna Vivid 8547 / 8647 (35mm / 16mm) Cine Color Negative Stock. 500 ASA, Tungsten balanced (3200 K)"},
      {"Fuji-8592, 500D. Ver-A", " Fujifilm Reala 8592 / 8692 (35mm / 16mm) Cine Color Negative Stock. 500 ASA, Daylight balanced (5500 K)"},
      {"EK-5201, 50D. Ver-A", " Eastman Kodak Vision2 5201 / 7201 (35mm / 16mm) Cine Color Negative Stock. 50 ASA, Daylight balanced (5500 K)"},
      {"EK-5203, 50D. Ver-A", " Eastman Kodak Vision3 5203 / 7203 (35mm / 16mm) Cine Color Negative Stock. 50 ASA, Daylight balanced (5500 K)"},
      {"EK-5212, 100T. Ver-A", " Eastman Kodak Vision2 5212 / 7212 (35mm / 16mm) Cine Color Negative Stock. 100 ASA, Tungsten balanced (3200 K)"},
      {"EK-5213, 200T. Ver-A", " Eastman Kodak Vision3 5213 / 7213 (35mm / 16mm) Cine Color Negative Stock. 200 ASA, Tungsten balanced (3200 K)"},
      {"EK-5217, 200T. Ver-A", " Eastman Kodak Vision2 5217 / 7217 (35mm / 16mm) Cine Color Negative Stock. 200 ASA, Tungsten balanced (3200 K)"},
      {"EK-5274, 200T. Ver-A", " Eastman Kodak Vision 5274 / 7274 (35mm / 16mm) Cine Color Negative Stock. 200 ASA, Tungsten balanced (3200 K)"},
      {"EK-5207, 250D. Ver-A", " Eastman Kodak Vision3 5207 / 7207 (35mm / 16mm) Cine Color Negative Stock. 250 ASA, Daylight balanced (5500 K)"},
      {"EK-5219, 500T. Ver-A", " Eastman Kodak Vision3 5219 / 7219 (35mm / 16mm) Cine Color Negative Stock. 500 ASA, Tungsten balanced (3200 K)"},
      {"EK-5279, 500T. Ver-A", " Eastman Kodak Vision 5279 / 7279 (35mm / 16mm) Cine Color Negative Stock. 500 ASA, Tungsten balanced (3200 K)"},
      {"EK-5229, 500T. Ver-A", " Eastman Kodak Vision2 Expression 5229 / 7229 (35mm / 16mm) Cine Color Negative Stock. 500 ASA, Tungsten balanced (3200 K)"},
      {"EK-7268, 32T | 25D. Ver-A", " Eastman Kodak KODACHROME 40 Movie 7268 / 7270 (Super 8 / 16mm) Cine Color Reversal Stock. 32 ASA, Tungsten balanced (3200 K), 25 ASA, Daylight balanced (5500 K)"},
      {"EK-7294, 100D. Ver-A", " Eastman Kodak EKTACHROME 7294 (Super 8 / 16mm) Cine Color Reversal Stock. 100 ASA, Daylight balanced (5500 K)"}}},
    {"PrintProfile",
     {{"None", " Bypass a Cine Print Stock Profile"},
      {"Custom", " Custom Cine Print Stock Profile. Load a Custom Cine Print Film Stock Profile"},
      {"EK-2383, D65. Ver-A", " Eastman Kodak 2383 / 3383 Vision (35mm / 16mm) Cine Print Stock. White point D65 (6504 K)"},
      {"EK-2393, D65. Ver-A", " Eastman Kodak 2393 Vision Premiere (35mm) Cine Print Stock. White point D65 (6504 K)"},
      {"Fuji-DI, D65. Ver-A", " Fujifilm Eterna-CP 3513 / 3613 DI | 3514 / 3614 DI (35mm / 16mm) Cine Print Stock. White point D65 (6504 K)"},
      {"Fuji-XD, D65. Ver-A", " Fujifilm Eterna-CP 3521 / 3523 XD (35mm) Cine Print Stock. White point D65 (6504 K)"},
      {"EK-2383, D55. Ver-A", " Eastman Kodak 2383 / 3383 Vision (35mm / 16mm) Cine Print Stock. White point D55 (5503 K)"},
      {"EK-2393, D55. Ver-A", " Eastman Kodak 2393 Vision Premiere (35mm) Cine Print Stock. White point D55 (5503 K)"},
      {"Fuji-DI, D55. Ver-A", " Fujifilm Eterna-CP 3513 / 3613 DI | 3514 / 3614 DI (35mm / 16mm) Cine Print Stock. White point D55 (5503 K)"},
      {"Fuji-XD, D55. Ver-A", " Fujifilm Eterna-CP 3521 / 3523 XD (35mm) Cine Print Stock. White point D55 (5503 K)"}}},
    {"DisplayGamutOutputIntent",
     {{"Free : Rec.709 Gamma 2.4", " SDR, 100 nits. BT.1886 Gamma 2.4, Rec.709 | sRGB Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : Rec.709 Gamma 2.4 D60 Sim", " SDR, 100 nits. BT.1886 Gamma 2.4, Rec.709 | sRGB Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : P3-DCI D60 Sim", " SDR, 100 nits. Gamma 2.6, P3 Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : P3-D65", " SDR, 100 nits. Gamma 2.6, P3 Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : P3-D65 D60 Sim", " SDR, 100 nits. Gamma 2.6, P3 Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : Rec.2020", " SDR, 100 nits. ITU-R BT.1886 Gamma 2.4, Rec.2020 | Rec.2100 Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : Rec.2020 PQ", " HDR, 203 nits default. Dolby PQ ST2084, Rec.2020 | Rec.2100 Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : P3-D65 PQ", " HDR, 203 nits default. Dolby PQ ST2084, P3 Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : Rec.2020 HLG", " HDR, 203 nits default. HybridLogGamma ARIB STD-B67, Rec.2100 | Rec.2020 Primaries. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB"},
      {"n/a : RCM SDR", " SDR, 100 nits. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB Color Managed -> Color processing mode -> HDR DaVinci Wide Gamut Intermediate; Output color space -> Rec.709 Gamma 2.4, or similar SDR Output Transform"},
      {"n/a : RCM HDR", " HDR, 203 nits default. Set : Project Settings -> Color Management -> Color Science -> DaVinci YRGB Color Managed -> Color processing mode -> HDR DaVinci Wide Gamut Intermediate; Output color space -> Rec.2100 ST2084, or similar HDR Output Transform"},
      {"n/a : ACEScc SDR", "SDR,  100 nits. Set : Project Settings -> Color Management -> Color science -> ACEScc; ACES Output transform -> SDR ODT -> Rec.709, or similar SDR Output Transform"},
      {"n/a : ACEScc HDR", " HDR, 203 nits default. Set : Project Settings -> Color Management -> Color science -> ACEScc; ACES Output transform -> HDR ODT -> Rec.2020 ST2084 (1000 nits), or similar HDR Output Transform"},
      {"n/a : ACEScct SDR", " SDR, 100 nits. Set : Project Settings -> Color Management -> Color science -> ACEScct; ACES Output transform -> SDR ODT -> Rec.709, or similar SDR Output Transform"},
      {"n/a : ACEScct HDR", " HDR, 203 nits default. Set : Project Settings -> Color Management -> Color science -> ACEScct; ACES Output transform -> HDR ODT -> Rec.2020 ST2084 (1000 nits), or similar HDR Output Transform"}}},
};
// clang-format on

TEST(ChoiceOptions, EveryOptionTextAndHintInOrder) {
  // Walks the four choices in table order.
  for (const Choice& c : kChoices) {
    // A name missing from the catalogue stops this test here. ASSERT leaves the whole test body,
    // so the choices after it go unchecked in that run.
    const pv::ParamRow* row = pv::findCatalogueRow(c.name);
    ASSERT_NE(row, nullptr) << c.name;
    // Only a Choice row has an option list to compare.
    ASSERT_EQ(row->kind, pv::ParamKind::Choice) << c.name;
    // Asserted before the inner loop, so options[i] is read only at indices the row declares. A
    // list one entry short or long fails here instead of being read past its end.
    ASSERT_EQ(row->optionCount, c.options.size()) << c.name;
    // EXPECT lets the loop go on after a mismatch, so one run reports every differing option, each
    // with its choice and index.
    for (std::size_t i = 0; i < c.options.size(); ++i) {
      EXPECT_STREQ(row->options[i].text, c.options[i].text) << c.name << " option " << i;
      EXPECT_STREQ(row->options[i].hint, c.options[i].hint) << c.name << " option " << i;
    }
  }
}

// The table above is every choice the catalogue defines.
TEST(ChoiceOptions, NoOtherChoices) {
  // listed comes from the table above; defined comes from the catalogue.
  std::set<std::string> listed, defined;
  for (const Choice& c : kChoices) listed.insert(c.name);
  // Gathers every catalogue row of kind Choice, whatever its place on the page or its visibility.
  for (const pv::ParamRow& row : pv::catalogueRows())
    if (row.kind == pv::ParamKind::Choice) defined.insert(row.name);
  // Equality fails both ways: a catalogue choice missing from the table, or a table name the
  // catalogue does not define as a choice.
  EXPECT_EQ(defined, listed);
}

}  // namespace
