// The kernels the pipeline picks for the four scene-linear encodings, each
// of which has a dedicated kernel per conversion, and the generic pair for
// every other encoding. Three renders per encoding show all six roles:
//   film stage with HDR, no detail pass: compress ... film ... expand;
//   detail pass with HDR, no film stage: to Lab with compress, from Lab with expand;
//   detail pass and film stage, no HDR: to Lab, from Lab.
#include "pipeline_fixture.h"

namespace {

struct Choice {
  int colourSpace;
  const char *toLab, *toLabCompress, *fromLab, *fromLabExpand, *compress, *expand;
};

const Choice kChoices[] = {
    {0, "rec709_LAB", "Lin_rec709_compress_LAB", "LAB_Lin_rec709", "LAB_Lin_rec709_expand",
     "RGBA_rec709_compress", "RGBA_rec709_expand_sRGB"},
    {4, "ACES_AP0_LAB", "Lin_ACES_AP0_compress_LAB", "LAB_ACES_AP0", "expand_LAB_ACES_AP0",
     "RGBA_ACES_AP0_compress", "RGBA_ACES_AP0_expand_sRGB"},
    {5, "ACES_AP1_LAB", "Lin_ACES_AP1_compress_LAB", "LAB_ACES_AP1", "expand_LAB_ACES_AP1",
     "RGBA_ACES_AP1_compress", "RGBA_ACES_AP1_expand_sRGB"},
    {30, "rec2020_LAB", "Lin_rec2020_compress_LAB", "LAB_Lin_rec2020", "LAB_Lin_rec2020_expand",
     "RGBA_rec2020_compress", "RGBA_rec2020_expand_sRGB"},
    // Any other encoding: the generic pair, and HDR compensation does nothing.
    {16, "ColorSpace_LAB", "ColorSpace_LAB", "LAB_Colorspace", "LAB_Colorspace", nullptr, nullptr},
};

// The launches of the encoding kernels (names containing "LAB", or the
// RGBA compress and expand), in order.
std::string encodingLaunches(const pvtest::Render& r) {
  std::string line;
  for (const auto& e : r.log) {
    if (e.kind != pvtest::control::Event::Launch) continue;
    if (e.name.find("LAB") == std::string::npos && e.name.rfind("RGBA_", 0) != 0) continue;
    line += (line.empty() ? "" : " ") + e.name;
  }
  return line;
}

class EncodingChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    pvtest::control::reset();
    cudaGetLastError();
  }
  void TearDown() override { pvtest::control::reset(); }
};

TEST_F(EncodingChoice, EachRoleHasTheEncodingsOwnKernel) {
  const int w = 8, h = 4;
  const std::vector<float> frame = pvtest::testFrame(w, h);
  for (const Choice& c : kChoices) {
    const std::string mode = "encoding " + std::to_string(c.colourSpace);
    const auto run = [&](bool detail, bool film, bool hdr) {
      pv::RenderSettings s = pvtest::neutralSettings(w, h, c.colourSpace);
      s.hdrCompOn = hdr;
      if (detail) {
        s.pitchBypass = false;
        s.ensemblePitch = 2.0f;
      }
      if (film) s.printDisplayBypass = false;
      const pvtest::Render r = pvtest::render(frame, s);
      EXPECT_FALSE(r.threw) << mode << ": " << r.error;
      return encodingLaunches(r);
    };
    const std::string compressed =
        c.compress ? std::string(c.compress) + " " + c.expand : std::string();
    EXPECT_EQ(run(false, true, true), compressed) << mode << ", film stage with HDR";
    EXPECT_EQ(run(true, false, true), std::string(c.toLabCompress) + " " + c.fromLabExpand)
        << mode << ", detail pass with HDR";
    EXPECT_EQ(run(true, true, false), std::string(c.toLab) + " " + c.fromLab)
        << mode << ", detail pass and film stage";
  }
}

}  // namespace
