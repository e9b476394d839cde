#include "plugin/look_file/look_parse.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "plugin/look_file/line_helpers.h"

namespace pv {
namespace {

// The "C" locale as an object of its own: the host's locale may read a
// decimal comma, which would take every real for its integer part.
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// strtol's reading (optional sign, decimal digits, the rest ignored), low
// 32 bits kept. False when no digit was read.
bool readInteger(const char* text, double& out) {
  const locale_t locale = cLocale();
  if (locale == static_cast<locale_t>(nullptr)) return false;
  char* end = nullptr;
  const long v = strtol_l(text, &end, 10, locale);
  if (end == text) return false;
  const auto low = static_cast<std::uint32_t>(static_cast<unsigned long>(v));
  out = static_cast<std::int32_t>(low);
  return true;
}

// strtod's reading (the rest ignored). False when no number was read or it
// is not a number.
bool readReal(const char* text, double& out) {
  const locale_t locale = cLocale();
  if (locale == static_cast<locale_t>(nullptr)) return false;
  char* end = nullptr;
  const double v = strtod_l(text, &end, locale);
  if (end == text || std::isnan(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool readLookValue(const LookLine& line, std::string_view text, LookValue& out) {
  // The line, a line feed when it has none (so that dropping the line's last
  // byte never takes a digit), and the terminator.
  char buffer[kLookLineMaxBytes + 2];
  if (text.size() > kLookLineMaxBytes || std::memchr(text.data(), '\0', text.size())) {
    return false;
  }
  std::memcpy(buffer, text.data(), text.size());
  std::size_t length = text.size();
  if (length == 0 || buffer[length - 1] != '\n') buffer[length++] = '\n';
  buffer[length] = '\0';

  char* value = takeValueAfterKey(line.label, buffer);
  if (value == nullptr) return false;
  // The value starts at the label's place: whatever stood in front of the
  // label (a byte-order mark, stray text) is not glued to it.
  trimLeadingSpace(value);
  toLowerInPlace(value);

  double read = 0.0;
  const bool number =
      line.kind == LineKind::Integer ? readInteger(value, read) : readReal(value, read);
  out.read = number ? read : 0.0;
  out.inRange = number && read >= line.lo && read <= line.hi;
  out.value = out.inRange || !line.hasReplacement ? out.read : line.replacement;
  return true;
}

LookFileParse parseLookFile(std::string_view bytes) {
  LookFileParse result;
  std::size_t start = 0;
  for (int position = 1; position <= kLookLineCount; ++position) {
    if (start >= bytes.size()) {
      result.badLine = position;
      return result;
    }
    // Look no further than one byte past the longest line the format allows.
    const std::string_view window = bytes.substr(start, kLookLineMaxBytes + 1);
    const std::size_t feed = window.find('\n');
    const std::size_t length = feed == std::string_view::npos ? window.size() : feed + 1;
    if (length > kLookLineMaxBytes ||
        !readLookValue(lookLine(position), window.substr(0, length), result.values[position - 1])) {
      result.badLine = position;
      return result;
    }
    start += length;
  }
  return result;
}

}  // namespace pv
