// Parameter values for conversion tests: set values by name, log every read.
#pragma once

#include <map>
#include <string>
#include <vector>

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
    values[name] = value;
    return *this;
  }

  double getDouble(const std::string& name) override { return read(name, doubleFallback); }
  int getInt(const std::string& name) override { return static_cast<int>(read(name, intFallback)); }
  bool getBool(const std::string& name) override { return read(name, 0.0) != 0.0; }
  int getChoice(const std::string& name) override { return static_cast<int>(read(name, 0.0)); }
  void setInt(const std::string& name, int value) override { writes.emplace_back(name, value); }

  bool wasRead(const std::string& name) const {
    for (const auto& r : reads) {
      if (r == name) return true;
    }
    return false;
  }

 private:
  double read(const std::string& name, double fallback) {
    reads.push_back(name);
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }
};

}  // namespace pvtest
