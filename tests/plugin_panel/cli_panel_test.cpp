// The panel through ofx-host's command line, as the demo drives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "host/image_io.h"

namespace {

nlohmann::json runHost(const std::string& arguments) {
  const std::string command = "'" PV_OFX_HOST "' run '" PV_BUNDLE_PATH "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return nlohmann::json::parse(output);
}

double value(const nlohmann::json& run, const char* name) {
  return run.at("parameters").at(name).at("value").get<double>();
}

// The same three choices made by the user ("--edit") or loaded with a
// project ("--set", no preset applied).
std::string choices(const std::string& flag) {
  return flag + " PrintDisplayBypass=0 " + flag + " 'CameraStock=EK-5203, 50D. Ver-A' " + flag +
         " 'PrintProfile=EK-2393, D55. Ver-A'";
}

TEST(CliPanel, StockChoicesApplyTheirPresetsAndRender) {
  const std::string out = testing::TempDir() + "panel_cli_film.exr";
  const std::string plain = testing::TempDir() + "panel_cli_choices_only.exr";
  const nlohmann::json run = runHost("--chart 12x7 --out '" + out + "' " + choices("--edit"));
  // The negative's own values, then the print stock's.
  EXPECT_EQ(value(run, "VellDminRed"), 0.658);
  EXPECT_EQ(value(run, "VellCurveHighlightPivot"), 0.3115);
  EXPECT_EQ(value(run, "SaturationCustomWidth"), 78.48);
  EXPECT_EQ(value(run, "PrintGammaPivot"), 0.172);
  EXPECT_EQ(value(run, "PrintCurveHighlightBlue"), 0.187);
  // The print stock came after the camera stock: its densities stand.
  EXPECT_EQ(value(run, "PrintDminRGB"), -0.688);
  EXPECT_EQ(run.at("parameters").at("NegBlend").at("secret"), false);
  EXPECT_EQ(run.at("parameters").at("PrintCast").at("secret"), false);
  EXPECT_FALSE(run.at("identity").at("identity").get<bool>());
  EXPECT_TRUE(run.at("render").at("performed").get<bool>());
  EXPECT_EQ(run.at("render").at("status"), "kOfxStatOK");
  EXPECT_TRUE(run.at("messages").empty());

  // The look reaches the image through the preset's values, not the choices.
  runHost("--chart 12x7 --out '" + plain + "' " + choices("--set"));
  const ofxhost::RgbaImage film = ofxhost::readImage(out), choicesOnly = ofxhost::readImage(plain);
  ASSERT_EQ(film.pixels.size(), choicesOnly.pixels.size());
  ASSERT_FALSE(film.pixels.empty());
  EXPECT_NE(film.pixels, choicesOnly.pixels);
  for (float v : film.pixels) {
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
  }
}

TEST(CliPanel, ResetReturnsToAnIdentity) {
  const nlohmann::json run = runHost(
      "--edit PrintDisplayBypass=0 --edit 'CameraStock=Fuji-8543, 160T. Ver-A' --edit Exposure=0.3"
      " --press ClearVell");
  EXPECT_TRUE(run.at("identity").at("identity").get<bool>());
  EXPECT_EQ(value(run, "CameraStock"), 0);
  EXPECT_EQ(value(run, "Exposure"), 0.0);
  EXPECT_EQ(run.at("parameters").at("PrintProfile").at("secret"), true);
}

}  // namespace
