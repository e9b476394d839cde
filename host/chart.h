// The built-in test chart of `ofx-host --chart WxH`.
#pragma once

#include "host/image_io.h"

namespace ofxhost {

// Five bands, top to bottom: a grey ramp 0..1; colour patches (red, green,
// blue, cyan, magenta, yellow, 18% grey, white); six skin tones from dark to
// light; a dark field with a highlight disc at 16.0 (well above 1, for
// halation); and a mid-grey alpha ramp 0..1. Alpha is 1 outside the last band.
RgbaImage makeChart(int width, int height);

// The highlight's value, for tests.
constexpr float kChartHighlight = 16.0f;

}  // namespace ofxhost
