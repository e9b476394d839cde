// libFuzzer target over the look-file parser: any bytes at all, as a file a
// user may have been sent. Besides the sanitizers' checks it aborts when a
// parse breaks the promises the loader relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plugin/look_file/look_lines.h"
#include "plugin/look_file/look_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pv::LookFileParse parse = pv::parseLookFile(bytes);
  if (parse.badLine < 0 || parse.badLine > pv::kLookLineCount) std::abort();
  if (!parse.complete()) return 0;
  for (int k = 1; k <= pv::kLookLineCount; ++k) {
    const pv::LookLine& line = pv::lookLine(k);
    const pv::LookValue& v = parse.at(k);
    if (std::isnan(v.read) || std::isnan(v.value)) std::abort();
    if (v.inRange && (v.value != v.read || v.value < line.lo || v.value > line.hi)) std::abort();
    if (!v.inRange && line.hasReplacement && v.value != line.replacement) std::abort();
    if (line.kind == pv::LineKind::Integer && v.read != std::trunc(v.read)) std::abort();
  }
  return 0;
}
