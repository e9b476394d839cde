// The look file's 372 lines as data: for each position its label, the kind
// and accepted range of its value, the value used instead of an
// out-of-range one, what the value feeds, and its range message.
#pragma once

#include <cstddef>
#include <string>

namespace pv {

inline constexpr int kLookLineCount = 372;
// A line, its line end included, fits in this many bytes.
inline constexpr std::size_t kLookLineMaxBytes = 44;
inline constexpr std::size_t kLookLabelLength = 36;

enum class LineKind : unsigned char { Integer, Real };

// What a line's value feeds once it is read and range-tested.
enum class LineUse : unsigned char {
  Value,              // written to `target`
  Unused,             // range-tested only
  Kept,               // range-tested, then read by a later line's rule
  HalationBreadth,    // halation rule, with the bypass of line 3
  HdrSwitch,          // `HDRcomp`, only for a scene-linear encoding
  LinearSwitch,       // `ProcessLinear`, only for another encoding
  TextureQuestion,    // asks about the texture feature when not 0
  ValueThenEnsemble,  // written to `target`, then `also` := 0.0
  NegativeBypass,     // hides the negative controls when not 0
  CameraStock,        // camera stock rule
  LabBleach,          // `VellBleachBypass`, off without a camera stock
  ValueThenMaster,    // written to `target`, then the RGB master `also`
  GrainQuestion,      // asks about the grain feature (lines 333 to 351)
  PrintBypass,        // `PrintDisplayBypass` and the look's print bypass
  PrintStock,         // `PrintProfile` and the loader's print preset
  PrintBleach,        // `PrintBleachBypass`, never with the camera bleach
};

// "Vell : Set '" or "Vell: Set '" in front of the label.
enum class MessagePrefix : unsigned char { Spaced, Tight };

struct LookLine {
  const char* label;  // 36 bytes, the last one "|"
  LineKind kind;
  double lo, hi;  // accepted range, both ends included
  bool hasReplacement;
  double replacement;
  LineUse use;
  const char* target;  // the parameter the value feeds, or nullptr
  const char* also;    // the second parameter of the line's rule, or nullptr
  MessagePrefix prefix;
  const char* tail;  // the range message after the label's closing "'"
};

// Line k of the file (1..372) is lookLine(k).
const LookLine& lookLine(int position);

// The message shown when the line's value is out of range.
std::string rangeMessage(const LookLine& line);

// The message shown when the file cannot be read at this line.
std::string unreadableMessage(const LookLine& line);

}  // namespace pv
