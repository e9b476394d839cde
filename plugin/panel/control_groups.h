// The page controls that the panel actions show and hide, by group, in the
// order they are shown or hidden.
#pragma once

#include <array>

namespace pv {

inline constexpr std::array<const char*, 5> kPrintLookControls = {
    "PrintCast", "PrintTintGtoM", "PrintTintRtoC", "PrintSaturation", "PrintBlend"};

inline constexpr std::array<const char*, 8> kPrintDensityControls = {
    "PrintDminRGB",   "PrintDminRed",   "PrintDminGreen",   "PrintDminBlue",
    "PrintLightsRGB", "PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue"};

// PrintProfile, the look controls, the density controls, then the display
// choice.
inline constexpr std::array<const char*, 15> kPrintControls = {
    "PrintProfile",     "PrintCast",       "PrintTintGtoM",
    "PrintTintRtoC",    "PrintSaturation", "PrintBlend",
    "PrintDminRGB",     "PrintDminRed",    "PrintDminGreen",
    "PrintDminBlue",    "PrintLightsRGB",  "PrintLightsRed",
    "PrintLightsGreen", "PrintLightsBlue", "DisplayGamutOutputIntent"};

inline constexpr std::array<const char*, 12> kNegativeControls = {
    "NegCast",       "NegTintGtoM",  "NegTintRtoC", "NegBlend",    "VellDminRGB",   "VellDminRed",
    "VellDminGreen", "VellDminBlue", "VellDmaxRGB", "VellDmaxRed", "VellDmaxGreen", "VellDmaxBlue"};

}  // namespace pv
