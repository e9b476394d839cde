// The look-file button on the plug-in in the headless host: a saved grade
// loads back to the same render, and files the loader refuses leave the
// instance exactly as it was, promptly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "decimal_comma_locale.h"
#include "host/chart.h"
#include "look_fixture.h"
#include "plugin/catalogue/catalogue_table.h"
#include "plugin_panel/panel_bundle.h"

namespace {

using ofxhost::Reply;
using ofxhost::Value;

// Compared byte for byte with the plug-in's message whenever the file cannot be opened as a file.
const char kOpenFailed[] = "Vell : Unable to open Look file. Check file and folder permissions";

// The instance's parameter values, without their visibility.
std::map<std::string, std::vector<double>> values(ofxhost::Instance& inst) {
  // Keeps only each parameter's numbers, so comparisons ignore which controls are shown.
  std::map<std::string, std::vector<double>> out;
  for (const auto& [name, state] : pvtest::snapshot(inst)) out[name] = state.numbers;
  return out;
}

// Presses LoadParams on an instance whose string parameters name the file.
void pressLoad(ofxhost::Instance& inst, const std::string& folder, const std::string& name) {
  // A failed ASSERT here returns from this helper only; the calling test keeps running.
  ASSERT_EQ(inst.setSilently("pathload", Value::string(folder)), kOfxStatOK);
  ASSERT_EQ(inst.setSilently("nameload", Value::string(name)), kOfxStatOK);
  // The press asks a question, so the caller must have scripted a reply first.
  EXPECT_EQ(inst.press("LoadParams"), kOfxStatOK);
}

std::vector<float> render(ofxhost::Instance& inst) {
  // Both instances render the same 24×12 chart, so their outputs can be compared bit for bit.
  const ofxhost::RgbaImage chart = ofxhost::makeChart(24, 12);
  ofxhost::RenderRequest request;
  request.width = chart.width;
  request.height = chart.height;
  request.source = chart.pixels;
  const ofxhost::RenderResult result = inst.render(request);
  EXPECT_EQ(result.status, kOfxStatOK);
  return result.output;
}

TEST(BundleLook, SavedGradeLoadsToTheSameRender) {
  const auto grade = pvtest::lookGrade();
  pvtest::TempDir dir;
  // The fixture asks for each line's value by name. grade.at throws for a name the grade does not
  // hold.
  pvtest::LookFixture([&](const std::string& name) {
    return grade.at(name);
  }).write(dir / "grade.prm");

  pvtest::LoadedPlugin loaded;
  // One scripted Yes answers the load question.
  loaded.host->scriptReplies({Reply::Yes});
  // graded gets the grade's values directly. fresh starts from defaults and receives them only
  // through the file.
  auto graded = loaded.create(grade);
  auto fresh = loaded.create();
  pressLoad(*fresh, dir.path(), "grade");
  // The only message allowed is the question; any second message would be a load report.
  ASSERT_EQ(loaded.host->messages().size(), 1u);
  EXPECT_EQ(loaded.host->messages()[0].type, "OfxMessageQuestion");

  auto a = values(*graded), b = values(*fresh);
  // The folder and name strings differ between the instances, so they are left out of the
  // comparison.
  a.erase("pathload"), a.erase("nameload"), b.erase("pathload"), b.erase("nameload");
  // b[name] inserts an empty vector for a parameter fresh lacks, so a missing one shows as a
  // mismatch instead of throwing.
  for (const auto& [name, v] : a) EXPECT_EQ(b[name], v) << name;

  const std::vector<float> expected = render(*graded);
  const std::vector<float> actual = render(*fresh);
  ASSERT_EQ(actual.size(), expected.size());
  ASSERT_FALSE(actual.empty());
  // memcmp needs identical bits, which is stricter than float ==: 0.0 and -0.0 would differ here.
  EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0);
}

// Each of these shows its one message after the question and changes no
// value and no control's visibility.
TEST(BundleLook, RefusedFilesLeaveTheInstanceAsItWas) {
  pvtest::TempDir dir;
  // A directory and a FIFO carrying the .prm name must both fail to open. Opening a FIFO for
  // reading can wait for a writer, and the one-second limit below bounds that.
  ASSERT_EQ(::mkdir((dir / "folder.prm").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe.prm").c_str(), 0600), 0);
  // short.prm is the fixture cut just before the Vibrance-Y key, so reading stops at that line.
  const std::string whole = pvtest::LookFixture().text();
  dir.write("short.prm", whole.substr(0, whole.find("Vell Vibrance-Y(0 - 1.0)")));
  dir.write("long.prm", pvtest::LookFixture().set(300, "0.123456").text());
  const std::string unreadable300 = std::string("Vell : Unable to read '") +
                                    "Vell Bleach-R(0 - 1.0)-------------|" +
                                    "'. Aborting reads beyond this point in the Looks file...";
  struct Case {
    const char* name;
    std::string message;
  };
  const Case cases[] = {
      {"missing", kOpenFailed},
      {"folder", kOpenFailed},
      {"pipe", kOpenFailed},
      {"%n%s%x", kOpenFailed},
      {"long", unreadable300},
      {"short",
       "Vell : Unable to read 'Vell Vibrance-Y(0 - 1.0)-----------|'. Aborting reads beyond "
       "this point in the Looks file..."},
  };
  pvtest::LoadedPlugin loaded;
  // Non-default starting values, so any value a refused load changed would show in the snapshot.
  auto inst = loaded.create({{"CameraStock", 14}, {"Exposure", 0.4}, {"PrintDisplayBypass", 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(inst->setSilently("pathload", Value::string(dir.path())), kOfxStatOK);
    ASSERT_EQ(inst->setSilently("nameload", Value::string(c.name)), kOfxStatOK);
    // Taken after the strings are set, so only the press's own effects are compared.
    const pvtest::Snapshot before = pvtest::snapshot(*inst);
    loaded.host->clearMessages();
    // Messages and the scripted Yes are reset each round, because every press asks again.
    loaded.host->scriptReplies({Reply::Yes});
    // Clears the record that pluginWrites reads, so only writes made during this press count.
    inst->clearChanges();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(inst->press("LoadParams"), kOfxStatOK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // differences lists the parameters whose values or visibility changed; the list must be empty.
    EXPECT_EQ(pvtest::differences(before, pvtest::snapshot(*inst)), std::vector<std::string>{});
    EXPECT_TRUE(pvtest::pluginWrites(*inst).empty());
    const auto& messages = loaded.host->messages();
    // Exactly two messages: the question, then one plain message giving the reason.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Load Pallisund Look file '" + std::string(c.name) +
                                    ".prm' from '" + dir.path() + "'?");
    EXPECT_EQ(messages[1].type, "OfxMessageMessage");
    EXPECT_EQ(messages[1].text, c.message);
  }
}

TEST(BundleLook, DecimalCommaHostLoadsPointNumbers) {
  pvtest::DecimalCommaLocale locale;
  // Skipped, not failed, where the locale could not be built or set.
  if (!locale.active()) GTEST_SKIP() << "no decimal-comma locale on this machine";
  pvtest::TempDir dir;
  // Numbers are written with a decimal point, although the host now reads numbers with a comma.
  pvtest::LookFixture().set(2, "0.25").set(3, "0").set(4, "0.75").write(dir / "look.prm");
  pvtest::LoadedPlugin loaded;
  loaded.host->scriptReplies({Reply::Yes});
  auto inst = loaded.create();
  pressLoad(*inst, dir.path(), "look");
  // Exact equality holds because 0.25 and 0.75 are exact in binary.
  EXPECT_EQ(inst->value("Exposure").asDouble(), 0.25);
  EXPECT_EQ(inst->value("HalationBreadth").asDouble(), 0.75);
  // Only the question: no line was reported unreadable.
  EXPECT_EQ(loaded.host->messages().size(), 1u);
}

}  // namespace
