// Which page controls a new instance shows for the choices it was saved with.
#pragma once

#include <vector>

namespace pv {

// The print and display stage runs only when not bypassed and the input is
// not already display-referred.
bool printStageOn(bool printDisplayBypass, int inputGamut);

// Controls to show, in order. A new instance only ever shows; every other
// control keeps the hidden state it was defined with. `printProfile` is
// only looked at when the print stage is on.
std::vector<const char*> controlsToShow(int cameraStock, bool printStageOn, int printProfile);

}  // namespace pv
