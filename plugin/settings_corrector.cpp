// Colour-corrector units and refine bands, for the negative and the print.
#include <algorithm>
#include <cmath>
#include <string>

#include "plugin/render_settings_fill.h"
#include "plugin/settings_shared.h"

namespace pv {

namespace {

enum class Adjust { kSaturation, kHue, kChroma, kVibrance };

struct UnitNames {
  Adjust adjust;
  const char* value;  // prefix of the sector, strength and custom values
  const char* zone;   // prefix of the zone switch and levels
};

constexpr UnitNames kUnits[4] = {
    {Adjust::kSaturation, "Saturation", "SatZone"},
    {Adjust::kHue, "Hue", "HueZone"},
    {Adjust::kChroma, "Chroma", "ChrZone"},
    {Adjust::kVibrance, "Vibrance", "VibZone"},
};

constexpr const char* kSectors[6] = {"Red", "Magenta", "Blue", "Cyan", "Green", "Yellow"};
constexpr const char* kBandWords[kCameraRefineBands] = {
    "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Eleven", "Twelve"};

std::string sidePrefix(CorrectorSide side) {
  return side == CorrectorSide::kPrint ? "Print" : "";
}

double limitedWidth(double degrees) {
  return std::max(degrees / 180.0, 0.001);
}

// Luminance zones of a unit or band. `zone` names the switch; its levels
// are `zone` + "Low", "LowRange", "High", "HighRange".
template <typename Target>
void fillZones(ParamValues& params, CorrectorSide side, const std::string& zone, bool active,
               Target& out) {
  if (side == CorrectorSide::kCamera) {
    if (!active) return;  // zone fields stay unwritten
    if (params.getInt(zone) == 0) {
      out.zoneMode = 0;
      return;
    }
  } else if (params.getInt(zone) == 0 || !active) {
    out.zoneMode = 0;
    return;
  }
  const double low = params.getDouble(zone + "Low");
  const double high = params.getDouble(zone + "High");
  out.zoneMode = 0;
  out.zoneBoth = false;
  if (low != 0.5) {
    out.zoneLow = toFloat(2.0 * low);
    out.zoneLowRange = toFloat(1.0 / std::exp2(8.0 * params.getDouble(zone + "LowRange") - 4.0));
    out.zoneMode = 1;
  }
  if (high != 0.5) {
    out.zoneHigh = toFloat(2.0 * high);
    out.zoneHighRange = toFloat(1.0 / std::exp2(8.0 * params.getDouble(zone + "HighRange") - 4.0));
    if (out.zoneMode == 1) {
      out.zoneBoth = true;
    } else {
      out.zoneMode = 2;
    }
  }
}

void fillUnit(ParamValues& params, CorrectorSide side, const UnitNames& names,
              CorrectorUnit& unit) {
  const std::string x = sidePrefix(side) + names.value;
  const bool print = side == CorrectorSide::kPrint;

  double sector[6];
  unit.sectorsOn = false;
  for (int i = 0; i < 6; ++i) {
    sector[i] = params.getDouble(x + kSectors[i]);
    if (2.0 * sector[i] != 1.0) unit.sectorsOn = true;
  }
  if (unit.sectorsOn) {
    float* const fields[6] = {&unit.red,  &unit.magenta, &unit.blue,
                              &unit.cyan, &unit.green,   &unit.yellow};
    const double offset = names.adjust == Adjust::kSaturation ? 0.0 : 1.0;
    for (int i = 0; i < 6; ++i) *fields[i] = toFloat(2.0 * sector[i] - offset);
    const double s = params.getDouble(x + "Strength");
    switch (names.adjust) {
      case Adjust::kSaturation:
        unit.strength = toFloat(2.0 * s);
        break;
      case Adjust::kHue:
        unit.strength = toFloat(std::max(s, 0.001));
        break;
      case Adjust::kChroma:
        unit.strength = toFloat(s);
        break;
      case Adjust::kVibrance:
        unit.strength = toFloat(2.0 * s - 1.0);
        break;
    }
  }

  const double s = params.getDouble(x + "CustomStrength");
  switch (names.adjust) {
    case Adjust::kSaturation:
      unit.customOn = 2.0 * s != 1.0;
      break;
    case Adjust::kHue:
      unit.customOn = print ? 3.0 * s != 1.5 : 2.0 * s != 1.0;
      break;
    case Adjust::kChroma:
    case Adjust::kVibrance:
      unit.customOn = s != 0.5;
      break;
  }
  if (unit.customOn) {
    unit.customHue = toFloat(params.getDouble(x + "CustomHue") / 60.0);
    const double w = params.getDouble(x + "CustomWidth");
    switch (names.adjust) {
      case Adjust::kSaturation:
        unit.customWidth = toFloat(limitedWidth(w));
        unit.customStrength = toFloat(2.0 * s);
        break;
      case Adjust::kHue:
        unit.customWidth = toFloat(w / 180.0);
        unit.customStrength = toFloat((w / 180.0) * (print ? 3.0 * s - 1.5 : 2.0 * s - 1.0));
        break;
      case Adjust::kChroma:
        unit.customWidth = toFloat(limitedWidth(w));
        unit.customStrength = toFloat(std::exp2(4.0 * (4.0 * s - 2.0)));
        break;
      case Adjust::kVibrance:
        unit.customWidth = toFloat(limitedWidth(w));
        unit.customStrength = toFloat(2.0 * s - 1.0);
        break;
    }
  }

  fillZones(params, side, sidePrefix(side) + names.zone, unit.sectorsOn || unit.customOn, unit);
}

// One sub-adjustment of a band: strength first, centre and width only when on.
struct SubAdjust {
  float* hue;
  float* width;
  float* strength;
  bool* on;
};

void fillBand(ParamValues& params, CorrectorSide side, const std::string& band, RefineBand& out) {
  const bool print = side == CorrectorSide::kPrint;
  out.on = false;
  const auto sub = [&](const char* name, Adjust adjust, const SubAdjust& field) {
    const double s = params.getDouble(band + name + "Strength");
    double strength = 0.0;
    bool on = false;
    switch (adjust) {
      case Adjust::kSaturation:
        on = 2.0 * s != 1.0;
        strength = 2.0 * s;
        break;
      case Adjust::kHue:
        on = print ? 5.0 * s != 2.5 : 4.0 * s != 2.0;
        strength = print ? 5.0 * s - 2.5 : 4.0 * s - 2.0;
        break;
      case Adjust::kChroma:
        on = s != 0.5;
        strength = std::exp2(4.0 * (4.0 * s - 2.0));
        break;
      case Adjust::kVibrance:
        on = 2.0 * s != 1.0;
        strength = 2.0 * s - 1.0;
        break;
    }
    *field.on = on;
    if (!on) return;
    *field.strength = toFloat(strength);
    *field.hue = toFloat(params.getDouble(band + name + "Hue") / 60.0);
    const double w = params.getDouble(band + name + "Width");
    *field.width = toFloat(adjust == Adjust::kHue ? w / 180.0 : limitedWidth(w));
    out.on = true;
  };
  sub("Sat", Adjust::kSaturation, {&out.satHue, &out.satWidth, &out.satStrength, &out.satOn});
  sub("Hue", Adjust::kHue, {&out.hueHue, &out.hueWidth, &out.hueStrength, &out.hueOn});
  sub("Chr", Adjust::kChroma, {&out.chrHue, &out.chrWidth, &out.chrStrength, &out.chrOn});
  sub("Vib", Adjust::kVibrance, {&out.vibHue, &out.vibWidth, &out.vibStrength, &out.vibOn});
  fillZones(params, side, band + "Zone", out.on, out);
}

}  // namespace

void fillCorrector(ParamValues& params, CorrectorSide side, CorrectorUnit* const units[4]) {
  bool gate = false;
  if (side == CorrectorSide::kCamera) {
    gate = params.getInt("ColorCorrection") != 0;
  } else {
    // The four print switches act together as one gate.
    for (const char* name : {"PrintSat", "PrintHue", "PrintChr", "PrintVib"}) {
      if (params.getInt(name) != 0) gate = true;
    }
  }
  if (!gate) {
    for (int i = 0; i < 4; ++i) units[i]->sectorsOn = units[i]->customOn = false;
    return;
  }
  for (int i = 0; i < 4; ++i) fillUnit(params, side, kUnits[i], *units[i]);
}

bool fillRefineBands(ParamValues& params, CorrectorSide side, RefineBand* bands, int count) {
  count = std::clamp(count, 0, kCameraRefineBands);
  bool gate = false;
  if (side == CorrectorSide::kCamera) {
    gate = params.getInt("ColorRefine") != 0;
  } else {
    // The band switches act together as one gate, not band by band.
    for (int i = 0; i < count; ++i) {
      if (params.getInt(std::string("PrintRefine") + kBandWords[i]) != 0) gate = true;
    }
  }
  if (!gate) return false;
  const std::string prefix = side == CorrectorSide::kPrint ? "PrintRefine" : "Refine";
  bool any = false;
  for (int i = 0; i < count; ++i) {
    fillBand(params, side, prefix + kBandWords[i], bands[i]);
    any = any || bands[i].on;
  }
  return any;
}

}  // namespace pv
