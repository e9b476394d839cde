#include <cuda_runtime.h>

#include "plugin/panel/gpu_report.h"
#include "plugin/panel/sections.h"
#include "pv_build_info.h"

namespace pv {

void showGpuReport(PanelHost& panel) {
  // The report's own failures are lines of its text: it never throws for
  // what the GPUs answer.
  const std::string report =
      buildGpuReport(runtimeGpuInfo(), PV_MIN_COMPUTE_MAJOR, PV_MIN_COMPUTE_MINOR);
  // Clear whatever a failed query left, so that no later CUDA call reports it.
  cudaGetLastError();
  panel.showMessage(report);
}

}  // namespace pv
