// The panel actions' view of a live instance: its parameter handles read at
// the change's time, written untimed, and its host's message suite.
#pragma once

#include "plugin/catalogue/catalogue.h"
#include "plugin/panel/panel_host.h"

namespace OFX {
class ImageEffect;
}

namespace pv {

class InstancePanel final : public PanelHost {
 public:
  InstancePanel(const ParamHandles& handles, OFX::ImageEffect& effect, double time)
      : handles_(handles), effect_(effect), time_(time) {}

  double read(std::string_view name) override;
  std::string readText(std::string_view name) override;
  void write(std::string_view name, double value) override;
  void setHidden(std::string_view name, bool hidden) override;
  void showMessage(const std::string& text) override;
  bool askYesNo(const std::string& text) override;

 private:
  const ParamHandles& handles_;
  OFX::ImageEffect& effect_;
  double time_;
};

}  // namespace pv
