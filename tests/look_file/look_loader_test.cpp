// The loader against a scripted panel: the question, files it refuses
// without changing anything, the range report, the rules of the format, the
// print stock it names and the compatibility questions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "log_panel.h"
#include "look_fixture.h"
#include "plugin/look_file/look_lines.h"
#include "plugin/panel/look_file_action.h"

namespace {

using pvtest::LogPanel;
using pvtest::LookFixture;
using pvtest::TempDir;

// Runs pv::loadLookFile against LogPanel, a scripted panel that answers its questions from a queue
// of replies. It records each question, message, write and hide or show in one ordered log,
// alongside separate lists of questions, messages and writes. Look files come from LookFixture, a
// valid default text whose positions can be overridden with set(), written into a TempDir under
// the panel's folder and name plus ".prm". The tests cover the load question, files refused with a
// single message and no writes, range reports and replacement values, the format's rules, the
// print stock presets and the compatibility questions.
const char kOpenFailed[] = "Vell : Unable to open Look file. Check file and folder permissions";

// The name is passed without its extension and ".prm" is appended, so folder and name appear
// exactly as the panel holds them, % signs included.
std::string question(const std::string& folder, const std::string& name) {
  return "Load Pallisund Look file '" + name + ".prm' from '" + folder + "'?";
}

// Built by hand from the position's label, so the text is checked independently of
// unreadableMessage.
std::string unreadable(int position) {
  return std::string("Vell : Unable to read '") + pv::lookLine(position).label +
         "'. Aborting reads beyond this point in the Looks file...";
}

// Loads `file` into `panel` (answering Yes to the load question) and
// returns the panel for inspection.
struct Loaded {
  // Declared before panel so it is constructed first: panel's initializer reads dir.path(), and
  // members are built in declaration order.
  TempDir dir;
  LogPanel panel{dir.path(), "look"};
  // Writes the file as look.prm, queues the replies (by default one Yes for the load question) and
  // runs the whole load in the constructor, so a Loaded is only inspected afterwards.
  explicit Loaded(const std::string& file, std::initializer_list<bool> replies = {true}) {
    dir.write("look.prm", file);
    panel.reply(replies);
    pv::loadLookFile(panel);
  }
  // Reads the panel's value of a parameter as it stands after the load.
  double operator[](const std::string& name) const { return panel.value(name); }
  // Counts entries in the write list with this parameter name, whatever values were written; 1
  // means the loader wrote it once.
  int writesOf(const std::string& name) const {
    return static_cast<int>(std::count_if(panel.writes.begin(), panel.writes.end(),
                                          [&](const auto& w) { return w.first == name; }));
  }
};

// A No to the load question must leave the log holding only that question; the name's % sequences
// show up literally in it.
TEST(LookLoader, NoToTheQuestionReadsNothing) {
  TempDir dir;
  LookFixture().write(dir / "Grade %n %s 1.prm");
  LogPanel panel(dir.path(), "Grade %n %s 1");
  panel.reply({false});
  pv::loadLookFile(panel);
  EXPECT_EQ(panel.log,
            std::vector<std::string>{"question " + question(dir.path(), "Grade %n %s 1")});
}

// Every one of these leaves the grade exactly as it was: the log holds the
// question and the one message, and nothing else.
TEST(LookLoader, RefusedFilesChangeNothing) {
  // One valid text from which each damaged variant below is cut.
  const std::string valid = LookFixture().text();
  const std::string label5 = pv::lookLine(5).label;
  std::string missingLine5 = valid;
  // Erases from position 5's label through its terminating newline: the length is the newline's
  // index minus the label's start plus one, so the file goes straight from position 4 to position
  // 6.
  missingLine5.erase(missingLine5.find(label5), missingLine5.find('\n', missingLine5.find(label5)) -
                                                    missingLine5.find(label5) + 1);
  std::string withNul = valid;
  // Puts a NUL in place of the last byte before the newline that ends position 100, the final
  // character of its value.
  withNul[valid.find('\n', valid.find(pv::lookLine(100).label)) - 1] = '\0';
  std::string crOnly = valid;
  // Turns every newline into a carriage return, leaving a file with no newline at all; it is
  // reported as unreadable at position 1.
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');

  struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;  // makes "look.prm"
    std::string message;
  };
  // Open failures share kOpenFailed; content failures name the first position that could not be
  // read. A value of 6504.000 at position 46 is too long for its line and is reported as
  // unreadable, not out of range.
  const Case cases[] = {
      {"missing file", [](const TempDir&) {}, kOpenFailed},
      {"a directory", [](const TempDir& d) { ::mkdir((d / "look.prm").c_str(), 0700); },
       kOpenFailed},
      {"a link to a device",
       [](const TempDir& d) { ASSERT_EQ(::symlink("/dev/zero", (d / "look.prm").c_str()), 0); },
       kOpenFailed},
      {"unreadable file",
       [&](const TempDir& d) {
         // Written with valid content first, so only the cleared permission bits make it
         // unreadable.
         d.write("look.prm", valid);
         ::chmod((d / "look.prm").c_str(), 0);
       },
       kOpenFailed},
      {"empty file", [](const TempDir& d) { d.write("look.prm", ""); }, unreadable(1)},
      {"early end",
       [&](const TempDir& d) {
         // Cut just before position 200's label, so positions up to 199 are present and reading
         // stops at 200.
         d.write("look.prm", valid.substr(0, valid.find(pv::lookLine(200).label)));
       },
       unreadable(200)},
      {"missing line", [&](const TempDir& d) { d.write("look.prm", missingLine5); }, unreadable(5)},
      {"over-long line",
       [](const TempDir& d) { d.write("look.prm", LookFixture().set(46, "6504.000").text()); },
       unreadable(46)},
      {"zero byte", [&](const TempDir& d) { d.write("look.prm", withNul); }, unreadable(100)},
      {"carriage returns only", [&](const TempDir& d) { d.write("look.prm", crOnly); },
       unreadable(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh directory, so a look.prm, directory or link left by an earlier case
    // cannot leak into it.
    TempDir dir;
    c.make(dir);
    if (std::string(c.what) == "unreadable file" && ::geteuid() == 0) continue;  // root reads all
    LogPanel panel(dir.path(), "look");
    panel.reply({true});
    pv::loadLookFile(panel);
    // Exactly two log entries: any write, hide or show, or a second message, makes the comparison
    // fail.
    EXPECT_EQ(panel.log, (std::vector<std::string>{"question " + question(dir.path(), "look"),
                                                   "message " + c.message}));
  }
}

// A FIFO is refused without being opened: opening it for reading would
// already wake a writer waiting on it (and a device's open has effects of
// its own), and a blocking open would hold the host's thread.
TEST(LookLoader, FifoIsRefusedAtOnceWithoutBeingOpened) {
  TempDir dir;
  const std::string fifo = dir / "look.prm";
  // The pipe exists with no reader or writer attached yet.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> writerOpened{false};
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);  // waits for a reader
    writerOpened = true;
    if (fd >= 0) ::close(fd);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the writer waits

  LogPanel panel(dir.path(), "look");
  panel.reply({true});
  const auto start = std::chrono::steady_clock::now();
  pv::loadLookFile(panel);
  // Refusal has to come promptly, well under a second, even though a writer is parked on the pipe.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(panel.messages, std::vector<std::string>{kOpenFailed});
  EXPECT_TRUE(panel.writes.empty());

  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Had the loader opened the FIFO for reading, the writer's blocked open would have returned and
  // set the flag during this wait.
  EXPECT_FALSE(writerOpened) << "the loader opened the FIFO";
  // Let the writer go.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The non-blocking reader opened just above releases the writer's open; without it join would
  // wait forever.
  writer.join();
  if (reader >= 0) ::close(reader);
}

// Position 2 at 0.5 must reach Exposure with no message, so the file with % conversions in its
// name was found and read.
TEST(LookLoader, NameWithConversionsIsUsedAsTyped) {
  TempDir dir;
  LookFixture().set(2, 0.5).write(dir / "100%n%s%d.prm");
  LogPanel panel(dir.path(), "100%n%s%d");
  panel.reply({true});
  pv::loadLookFile(panel);
  EXPECT_EQ(panel.questions, std::vector<std::string>{question(dir.path(), "100%n%s%d")});
  EXPECT_TRUE(panel.messages.empty());
  EXPECT_EQ(panel.value("Exposure"), 0.5);
}

TEST(LookLoader, OneOutOfRangeLineGivesItsOwnMessageBeforeItsWrite) {
  // Position 322 at 0 is below its range of 1 to 5, so it is replaced by 3.
  Loaded l(LookFixture().set(322, "0").text());
  const std::string message =
      "Vell: Set 'Lab Agitation(1 - 5)---------------|' to a range between 1 and 5. Using "
      "Default UI value";
  EXPECT_EQ(l.panel.messages, std::vector<std::string>{message});
  EXPECT_EQ(l["Agitate"], 3);
  // In the log, the range message is followed directly by the write of the replacement.
  const auto at = std::find(l.panel.log.begin(), l.panel.log.end(), "message " + message);
  ASSERT_NE(at, l.panel.log.end());
  EXPECT_EQ(*(at + 1), "write Agitate 3");
}

TEST(LookLoader, OutOfRangeEverywhereGivesOneMessage) {
  LookFixture fixture;
  // Text that cannot be parsed as a number counts as out of range, not as unreadable, so all 372
  // positions are reported and replaced.
  for (int k = 1; k <= pv::kLookLineCount; ++k) fixture.set(k, "abc");
  Loaded l(fixture.text());
  ASSERT_EQ(l.panel.messages.size(), 1u);
  const std::string& m = l.panel.messages[0];
  // A single summary: a header with the count, the range messages of the first five positions in
  // order, then the remaining 372 - 5 = 367 as a count.
  std::string expected = "Vell : 372 values of the Looks file are out of range:";
  for (int k = 1; k <= 5; ++k) expected += "\n" + pv::rangeMessage(pv::lookLine(k));
  expected += "\n... and 367 more.";
  EXPECT_EQ(m, expected);
  // Every value is the line's replacement.
  EXPECT_EQ(l["InputGamut"], 0);
  EXPECT_EQ(l["NegCast"], 6504);
  EXPECT_EQ(l["Agitate"], 3);
  EXPECT_EQ(l["SaturationCustomStrength"], 0.2);
  EXPECT_EQ(l["HueCustomStrength"], 0.5);
  EXPECT_EQ(l["RefineSevenHueWidth"], 60.0);
  EXPECT_EQ(l["RefineSevenSatStrength"], 0.2);
  EXPECT_EQ(l["Develop"], 0.9);
  EXPECT_EQ(l["PrintDminRed"], 0.14100000262260437);
  // Each master is the mean of its three replaced channels, computed here in the same order so the
  // doubles compare exactly.
  EXPECT_EQ(l["PrintLightsRGB"], (0.909 + 0.909 + 0.909) / 3.0);
  EXPECT_EQ(l["VellDmaxRGB"], (0.838 + 0.838 + 0.838) / 3.0);
  // Nothing else stops the load: the questions see "abc" as 0.
  EXPECT_TRUE(l.panel.questions.size() == 1);
}

TEST(LookLoader, ValuesTheParametersCannotHoldAreClamped) {
  // Positions 110 and 365 accept one more than their parameters hold; 12 and 15 lie inside the
  // line ranges, so there is no message, but they are written as 11 and 14.
  Loaded l(LookFixture().set(110, 12).set(365, 15).text());
  EXPECT_TRUE(l.panel.messages.empty());
  EXPECT_EQ(l["ColorRefine"], 11);
  EXPECT_EQ(l["DisplayGamutOutputIntent"], 14);
}

// The rules of the format, each on the default file with a few lines changed.
TEST(LookLoader, Rules) {
  struct Expect {
    const char* name;
    double value;
  };
  // lines overrides file positions, before seeds panel values ahead of the load, and after lists
  // parameters to check. A seeded value that survives, like HalationBreadth 0.77, shows a rule
  // that left that parameter alone.
  struct Case {
    const char* what;
    std::map<int, double> lines;
    std::map<std::string, double> before;
    std::vector<Expect> after;
  };
  // With position 3 at 0, a breadth of 0 at position 4 sets HalationBypass to 1 and keeps the
  // seeded 0.77, while 0.3 clears the bypass and writes 0.3. With position 3 at 1, the bypass is
  // set and the breadth kept whatever position 4 holds.
  const Case cases[] = {
      {"halation off, breadth 0",
       {{3, 0}, {4, 0}},
       {{"HalationBreadth", 0.77}, {"HalationBypass", 0}},
       {{"HalationBypass", 1}, {"HalationBreadth", 0.77}}},
      {"halation off, breadth 0.3",
       {{3, 0}, {4, 0.3}},
       {{"HalationBreadth", 0.77}},
       {{"HalationBypass", 0}, {"HalationBreadth", 0.3}}},
      {"halation bypassed",
       {{3, 1}, {4, 0.3}},
       {{"HalationBreadth", 0.77}, {"HalationBypass", 0}},
       {{"HalationBypass", 1}, {"HalationBreadth", 0.77}}},
      {"HDR on a log encoding", {{1, 11}, {17, 1}}, {{"HDRcomp", 1}}, {{"HDRcomp", 0}}},
      {"HDR on ACES linear", {{1, 4}, {17, 1}}, {}, {{"HDRcomp", 1}}},
      {"linear processing on a log encoding", {{1, 11}, {18, 1}}, {}, {{"ProcessLinear", 1}}},
      {"linear processing on Rec.2020 linear",
       {{1, 30}, {18, 1}},
       {{"ProcessLinear", 1}},
       {{"ProcessLinear", 0}}},
      {"HDR out of range is off", {{1, 0}, {17, 2}}, {{"HDRcomp", 1}}, {{"HDRcomp", 0}}},
      {"ensemble", {{39, 4.5}}, {}, {{"BassPitch", 4.5}, {"EnsemblePitch", 0.0}}},
      {"pitch bypass", {{33, 0}}, {{"PitchBypass", 1}}, {{"PitchBypass", 0}}},
      {"negative bypassed", {{40, 1}, {45, 7}}, {}, {{"CameraStock", 0}}},
      {"no stock", {{40, 0}, {45, 0}}, {}, {{"CameraStock", 1}}},
      {"a stock", {{40, 0}, {45, 7}}, {{"NegBlend", 0.6}}, {{"CameraStock", 7}, {"NegBlend", 0}}},
      {"lab bleach without a stock", {{40, 1}, {45, 0}, {319, 1}}, {}, {{"VellBleachBypass", 0}}},
      {"lab bleach on the custom negative",
       {{40, 0}, {45, 0}, {319, 1}},
       {},
       {{"VellBleachBypass", 1}}},
      {"both bleaches: the print's goes",
       {{45, 7}, {319, 1}, {352, 0}, {358, 1}},
       {},
       {{"VellBleachBypass", 1}, {"PrintBleachBypass", 0}}},
      {"print bleach alone",
       {{45, 7}, {319, 0}, {352, 0}, {358, 1}},
       {},
       {{"VellBleachBypass", 0}, {"PrintBleachBypass", 1}}},
      {"print bleach with the print bypassed",
       {{45, 7}, {352, 1}, {358, 1}},
       {},
       {{"PrintBleachBypass", 0}}},
      {"print bypass out of range", {{352, 5}}, {}, {{"PrintDisplayBypass", 0}}},
      {"display-referred input", {{1, 44}, {352, 0}}, {}, {{"PrintDisplayBypass", 1}}},
      {"camera Dmin master",
       {{327, 0.1}, {328, 0.2}, {329, 0.6}},
       {},
       {{"VellDminRGB", (0.1 + 0.2 + 0.6) / 3.0}}},
      {"camera Dmax master",
       {{330, 0.9}, {331, 0.3}, {332, 0.6}},
       {},
       {{"VellDmaxRGB", (0.9 + 0.3 + 0.6) / 3.0}}},
      {"print Dmin master with a replacement",
       {{367, 0.2}, {368, 7}, {369, -0.5}},
       {},
       {{"PrintDminGreen", 0.14100000262260437},
        {"PrintDminRGB", (0.2 + 0.14100000262260437 + -0.5) / 3.0}}},
      {"print Lights master",
       {{370, 0.7}, {371, 0.8}, {372, 0.3}},
       {},
       {{"PrintLightsRGB", (0.7 + 0.8 + 0.3) / 3.0}}},
  };
  // Each case starts from the default file with a fresh directory and panel, so nothing from an
  // earlier case carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LookFixture fixture;
    for (const auto& [k, v] : c.lines) fixture.set(k, v);
    TempDir dir;
    dir.write("look.prm", fixture.text());
    LogPanel panel(dir.path(), "look");
    for (const auto& [name, v] : c.before) panel.set(name, v);
    panel.reply({true});
    pv::loadLookFile(panel);
    // Masters are compared exactly against means written in the same channel order, e.g. (0.1 +
    // 0.2 + 0.6) / 3 for the camera Dmin master.
    for (const Expect& e : c.after) EXPECT_EQ(panel.value(e.name), e.value) << e.name;
  }
}

// Every rule that reads a line's value after the range check, each with
// that line out of range: the rule must see the line's replacement. The
// value in the file is chosen so that, taken as read, it would give another
// outcome.
TEST(LookLoader, RulesSeeTheReplacementOfAnOutOfRangeLine) {
  struct Expect {
    const char* name;
    double value;
  };
  struct Case {
    const char* what;
    int line;    // the one line out of range
    double raw;  // its value in the file
    std::map<int, double> others;
    std::map<std::string, double> before;
    std::vector<Expect> after;
    std::vector<std::pair<const char*, int>> hidden;  // LogPanel::hiddenState
  };
  // The replacement shared by positions 368 and 369: the float 0.141f widened to double.
  const double printBlack = 0.14100000262260437;
  // For halation breadth, 1.5 at position 4 is outside 0 to 1 and becomes its replacement 0.25,
  // which with position 3 at 0 is written as the breadth and clears HalationBypass.
  const Case cases[] = {
      // Colour space 49 becomes 0, a scene-linear encoding.
      {"colour space, HDR switch", 1, 49, {{17, 1}}, {}, {{"InputGamut", 0}, {"HDRcomp", 1}}, {}},
      {"colour space, linear switch",
       1,
       49,
       {{18, 1}},
       {{"ProcessLinear", 1}},
       {{"ProcessLinear", 0}},
       {}},
      {"linear switch", 18, 2, {{1, 11}}, {{"ProcessLinear", 1}}, {{"ProcessLinear", 0}}, {}},
      {"halation switch",
       3,
       2,
       {{4, 0.3}},
       {{"HalationBypass", 1}, {"HalationBreadth", 0.77}},
       {{"HalationBypass", 0}, {"HalationBreadth", 0.3}},
       {}},
      {"halation breadth",
       4,
       1.5,
       {{3, 0}},
       {{"HalationBypass", 1}, {"HalationBreadth", 0.77}},
       {{"HalationBypass", 0}, {"HalationBreadth", 0.25}},
       {}},
      {"pitch switch", 33, 2, {}, {{"PitchBypass", 1}}, {{"PitchBypass", 0}}, {}},
      {"negative bypass, camera stock",
       40,
       2,
       {{45, 7}},
       {{"NegBlend", 0.6}},
       {{"CameraStock", 7}, {"NegBlend", 0.0}},
       {{"NegCast", 0}, {"VellDmaxBlue", 0}}},
      {"negative bypass, lab bleach",
       40,
       2,
       {{45, 7}, {319, 1}},
       {},
       {{"VellBleachBypass", 1}},
       {}},
      // Stock 25 becomes 0: the custom negative.
      {"camera stock", 45, 25, {{40, 0}}, {}, {{"CameraStock", 1}}, {{"NegCast", 0}}},
      {"lab bleach",
       319,
       2,
       {{40, 0}, {45, 7}},
       {{"VellBleachBypass", 1}},
       {{"VellBleachBypass", 0}},
       {}},
      {"lab bleach, print bleach",
       319,
       2,
       {{40, 0}, {45, 7}, {352, 0}, {358, 1}},
       {},
       {{"VellBleachBypass", 0}, {"PrintBleachBypass", 1}},
       {}},
      {"print bypass, print bleach",
       352,
       2,
       {{45, 7}, {319, 0}, {358, 1}},
       {},
       {{"PrintDisplayBypass", 0}, {"PrintBleachBypass", 1}},
       {}},
      {"print bypass, print controls",
       352,
       2,
       {{1, 11}, {353, 4}},
       {},
       {{"PrintDisplayBypass", 0}},
       {{"PrintProfile", 0},
        {"PrintCast", 0},
        {"PrintBlend", 0},
        {"PrintLightsBlue", 0},
        {"DisplayGamutOutputIntent", 0}}},
      // Print stock 10 becomes 0: no print stock, so no preset.
      {"print stock",
       353,
       10,
       {{1, 11}, {352, 0}},
       {{"PrintGammaPivot", 0.77}},
       {{"PrintProfile", 0}, {"PrintGammaPivot", 0.77}},
       {{"PrintProfile", 0}, {"PrintCast", 1}, {"PrintBlend", 1}, {"PrintDminRGB", 0}}},
      {"print bleach", 358, 2, {{45, 7}, {319, 0}, {352, 0}}, {}, {{"PrintBleachBypass", 0}}, {}},
      // The masters take the mean of their channels after replacement, with
      // the replaced channel first, second or third.
      {"camera Dmin master",
       327,
       2,
       {{328, 0.2}, {329, 0.6}},
       {},
       {{"VellDminRed", 0.584}, {"VellDminRGB", (0.584 + 0.2 + 0.6) / 3.0}},
       {}},
      {"camera Dmax master",
       331,
       -1,
       {{330, 0.9}, {332, 0.6}},
       {},
       {{"VellDmaxGreen", 0.838}, {"VellDmaxRGB", (0.9 + 0.838 + 0.6) / 3.0}},
       {}},
      {"print Dmin master",
       369,
       1.5,
       {{367, 0.2}, {368, -0.5}},
       {},
       {{"PrintDminBlue", printBlack}, {"PrintDminRGB", (0.2 + -0.5 + printBlack) / 3.0}},
       {}},
      {"print Lights master",
       370,
       7,
       {{371, 0.8}, {372, 0.3}},
       {},
       {{"PrintLightsRed", 0.909}, {"PrintLightsRGB", (0.909 + 0.8 + 0.3) / 3.0}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LookFixture fixture;
    for (const auto& [k, v] : c.others) fixture.set(k, v);
    // The tested line is set after the others, so its out-of-range value is the one that reaches
    // the file.
    fixture.set(c.line, c.raw);
    TempDir dir;
    dir.write("look.prm", fixture.text());
    LogPanel panel(dir.path(), "look");
    for (const auto& [name, v] : c.before) panel.set(name, v);
    panel.reply({true});
    pv::loadLookFile(panel);
    // The line was out of range, and no other.
    EXPECT_EQ(panel.messages, std::vector<std::string>{pv::rangeMessage(pv::lookLine(c.line))});
    for (const Expect& e : c.after) EXPECT_EQ(panel.value(e.name), e.value) << e.name;
    // Each entry names a control and the hidden state the panel must hold once the load is done.
    for (const auto& [name, state] : c.hidden) EXPECT_EQ(panel.hiddenState(name), state) << name;
  }
}

// The exact writes, in order, that reset the negative's grading controls when CameraStock ends up
// 0 or 1. With a real stock such as 7, only NegBlend 0 is written instead.
const std::vector<std::string> kNegativeReset = {"write ColorCorrection 0",
                                                 "write ColorRefine 0",
                                                 "write ToneCurves 0",
                                                 "write VellCurveBleachPivot 0.3",
                                                 "write VellCurveBleachRed 0",
                                                 "write VellCurveBleachGreen 0",
                                                 "write VellCurveBleachBlue 0",
                                                 "write VellCurveShadowPivot 0.5",
                                                 "write VellCurveShadowRed 0",
                                                 "write VellCurveShadowGreen 0",
                                                 "write VellCurveShadowBlue 0",
                                                 "write VellCurveMidtoneRed 0",
                                                 "write VellCurveMidtoneGreen 0",
                                                 "write VellCurveMidtoneBlue 0",
                                                 "write VellCurveHighlightPivot 0.5",
                                                 "write VellCurveHighlightRed 0",
                                                 "write VellCurveHighlightGreen 0",
                                                 "write VellCurveHighlightBlue 0",
                                                 "write VellFilmicPivotR 0",
                                                 "write VellFilmicSlopeR 0",
                                                 "write VellDminRed 0.584",
                                                 "write VellDminGreen 0.584",
                                                 "write VellDminBlue 0.584",
                                                 "write VellDminRGB 0.584",
                                                 "write VellDmaxRed 0.838",
                                                 "write VellDmaxGreen 0.838",
                                                 "write VellDmaxBlue 0.838",
                                                 "write VellDmaxRGB 0.838",
                                                 "write NegBlend 0"};

// The twelve negative controls that the camera-stock rule hides or shows together, in this order.
const std::vector<std::string> kNegativeControls = {
    "NegCast",       "NegTintGtoM",  "NegTintRtoC", "NegBlend",    "VellDminRGB",   "VellDminRed",
    "VellDminGreen", "VellDminBlue", "VellDmaxRGB", "VellDmaxRed", "VellDmaxGreen", "VellDmaxBlue"};

// The log between line 39's ensemble write and line 46's NegCast write:
// lines 40 to 45 and their rules.
std::vector<std::string> negativeSection(const LogPanel& panel) {
  // Anchors on the default file's position 39, which writes EnsemblePitch 0. The section ends at
  // the first entry starting with "write NegCast", since rfind at index 0 only matches a prefix.
  const auto from = std::find(panel.log.begin(), panel.log.end(), "write EnsemblePitch 0");
  const auto to = std::find_if(
      from, panel.log.end(), [](const std::string& e) { return e.rfind("write NegCast", 0) == 0; });
  return std::vector<std::string>(from + 1, to);
}

TEST(LookLoader, CameraStockRule) {
  // Prefixes each negative control with a verb, giving entries such as "hide NegCast".
  auto controls = [](const char* verb) {
    std::vector<std::string> v;
    for (const auto& c : kNegativeControls) v.push_back(std::string(verb) + c);
    return v;
  };
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Written in every case, but placed after the hide entries when bypassed and before the show
  // entries otherwise.
  const std::vector<std::string> vellSoftClips = {
      "write VellHighlightCeiling 1", "write VellHighlightCompress 0", "write VellShadowFloor 0",
      "write VellShadowExpand 0"};
  {
    // Negative bypassed with stock 7: the controls are hidden first, then come the soft clips, the
    // full reset and CameraStock 0.
    Loaded l(LookFixture().set(40, 1).set(45, 7).text());
    EXPECT_EQ(negativeSection(l.panel),
              join({controls("hide "), vellSoftClips, kNegativeReset, {"write CameraStock 0"}}));
  }
  {
    // Not bypassed with stock 0: soft clips, shown controls, the reset and CameraStock 1, the
    // custom negative.
    Loaded l(LookFixture().set(40, 0).set(45, 0).text());
    EXPECT_EQ(negativeSection(l.panel),
              join({vellSoftClips, controls("show "), kNegativeReset, {"write CameraStock 1"}}));
  }
  {
    // A real stock keeps the grading controls and only zeroes NegBlend before the stock is
    // written.
    Loaded l(LookFixture().set(40, 0).set(45, 7).text());
    EXPECT_EQ(
        negativeSection(l.panel),
        join({vellSoftClips, controls("show "), {"write NegBlend 0", "write CameraStock 7"}}));
  }
}

TEST(LookLoader, PrintControlsAfterTheLoad) {
  // The print controls fall into two groups, and each group shares one hidden state; PrintProfile
  // must also end up equal to the stock at position 353.
  const std::vector<std::string> look = {"PrintCast", "PrintTintGtoM", "PrintTintRtoC",
                                         "PrintSaturation", "PrintBlend"};
  const std::vector<std::string> rest = {"PrintProfile",    "PrintDminRGB",
                                         "PrintDminRed",    "PrintDminGreen",
                                         "PrintDminBlue",   "PrintLightsRGB",
                                         "PrintLightsRed",  "PrintLightsGreen",
                                         "PrintLightsBlue", "DisplayGamutOutputIntent"};
  struct Case {
    const char* what;
    int gamut, bypass, stock;
    int lookHidden, restHidden;
  };
  // Bypass at position 352, or gamut 44 at position 1, hides both groups. Stock 0 hides only the
  // first group, and stock 4 with neither shows everything.
  const Case cases[] = {
      {"bypassed", 11, 1, 4, 1, 1},
      {"display-referred input", 44, 0, 4, 1, 1},
      {"no print stock", 11, 0, 0, 1, 0},
      {"a print stock", 11, 0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l(LookFixture().set(1, c.gamut).set(352, c.bypass).set(353, c.stock).text());
    for (const auto& n : look) EXPECT_EQ(l.panel.hiddenState(n), c.lookHidden) << n;
    for (const auto& n : rest) EXPECT_EQ(l.panel.hiddenState(n), c.restHidden) << n;
    EXPECT_EQ(l["PrintProfile"], c.stock);
  }
}

TEST(LookLoader, PrintStockFromTheLook) {
  // Fuji-DI at D65: the print preset's own values except the band Four hue
  // width, and nothing of its balance, filmic pair, densities or blend.
  Loaded l(LookFixture()
               .set(352, 0)
               .set(353, 4)
               .set(354, 5600)
               .set(355, 0.25)
               .set(356, -0.125)
               .set(357, 0.75)
               .set(363, 0.375)
               .set(364, 0.625)
               .text());
  EXPECT_EQ(l["PrintRefineFourHueWidth"], 79.38);
  EXPECT_EQ(l["PrintSaturationMagenta"], 0.3855);
  EXPECT_EQ(l["PrintChromaBlue"], 0.4225);
  EXPECT_EQ(l["PrintRefineFourChrWidth"], 75.6);
  EXPECT_EQ(l["PrintRefineFiveHueStrength"], 0.4036);
  EXPECT_EQ(l["PrintGammaPivot"], 0.229);
  EXPECT_EQ(l["PrintCurveHighlightBlue"], 0.306);
  EXPECT_EQ(l["PrintVib"], 0);
  EXPECT_EQ(l["PrintSat"], 1);
  EXPECT_EQ(l["PrintRefineSevenZone"], 0);
  // The values set at positions 354 to 357, 363 and 364 land unchanged in PrintCast through
  // PrintFilmicSlopeR, over the preset's own.
  EXPECT_EQ(l["PrintCast"], 5600);
  EXPECT_EQ(l["PrintTintGtoM"], 0.25);
  EXPECT_EQ(l["PrintTintRtoC"], -0.125);
  EXPECT_EQ(l["PrintSaturation"], 0.75);
  EXPECT_EQ(l["PrintFilmicPivotR"], 0.375);
  EXPECT_EQ(l["PrintFilmicSlopeR"], 0.625);
  // Each of these is written exactly once in the whole load, so the preset does not write them
  // ahead of the look.
  for (const char* once : {"PrintCast", "PrintSaturation", "PrintFilmicPivotR", "PrintDminRed",
                           "PrintLightsRGB", "PrintBleachBypass"}) {
    EXPECT_EQ(l.writesOf(once), 1) << once;
  }
  // PrintBlend is left untouched by both the preset and the look.
  EXPECT_EQ(l.writesOf("PrintBlend"), 0);
  // The band Four hue width is written once, with its moved value, not by the preset and then
  // again.
  EXPECT_EQ(l.writesOf("PrintRefineFourHueWidth"), 1);

  // EK-2393 keeps the preset's own band Four hue width; D55 Fuji-XD is moved.
  EXPECT_EQ(Loaded(LookFixture().set(353, 3).text())["PrintRefineFourHueWidth"], 60.0);
  EXPECT_EQ(Loaded(LookFixture().set(353, 9).text())["PrintRefineFourHueWidth"], 79.38);
  EXPECT_EQ(Loaded(LookFixture().set(353, 6).text())["PrintRefineFourHueWidth"], 43.2);
  // The first stock option writes its preset too.
  const Loaded ek2383(LookFixture().set(353, 2).text());
  EXPECT_EQ(ek2383["PrintRefineFourHueWidth"], 43.2);
  EXPECT_EQ(ek2383["PrintGammaPivot"], 0.173);
  EXPECT_EQ(ek2383["PrintHueCustomStrength"], 0.211);
}

// The neutral custom print profile as the format describes it, 190 values.
std::map<std::string, double> customPrint() {
  // Thirteen named values, 9 curve offsets, 4 zone switches, 14 per colour unit for 4 units and 18
  // per refine band for 6 bands: 13 + 9 + 4 + 56 + 108 = 190.
  std::map<std::string, double> v = {{"PrintGammaPivot", 0.18},
                                     {"PrintGammaRed", 0.4},
                                     {"PrintGammaGreen", 0.4},
                                     {"PrintGammaBlue", 0.4},
                                     {"PrintBleachBypass", 0},
                                     {"PrintCurveShadowPivot", 0.5},
                                     {"PrintCurveHighlightPivot", 0.5},
                                     {"PrintFilmicPivotR", 0.0},
                                     {"PrintFilmicSlopeR", 0.0},
                                     {"PrintSat", 1},
                                     {"PrintHue", 1},
                                     {"PrintChr", 1},
                                     {"PrintVib", 0}};
  for (const char* range : {"Shadow", "Midtone", "Highlight"}) {
    for (const char* channel : {"Red", "Green", "Blue"}) {
      v[std::string("PrintCurve") + range + channel] = 0.0;
    }
  }
  for (const char* unit : {"PrintSat", "PrintHue", "PrintChr", "PrintVib"}) {
    v[std::string(unit) + "Zone"] = 0;
  }
  const std::pair<const char*, const char*> units[] = {{"PrintSaturation", "PrintSat"},
                                                       {"PrintHue", "PrintHue"},
                                                       {"PrintChroma", "PrintChr"},
                                                       {"PrintVibrance", "PrintVib"}};
  // Zone names use the short prefix, e.g. PrintChrZoneLow beside PrintChromaRed, so each pair
  // keeps both spellings.
  for (const auto& [unit, zone] : units) {
    for (const char* suffix :
         {"Red", "Magenta", "Blue", "Cyan", "Green", "Yellow", "Strength", "CustomStrength"}) {
      v[std::string(unit) + suffix] = 0.5;
    }
    v[std::string(unit) + "CustomHue"] = 180.0;
    v[std::string(unit) + "CustomWidth"] = 60.0;
    for (const char* suffix : {"ZoneLow", "ZoneLowRange", "ZoneHigh", "ZoneHighRange"}) {
      v[std::string(zone) + suffix] = 0.5;
    }
  }
  for (const char* band : {"Two", "Three", "Four", "Five", "Six", "Seven"}) {
    const std::string b = std::string("PrintRefine") + band;
    v[b] = 1;
    v[b + "Zone"] = 0;
    for (const char* part : {"Sat", "Hue", "Chr", "Vib"}) {
      v[b + part + "Hue"] = 180.0;
      v[b + part + "Width"] = 60.0;
      v[b + part + "Strength"] = 0.5;
    }
    for (const char* suffix : {"ZoneLow", "ZoneLowRange", "ZoneHigh", "ZoneHighRange"}) {
      v[b + suffix] = 0.5;
    }
  }
  // A map quietly merges repeated keys, so the test's size check is what catches two of these
  // names colliding.
  return v;
}

TEST(LookLoader, CustomPrintFromTheLook) {
  // Stock 1 selects the custom print; position 363 is set so the look's filmic pivot can be told
  // apart from the profile's 0.0.
  Loaded l(LookFixture().set(352, 0).set(353, 1).set(363, 0.375).text());
  // The writes between line 353's own and line 354's: the profile, each
  // value once.
  const auto& w = l.panel.writes;
  // The profile is the run of writes after PrintProfile 1 and before the first PrintCast write,
  // which belongs to position 354.
  const auto from =
      std::find(w.begin(), w.end(), std::pair<std::string, double>{"PrintProfile", 1});
  ASSERT_NE(from, w.end());
  const auto to = std::find_if(from, w.end(), [](const auto& e) { return e.first == "PrintCast"; });
  std::map<std::string, double> written;
  for (auto it = from + 1; it != to; ++it) {
    // emplace fails on a name already written, so any profile value written twice is reported.
    EXPECT_TRUE(written.emplace(it->first, it->second).second) << "twice: " << it->first;
  }
  const std::map<std::string, double> expected = customPrint();
  ASSERT_EQ(expected.size(), 190u);
  // Exact map equality: no name missing, none extra, and each value as listed.
  EXPECT_EQ(written, expected);
  // The look's own filmic contrast comes after the preset's neutral one.
  EXPECT_EQ(l["PrintFilmicPivotR"], 0.375);
}

TEST(LookLoader, CompatibilityQuestions) {
  const std::string texture =
      "Vell : Loaded Look uses 'Texture | Detail Enhancers', a Pallisund feature. Clips will "
      "process, but without Texture | Detail Enhancers. Stop further compatability messages ?";
  const std::string grain =
      "Vell : Loaded Look uses 'Grain', a Pallisund feature. Clips will process, but without "
      "Grain. Stop further compatability messages ?";
  // Turns grain on, with position 333 at 0 and the sizes and strengths at 1.5; cases then change
  // some of these.
  auto withGrain = [](LookFixture f) {
    f.set(333, 0);
    for (int k : {337, 338, 339, 349, 350, 351}) f.set(k, 1.5);
    return f;
  };
  struct Case {
    const char* what;
    LookFixture file;
    std::initializer_list<bool> replies;  // the load question's Yes first
    std::vector<std::string> asked;       // after the load question
  };
  // asked lists only what follows the load question. A Yes to the texture question stops the grain
  // question, while a No lets it come. Texture values 7 and -1 still ask, since the value is used
  // as read. Sizes of -1.5, -1.5 and 3, summing to zero, ask nothing, yet all -1 still asks;
  // strengths all at 0 ask nothing.
  const Case cases[] = {
      {"neither", LookFixture(), {true}, {}},
      {"texture, Yes stops the grain question",
       withGrain(LookFixture().set(29, 1)),
       {true, true},
       {texture}},
      {"texture, No", withGrain(LookFixture().set(29, 2)), {true, false, false}, {texture, grain}},
      {"texture out of range, as read", LookFixture().set(29, 7), {true}, {texture}},
      {"texture below zero, as read", LookFixture().set(29, -1), {true}, {texture}},
      {"grain alone", withGrain(LookFixture()), {true}, {grain}},
      {"grain bypassed", withGrain(LookFixture()).set(333, 1), {true}, {}},
      {"grain sizes cancel out",
       withGrain(LookFixture()).set(337, -1.5).set(338, -1.5).set(339, 3),
       {true},
       {}},
      {"grain sizes below zero",
       withGrain(LookFixture()).set(337, -1).set(338, -1).set(339, -1),
       {true},
       {grain}},
      {"grain strengths below zero",
       withGrain(LookFixture()).set(349, -2).set(350, -2).set(351, -2),
       {true},
       {grain}},
      {"no grain strength",
       withGrain(LookFixture()).set(349, 0).set(350, 0).set(351, 0),
       {true},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l(c.file.text(), c.replies);
    // Guards the slice below, which starts after the load question.
    ASSERT_FALSE(l.panel.questions.empty());
    EXPECT_EQ(std::vector<std::string>(l.panel.questions.begin() + 1, l.panel.questions.end()),
              c.asked);
  }
}

// Two loads on one panel with four Yes replies: the load question, then the texture question
// answered Yes to stop further messages, twice over. The stop does not carry into the next load,
// so the texture question comes again.
TEST(LookLoader, TheNextLoadAsksAgain) {
  TempDir dir;
  LookFixture().set(29, 1).write(dir / "look.prm");
  LogPanel panel(dir.path(), "look");
  panel.reply({true, true, true, true});
  pv::loadLookFile(panel);
  pv::loadLookFile(panel);
  EXPECT_EQ(panel.questions.size(), 4u);
  EXPECT_EQ(panel.questions[1], panel.questions[3]);
}

}  // namespace
