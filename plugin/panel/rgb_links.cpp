/*
 * Keeps four RGB families in step. linkRgbMaster finds the family of the edited name; an edit of
 * the master moves the three channels by the master's distance from their mean, and an edit of a
 * channel writes the channels' mean back to the master. Names outside every family do nothing.
 */
#include <array>
#include <string_view>

#include "plugin/panel/sections.h"

namespace pv {

namespace {

struct RgbFamily {
  const char* master;
  std::array<const char*, 3> channels;  // red, green, blue
  double lo, hi;                        // the parameters' declared range
};

const RgbFamily kFamilies[] = {
    {"VellDminRGB", {"VellDminRed", "VellDminGreen", "VellDminBlue"}, -1.0, 1.0},
    {"VellDmaxRGB", {"VellDmaxRed", "VellDmaxGreen", "VellDmaxBlue"}, 0.0, 1.0},
    {"PrintDminRGB", {"PrintDminRed", "PrintDminGreen", "PrintDminBlue"}, -1.0, 1.0},
    {"PrintLightsRGB", {"PrintLightsRed", "PrintLightsGreen", "PrintLightsBlue"}, 0.0, 1.0},
};

// The signed excess past a bound: with hi 1.0, t 1.2 gives 0.2; inside the range it is 0.
double overflow(double t, double lo, double hi) {
  if (t > hi) return t - hi;
  if (t < lo) return t - lo;
  return 0.0;
}

double clampTo(double v, double lo, double hi) {
  if (v > hi) return hi;
  if (v < lo) return lo;
  return v;
}

// Moves the three channels by the master's distance from their mean; what
// one channel cannot take beyond a bound is handed on, half to each other.
void shiftChannels(PanelHost& panel, const RgbFamily& f) {
  const double master = panel.read(f.master);
  double c[3];
  for (int k = 0; k < 3; ++k) c[k] = panel.read(f.channels[k]);
  const double d = master - ((c[0] + c[1]) + c[2]) / 3.0;
  double o[3];
  for (int k = 0; k < 3; ++k) o[k] = overflow(c[k] + d, f.lo, f.hi);
  // Example, range 0..1, channels 0.9, 0.5, 0.5, master 0.8: d is 1/6 and red overflows by 1/15,
  // so red moves 0.1 and green and blue 0.2 each, writing 1.0, 0.7, 0.7 with mean 0.8.
  const double moved[3] = {((d - o[0]) + 0.5 * o[1]) + 0.5 * o[2],
                           ((d - o[1]) + 0.5 * o[0]) + 0.5 * o[2],
                           ((d - o[2]) + 0.5 * o[0]) + 0.5 * o[1]};
  for (int k = 0; k < 3; ++k) {
    // The handed-on halves are not bounds-checked again, so the clamp keeps each write in range.
    panel.write(f.channels[k], clampTo(c[k] + moved[k], f.lo, f.hi));
  }
}

void masterToMean(PanelHost& panel, const RgbFamily& f) {
  const double r = panel.read(f.channels[0]);
  const double g = panel.read(f.channels[1]);
  const double b = panel.read(f.channels[2]);
  panel.write(f.master, ((r + g) + b) / 3.0);
}

}  // namespace

void linkRgbMaster(PanelHost& panel, std::string_view name) {
  for (const RgbFamily& f : kFamilies) {
    if (name == f.master) {
      shiftChannels(panel, f);
      return;
    }
    for (const char* channel : f.channels) {
      if (name == channel) {
        masterToMean(panel, f);
        return;
      }
    }
  }
}

}  // namespace pv
