// What a panel action sees of its instance: parameter values at the time of
// the change, untimed writes, control visibility and messages to the user.
// The instance answers through the host; tests answer from a table.
#pragma once

#include <string>
#include <string_view>

namespace pv {

class PanelHost {
 public:
  // The value at the change's time, whatever the parameter's kind:
  // integers, booleans (0 or 1) and choice indices come as whole numbers.
  virtual double read(std::string_view name) = 0;
  // The current text of a string parameter.
  virtual std::string readText(std::string_view name) = 0;
  // Sets the value without a time, through the setter of the parameter's
  // kind (a boolean is on for any value but 0).
  virtual void write(std::string_view name, double value) = 0;
  // Hidden means disabled and secret together; showing clears both.
  virtual void setHidden(std::string_view name, bool hidden) = 0;
  // A plain message.
  virtual void showMessage(const std::string& text) = 0;
  // A Yes/No question; true only for a Yes.
  virtual bool askYesNo(const std::string& text) = 0;

 protected:
  ~PanelHost() = default;
};

}  // namespace pv
