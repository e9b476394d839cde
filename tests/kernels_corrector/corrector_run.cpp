/*
 * Packs a grade into a corrector record and runs the probe kernel over the pixels laid out as one
 * RGBA row. The record is uploaded to the device before the launch. Alpha tags each pixel so the
 * readback can be checked. The RGB part is returned only if every pixel's tag comes back.
 */
#include "tests/kernels_corrector/corrector_run.h"

#include "gpu/kernels/corrector/corrector_probe.h"
#include "gpu/launch.h"
#include "tests/common/device_image.h"

namespace corrtest {

namespace {

std::vector<float> rgba(const std::vector<Rgb>& pixels) {
  std::vector<float> v;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Alpha is 0.25 plus the pixel's index (pixel 2 gets 2.25), so a pixel that was skipped or
    // moved fails the check in correct().
    v.insert(v.end(), {pixels[i].r, pixels[i].g, pixels[i].b, 0.25f + static_cast<float>(i)});
  }
  return v;
}

std::vector<Rgb> rgb(const std::vector<float>& v) {
  std::vector<Rgb> out;
  // Stops at the last complete group of four, so a trailing partial pixel is dropped.
  for (std::size_t i = 0; i + 3 < v.size(); i += 4) out.push_back({v[i], v[i + 1], v[i + 2]});
  return out;
}

}  // namespace

std::vector<Rgb> correct(const Grade& grade, const std::vector<Rgb>& pixels, Side side) {
  CorrectorRecords records{};
  records.saturation = grade.saturation;
  records.hue = grade.hue;
  records.chroma = grade.chroma;
  records.vibrance = grade.vibrance;
  records.refineOn = grade.refineOn;
  // All camera bands are copied whatever the side; bandCount limits the print side to the first
  // six.
  for (int k = 0; k < pv::kCameraRefineBands; ++k) records.bands[k] = grade.bands[k];
  CorrectorRecords* device = nullptr;
  cudaMalloc(reinterpret_cast<void**>(&device), sizeof records);
  cudaMemcpy(device, &records, sizeof records, cudaMemcpyHostToDevice);

  const int w = static_cast<int>(pixels.size());
  pvtest::DeviceImage src(rgba(pixels));
  // Filled with -7 so that an unwritten pixel's alpha cannot match its tag.
  pvtest::DeviceImage dst(std::vector<float>(pixels.size() * 4, -7.0f));
  const int bandCount = side == Side::kCamera ? pv::kCameraRefineBands : pv::kPrintRefineBands;
  PV_LAUNCH(corrector_probe_records, pvtest::pixelGrid(w, 1), pvtest::pixelBlock(), src.get(),
            dst.get(), w, 1, device, bandCount);
  cudaFree(device);
  const std::vector<float> out = dst.read();
  // A single mismatch returns an empty vector, which correctOne turns into NaN.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Alpha is the kernel's business, not the corrector's; the probe copies it.
    if (out[4 * i + 3] != 0.25f + static_cast<float>(i)) return {};
  }
  return rgb(out);
}

}  // namespace corrtest
