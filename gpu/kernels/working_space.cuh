// The film working space: linear ARRI Wide Gamut 4 (D65) values from 0 up to
// kFilmWorkingMax, shared by the exposure and colour-space kernels.
#pragma once

namespace pv {

// The linear value of ARRI LogC4 code 1: the top of the film working space
// and the ceiling of a gained channel in every encoding.
constexpr float kFilmWorkingMax = 469.799988f;

}  // namespace pv
