// The presets and the reset as data: rows of parameter writes in the order
// they are made. The sections that apply them are camera_stock.cpp,
// print_stock.cpp and reset.cpp.
#pragma once

#include <cstddef>
#include <iterator>

namespace pv {

template <class T>
struct Span {
  const T* first;
  std::size_t count;
  const T* begin() const { return first; }
  const T* end() const { return first + count; }
  std::size_t size() const { return count; }
  const T& operator[](std::size_t i) const { return first[i]; }
};

// ------------------------------------------------------------ camera stock

inline constexpr int kCameraStockOptions = 25;  // 0 none, 1 custom, 2..24 stocks
inline constexpr int kEk5203 = 14;              // the stock with its own corrector values
inline constexpr int kCurveColumns = 15;

// Where a camera preset row takes its value from.
enum class CameraSource : unsigned char {
  Fixed,          // `value`
  SwitchOn,       // `value`, written only while the switch is 0
  Curve,          // column `column` of the option's curve-and-density row
  StockSpecific,  // the option's own value (stockSpecificValues)
  BandHue,        // `value`, unless the option moves band `column`'s centres
  PrintDensity,   // `value`, written only while no print stock is chosen
};

struct CameraWrite {
  const char* name;
  CameraSource source;
  double value;
  int column;
};

struct StockSpecificValue {
  const char* name;
  double neutral;  // what every stock but EK-5203 writes
  double ek5203;
};

struct BandHueMove {
  int option;
  int band;  // 2..12, the band's word number
  double hue;
};

Span<CameraWrite> cameraStockWrites();   // options 2 to 24
Span<CameraWrite> cameraCustomWrites();  // option 1
Span<CameraWrite> cameraNoneWrites();    // option 0
Span<StockSpecificValue> stockSpecificValues();
Span<BandHueMove> bandHueMoves();
// Dmin, Dmax, shadow pivot, shadow RGB, midtone RGB, highlight pivot,
// highlight RGB, filmic pivot, filmic slope; nullptr outside 0..24.
const double* cameraCurveRow(int option);

// ------------------------------------------------------------- print stock

// The steps of a print-stock preset, in writing order.
enum class PrintSection : unsigned char {
  Balance,       // white balance and saturation
  UnitSwitches,  // corrector units on, zone modes off
  Corrector,     // the four corrector units
  BandSwitches,  // refine bands on, zone modes off
  Bands,         // refine bands Two to Seven
  Gamma,
  Curve,   // tone curve without the filmic pair
  Filmic,  // PrintFilmicPivotR, PrintFilmicSlopeR
  Densities,
  Finish,  // blend and bleach bypass
};

struct PrintWrite {
  const char* name;
  PrintSection section;
  double value[4];  // EK-2383, EK-2393, Fuji-DI, Fuji-XD
};

Span<PrintWrite> printStockWrites();

// The column of printStockWrites' values for a PrintProfile option: D65
// options 2..5 and D55 options 6..9 share a stock's values; -1 otherwise.
inline int printStockColumn(int option) {
  if (option >= 2 && option <= 5) return option - 2;
  if (option >= 6 && option <= 9) return option - 6;
  return -1;
}

// ------------------------------------------------------------------- reset

struct ResetWrite {
  const char* name;
  double value;
};

Span<ResetWrite> resetStageWrites();  // up to and with the camera stock and bleach
Span<ResetWrite> resetPrintWrites();  // the print stage

}  // namespace pv
