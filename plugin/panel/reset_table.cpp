// The values the reset writes, in order: the stages before and with the
// camera stock, then the print stage.
#include "plugin/panel/preset_tables.h"

namespace pv {

namespace {

// clang-format off
const ResetWrite kResetStages[] = {
    {"Exposure", 0.0},  // exposure
    {"HalationBypass", 1},  // halation
    {"HalationBreadth", 0.25},  // halation
    {"HalationSaturation", 1.0},  // halation
    {"HalationCyanRed", 1.0},  // halation
    {"HalationMagentaGreen", 0.15},  // halation
    {"HalationYellowBlue", 0.07},  // halation
    {"HalationBlendR", 0.3},  // halation
    {"HalationBlendG", 0.3},  // halation
    {"HalationBlendB", 0.3},  // halation
    {"SoftClips", 0},  // input soft clips
    {"SoftClipsHighlightsCeiling", 1.0},  // input soft clips
    {"SoftClipsHighlightsRecover", 0.0},  // input soft clips
    {"SoftClipsShadowsCeiling", 0.0},  // input soft clips
    {"SoftClipsShadowsRecover", 0.0},  // input soft clips
    {"PitchBypass", 1},  // detail pass
    {"SopranoPitch", 3.0},  // detail pass
    {"MezzoSopranoPitch", 3.0},  // detail pass
    {"AltoPitch", 3.0},  // detail pass
    {"TenorPitch", 3.0},  // detail pass
    {"BaritonePitch", 3.0},  // detail pass
    {"BassPitch", 3.0},  // detail pass
    {"EnsemblePitch", 3.0},  // detail pass
    {"CameraStock", 0},  // camera stock
    {"VellHighlightCeiling", 1.0},  // negative soft clips
    {"VellHighlightCompress", 0.0},  // negative soft clips
    {"VellShadowFloor", 0.0},  // negative soft clips
    {"VellShadowExpand", 0.0},  // negative soft clips
    {"SilverRed", 0.5},  // film lab
    {"SilverGreen", 0.5},  // film lab
    {"SilverBlue", 0.5},  // film lab
    {"PullPush", 0.5},  // film lab
    {"Develop", 0.9},  // film lab
    {"Agitate", 3},  // film lab
    {"Replenish", 1.0},  // film lab
    {"SpectrumBand", 0.5},  // film lab
    {"DiffuseLoMid", 1.0},  // film lab
    {"DiffuseMidHi", 1.0},  // film lab
    {"VellBleachBypass", 0},  // camera bleach
    {"VellCurveBleachPivot", 0.3},  // camera bleach
    {"VellCurveBleachRed", 0.0},  // camera bleach
    {"VellCurveBleachGreen", 0.0},  // camera bleach
    {"VellCurveBleachBlue", 0.0},  // camera bleach
};

const ResetWrite kResetPrint[] = {
    {"PrintProfile", 0},  // print stage choices
    {"DisplayGamutOutputIntent", 0},  // print stage choices
    {"PrintBleachBypass", 0},  // print bleach
    {"PrintBleachPivot", 0.3},  // print bleach
    {"PrintBleachRed", 0.0},  // print bleach
    {"PrintBleachGreen", 0.0},  // print bleach
    {"PrintBleachBlue", 0.0},  // print bleach
    {"PrintDisplayBypass", 1},  // print and display
};
// clang-format on

}  // namespace

Span<ResetWrite> resetStageWrites() {
  return {kResetStages, std::size(kResetStages)};
}
Span<ResetWrite> resetPrintWrites() {
  return {kResetPrint, std::size(kResetPrint)};
}

}  // namespace pv
