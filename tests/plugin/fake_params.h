// Parameter values for conversion tests: set values by name, log every read.
// Every name read, written or set must be a catalogue parameter of the kind
// the access implies, so a misspelt name or a wrong accessor fails the test
// that exercises it instead of a render in a host.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin/catalogue/catalogue_table.h"
#include "plugin/param_values.h"

namespace pvtest {

class FakeParams : public pv::ParamValues {
 public:
  // Values not set read as these: by default 0.5 (doubles: the neutral
  // corrector value), 0 (integers and choices) and false (booleans).
  double doubleFallback = 0.5;
  double intFallback = 0.0;
  std::map<std::string, double> values;
  std::vector<std::string> reads;
  std::vector<std::pair<std::string, int>> writes;

  FakeParams& set(const std::string& name, double value) {
    requireCatalogued(name);
    values[name] = value;
    return *this;
  }

  double getDouble(const std::string& name) override {
    return read(name, pv::ParamKind::Double, doubleFallback);
  }
  int getInt(const std::string& name) override {
    return static_cast<int>(read(name, pv::ParamKind::Integer, intFallback));
  }
  bool getBool(const std::string& name) override {
    return read(name, pv::ParamKind::Boolean, 0.0) != 0.0;
  }
  int getChoice(const std::string& name) override {
    return static_cast<int>(read(name, pv::ParamKind::Choice, 0.0));
  }
  void setInt(const std::string& name, int value) override {
    require(name, pv::ParamKind::Integer);
    writes.emplace_back(name, value);
  }

  bool wasRead(const std::string& name) const {
    for (const auto& r : reads) {
      if (r == name) return true;
    }
    return false;
  }

  static const pv::ParamRow& requireCatalogued(const std::string& name) {
    const pv::ParamRow* row = pv::findCatalogueRow(name);
    if (row == nullptr) throw std::logic_error("not a catalogue parameter: " + name);
    return *row;
  }

 private:
  static void require(const std::string& name, pv::ParamKind kind) {
    const pv::ParamRow& row = requireCatalogued(name);
    if (row.kind != kind) {
      throw std::logic_error(name + " is a " + pv::kindName(row.kind) + " parameter, read as a " +
                             pv::kindName(kind));
    }
  }

  double read(const std::string& name, pv::ParamKind kind, double fallback) {
    require(name, kind);
    reads.push_back(name);
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }
};

}  // namespace pvtest
