// What the plug-in shows and forces for the choices an instance starts with,
// shared by the decision tests and the tests through the host.
#pragma once

#include <string>
#include <vector>

namespace pvtest {

// The InputGamut indices of the twelve display-referred encodings: the print
// and display stage never runs for them.
inline const std::vector<int> kDisplayReferredGamuts = {1,  8,  27, 29, 31, 32,
                                                        33, 34, 42, 43, 44, 46};

inline bool isDisplayReferredGamut(int gamut) {
  for (int g : kDisplayReferredGamuts) {
    if (g == gamut) return true;
  }
  return false;
}

// Controls a new instance shows, by group.
inline const std::vector<std::string> kNegativeControls = {"NegCast", "NegTintGtoM", "NegTintRtoC",
                                                           "NegBlend"};
inline const std::vector<std::string> kPrintLook = {"PrintCast", "PrintTintGtoM", "PrintTintRtoC",
                                                    "PrintSaturation", "PrintBlend"};
inline const std::vector<std::string> kPrintDensity = {
    "PrintDminRGB",     "PrintDminRed",    "PrintDminGreen",
    "PrintDminBlue",    "PrintLightsRGB",  "PrintLightsRed",
    "PrintLightsGreen", "PrintLightsBlue", "DisplayGamutOutputIntent"};

}  // namespace pvtest
