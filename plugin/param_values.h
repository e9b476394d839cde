// Read access to an instance's parameter values, by script name, as the
// render-settings conversion needs it. The instance answers at the render's
// time; tests answer from a table.
#pragma once

#include <string>

namespace pv {

class ParamValues {
 public:
  virtual double getDouble(const std::string& name) = 0;
  virtual int getInt(const std::string& name) = 0;
  virtual bool getBool(const std::string& name) = 0;
  virtual int getChoice(const std::string& name) = 0;
  // The conversion's one write: may fail silently (a host that refuses it
  // does not fail the render).
  virtual void setInt(const std::string& name, int value) = 0;

 protected:
  ~ParamValues() = default;
};

}  // namespace pv
