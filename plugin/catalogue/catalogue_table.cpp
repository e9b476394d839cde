#include "plugin/catalogue/catalogue_table.h"

#include <string_view>
#include <unordered_map>

namespace pv {
namespace {

#include "plugin/catalogue/catalogue_rows.inc"

// An object of the module, not a leaked allocation: the bundle is unloaded
// and reloaded by hosts, and each load builds its own index.
const std::unordered_map<std::string_view, const ParamRow*>& rowIndex() {
  static const std::unordered_map<std::string_view, const ParamRow*> index = [] {
    std::unordered_map<std::string_view, const ParamRow*> m;
    for (const ParamRow& r : kRows) m.emplace(r.name, &r);
    return m;
  }();
  return index;
}

}  // namespace

RowSpan catalogueRows() {
  return RowSpan{kRows, sizeof kRows / sizeof kRows[0]};
}

const ParamRow* findCatalogueRow(std::string_view name) {
  const auto& index = rowIndex();
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

const char* kindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::Double:
      return "double";
    case ParamKind::Integer:
      return "integer";
    case ParamKind::Boolean:
      return "boolean";
    case ParamKind::Choice:
      return "choice";
    case ParamKind::PushButton:
      return "push button";
    case ParamKind::String:
      return "string";
  }
  return "unknown";
}

}  // namespace pv
