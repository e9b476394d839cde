#include "plugin/render_settings_fill.h"

namespace pv {

RenderSettings makeRenderSettings(ParamValues& params, const RenderFrame& frame) {
  RenderSettings s{};  // every field zero: no stage reads a value left from elsewhere
  s.width = frame.width;
  s.height = frame.height;
  s.stride = 4;
  s.gpuReady = frame.gpuReady;
  s.hostReady = frame.hostReady;
  fillInputSide(params, s);
  fillCameraNegative(params, s);
  fillPrintSide(params, s);
  fillKneePivots(s);
  return s;
}

}  // namespace pv
