// The effect's description text, also shown as the About message.
#pragma once

#include <string>

namespace pv {

// `minimumDriver` is the lowest NVIDIA driver version the bundle's CUDA
// toolkit runs on, e.g. "460.27.04".
std::string pluginDescription(const std::string& minimumDriver);

// The text for the driver this build needs.
std::string pluginDescription();

}  // namespace pv
