// Reading a whole look file's bytes into its 372 values, before anything is
// written: a file that is malformed anywhere is refused as a whole.
#pragma once

#include <array>
#include <string_view>

#include "plugin/look_file/look_lines.h"

namespace pv {

struct LookValue {
  double read = 0.0;     // the number the line holds; 0 when it holds none
  bool inRange = false;  // a number (not NaN) inside the line's accepted range
  double value = 0.0;    // `read`, or the line's replacement when out of range
};

struct LookFileParse {
  // The first position whose line is malformed (missing or misplaced label,
  // end of file, a line longer than the format allows, a zero byte); 0 when
  // all 372 lines were read.
  int badLine = 0;
  std::array<LookValue, kLookLineCount> values{};

  bool complete() const { return badLine == 0; }
  const LookValue& at(int position) const { return values[position - 1]; }
};

// Splits the bytes into lines (each up to and including its line feed; the
// last may lack one) and reads lines 1 to 372; whatever follows is ignored.
// Text in front of a label is not part of its value. Numbers are read in the
// C locale, whatever the process's locale.
LookFileParse parseLookFile(std::string_view bytes);

// One line's value as the format reads it: the text after `line.label` in
// `text` (which holds at most one line), trimmed and lower-cased, as a
// decimal integer or a real. Returns false when the label is not there.
bool readLookValue(const LookLine& line, std::string_view text, LookValue& out);

}  // namespace pv
