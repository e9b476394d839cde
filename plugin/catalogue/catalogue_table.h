// The parameter catalogue as data: one row per host parameter, in the order
// the effect defines them. Describe-in-context and the instance's handle
// fetching both walk this one table, so what is fetched is exactly what is
// defined.
#pragma once

#include <cstddef>
#include <string_view>

namespace pv {

enum class ParamKind : unsigned char { Double, Integer, Boolean, Choice, PushButton, String };

enum class StringKind : unsigned char { None, FilePath, DirectoryPath };

// Whether the host is told anything about a path parameter's target existing.
enum class FilePathCheck : unsigned char { HostDefault, NotRequired };

struct ChoiceOption {
  const char* text;
  const char* hint;  // appended to the choice's hint by the host layer
};

// Values are those the parameter ends with; the flags say which of them the
// row sets itself rather than inheriting from the standard definers
// (double: default 2.0, range 0..10; integer: default 1920, range 10..12288).
// Every default lies inside its range: a new instance starts there and a
// host's reset returns a control there, hidden state included.
struct ParamRow {
  const char* name;  // script name
  ParamKind kind;
  const char* label;  // nullptr: no label is set
  const char* hint;   // nullptr: no hint is set
  bool setsDefault;
  double defaultValue;  // choice: option index; boolean: 0 or 1
  bool setsRange;       // range and display range are set together
  double min, max;
  double displayMin, displayMax;
  bool startsHidden;  // disabled and secret at creation
  int pagePlace;      // 1..39 on the page "Controls", 0 when not a child
  bool animates;      // explicitly set to animate
  const ChoiceOption* options;
  std::size_t optionCount;
  const char* stringDefault;
  StringKind stringKind;
  FilePathCheck filePathCheck;
};

struct RowSpan {
  const ParamRow* first;
  std::size_t count;
  const ParamRow* begin() const { return first; }
  const ParamRow* end() const { return first + count; }
  std::size_t size() const { return count; }
  const ParamRow& operator[](std::size_t i) const { return first[i]; }
};

// All 537 rows, in definition order.
RowSpan catalogueRows();

// The row of a script name, or nullptr.
const ParamRow* findCatalogueRow(std::string_view name);

// Name of the page every visible control sits on.
inline constexpr const char* kControlsPage = "Controls";

const char* kindName(ParamKind kind);

}  // namespace pv
