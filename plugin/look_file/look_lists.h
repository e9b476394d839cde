// The fixed runs of writes the look-file loader makes besides the lines'
// own values, as data, in writing order.
#pragma once

#include <cstddef>

namespace pv {

struct LookWrite {
  const char* name;
  double value;
};

struct LookWrites {
  const LookWrite* first;
  std::size_t count;
  const LookWrite* begin() const { return first; }
  const LookWrite* end() const { return first + count; }
  std::size_t size() const { return count; }
};

// The negative's curves, densities and blend back to neutral, for a look
// without a camera stock of its own (29 writes).
LookWrites negativeResetWrites();

// A neutral custom print profile, for a look whose print stock is "Custom"
// (190 writes).
LookWrites customPrintWrites();

}  // namespace pv
