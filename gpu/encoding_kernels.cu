#include "gpu/encoding_kernels.h"

#include "gpu/kernels/lab.h"
#include "gpu/kernels/luminance.h"
#include "gpu/launch.h"
#include "gpu/scratch.h"

namespace pv {

namespace {

template <class Fn>
struct Kernel {
  const char* name;
  Fn fn;
};
#define PV_KERNEL(k) \
  { #k, k }

using ToLab = void (*)(float*, float*, int, int, int);
using FromLab = void (*)(float*, int, int, int);
using Compress = void (*)(float*, float*, int, int);
using Expand = void (*)(const float*, float*, int, int);

struct SceneLinearKernels {
  int colourSpace;
  Kernel<ToLab> toLab, toLabCompress;
  Kernel<FromLab> fromLab, fromLabExpand;
  Kernel<Compress> compress;
  Kernel<Expand> expand;
};

// clang-format off
const SceneLinearKernels kSceneLinear[] = {
    {0, PV_KERNEL(rec709_LAB), PV_KERNEL(Lin_rec709_compress_LAB),
        PV_KERNEL(LAB_Lin_rec709), PV_KERNEL(LAB_Lin_rec709_expand),
        PV_KERNEL(RGBA_rec709_compress), PV_KERNEL(RGBA_rec709_expand_sRGB)},
    {4, PV_KERNEL(ACES_AP0_LAB), PV_KERNEL(Lin_ACES_AP0_compress_LAB),
        PV_KERNEL(LAB_ACES_AP0), PV_KERNEL(expand_LAB_ACES_AP0),
        PV_KERNEL(RGBA_ACES_AP0_compress), PV_KERNEL(RGBA_ACES_AP0_expand_sRGB)},
    {5, PV_KERNEL(ACES_AP1_LAB), PV_KERNEL(Lin_ACES_AP1_compress_LAB),
        PV_KERNEL(LAB_ACES_AP1), PV_KERNEL(expand_LAB_ACES_AP1),
        PV_KERNEL(RGBA_ACES_AP1_compress), PV_KERNEL(RGBA_ACES_AP1_expand_sRGB)},
    {30, PV_KERNEL(rec2020_LAB), PV_KERNEL(Lin_rec2020_compress_LAB),
         PV_KERNEL(LAB_Lin_rec2020), PV_KERNEL(LAB_Lin_rec2020_expand),
         PV_KERNEL(RGBA_rec2020_compress), PV_KERNEL(RGBA_rec2020_expand_sRGB)},
};
// clang-format on
#undef PV_KERNEL

const SceneLinearKernels* sceneLinearKernels(int colourSpace) {
  for (const SceneLinearKernels& k : kSceneLinear) {
    if (k.colourSpace == colourSpace) return &k;
  }
  return nullptr;
}

// Asking for a compress or expand of an encoding that has none is a bug in
// the driver, not something a frame can cause.
const SceneLinearKernels& requireSceneLinear(int colourSpace) {
  const SceneLinearKernels* k = sceneLinearKernels(colourSpace);
  if (k == nullptr) throw GpuFailure("no luminance compress or expand for this encoding");
  return *k;
}

template <class Fn, class... A>
void launchPixels(const Kernel<Fn>& k, const RenderSettings& s, A... arguments) {
  PV_LAUNCH_AS(k.name, k.fn, pixelGrid(s.width, s.height), pixelBlock(), arguments...);
  checkLaunch(k.name);
}

}  // namespace

bool hasSceneLinearKernels(int colourSpace) {
  return sceneLinearKernels(colourSpace) != nullptr;
}

void launchToLab(float* src, float* dst, const RenderSettings& s, bool compress) {
  if (const SceneLinearKernels* k = sceneLinearKernels(s.colourSpace)) {
    launchPixels(compress ? k->toLabCompress : k->toLab, s, src, dst, s.width, s.height, s.stride);
    return;
  }
  if (compress) requireSceneLinear(s.colourSpace);
  PV_LAUNCH_CHECKED(ColorSpace_LAB, pixelGrid(s.width, s.height), pixelBlock(), src, dst, s.width,
                    s.height, s.stride, s.colourSpace);
}

void launchFromLab(float* io, const RenderSettings& s, bool expand) {
  if (const SceneLinearKernels* k = sceneLinearKernels(s.colourSpace)) {
    launchPixels(expand ? k->fromLabExpand : k->fromLab, s, io, s.width, s.height, s.stride);
    return;
  }
  if (expand) requireSceneLinear(s.colourSpace);
  PV_LAUNCH_CHECKED(LAB_Colorspace, pixelGrid(s.width, s.height), pixelBlock(), io, s.width,
                    s.height, s.stride, s.colourSpace);
}

void launchCompress(float* src, float* dst, const RenderSettings& s) {
  launchPixels(requireSceneLinear(s.colourSpace).compress, s, src, dst, s.width, s.height);
}

void launchExpand(const float* src, float* dst, const RenderSettings& s) {
  launchPixels(requireSceneLinear(s.colourSpace).expand, s, src, dst, s.width, s.height);
}

}  // namespace pv
