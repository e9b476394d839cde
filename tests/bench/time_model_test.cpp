// The benchmark's time model: the steps column of the traffic table, the
// steps one thread of a recorded launch takes, and the launch's time as the
// larger of its bytes over the bandwidth and its chain of round trips.
#include "bench/time_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cuda_cpu::control::Event;
using pvbench::LaunchTime;
using pvbench::ReferenceGpu;
using pvbench::Steps;
using pvbench::Traffic;

const ReferenceGpu kMidRange{"mid-range", 30, 336e9, 1.68e9};
const ReferenceGpu kLarge{"large", 82, 936e9, 1.695e9};

Event launch(std::vector<std::string> arguments, dim3 grid, dim3 block) {
  Event e{};
  e.kind = Event::Launch;
  e.name = "k";
  e.arguments = std::move(arguments);
  e.grid = grid;
  e.block = block;
  return e;
}

TEST(TimeModel, StepsColumnReadsEachFormAndRefusesTheRest) {
  struct Case {
    const char* text;
    double factor;
    int argument;
    bool perThread;
  };
  const Case good[] = {{"16", 16, -1, false},
                       {"arg3", 1, 3, false},
                       {"3*arg3", 3, 3, false},
                       {"arg3/threads", 1, 3, true},
                       {"2*arg0/threads", 2, 0, true}};
  for (const Case& c : good) {
    Steps s;
    ASSERT_TRUE(pvbench::parseSteps(c.text, s)) << c.text;
    EXPECT_EQ(s.factor, c.factor) << c.text;
    EXPECT_EQ(s.argument, c.argument) << c.text;
    EXPECT_EQ(s.perThread, c.perThread) << c.text;
  }
  for (const char* bad :
       {"", "arg", "argx", "arg-1", "0", "-4", "3*", "3*7", "0*arg1", "x*arg1", "/threads"}) {
    Steps s;
    EXPECT_FALSE(pvbench::parseSteps(bad, s)) << '"' << bad << '"';
  }
}

// Figures of 1920x1080 launches, worked by hand from the model's formula.
TEST(TimeModel, LaunchTakesTheLongerOfItsBytesAndItsChain) {
  const double pixels = 1920.0 * 1080.0;
  // The column filter over 1920 columns of 1080 rows: three loads a row
  // (one forward, two backward), 16 in flight: ceil(3240 / 16) = 203 round
  // trips, against 20 bytes a pixel.
  const Traffic column{12, 8, Steps{3, 3, false}, 16};
  const Event columns =
      launch({"src", "plane", "1920", "1080", "1.6", "4"}, {30, 1, 1}, {64, 1, 1});
  // The same filter with one load in flight and two loads a row.
  const Traffic plainColumn{12, 8, Steps{2, 3, false}, 1};
  // The developer exchange, a grid-stride loop over 2073600 cells, four
  // bytes read and four written a cell.
  const Traffic exchange{4, 4, Steps{1, 3, true}, 1};
  const Event perMultiprocessor =
      launch({"plane", "0.9", "0.1", "2073600"}, {30, 1, 1}, {1024, 1, 1});
  // One block over a plane of one cell more: 2026 steps, the last partial.
  const Event oneBlock = launch({"plane", "0.9", "0.1", "2073601"}, {1, 1, 1}, {1024, 1, 1});

  struct Case {
    const char* what;
    const Traffic& traffic;
    const Event& event;
    const ReferenceGpu& gpu;
    double seconds;
    bool chainBound;
  };
  const Case cases[] = {
      // 203 x 1000 / 1.68e9 = 120.8 us against 41472000 / 336e9 = 123.4 us.
      {"column filter, mid-range", column, columns, kMidRange, 1.2342857142857142e-4, false},
      // 203 x 1000 / 1.695e9 = 119.8 us against 41472000 / 936e9 = 44.3 us.
      {"column filter, large", column, columns, kLarge, 1.1976401179941003e-4, true},
      // 2160 round trips one after another.
      {"plain column filter", plainColumn, columns, kMidRange, 1.2857142857142856e-3, true},
      // ceil(2073600 / 30720) = 68 steps: 40.5 us against 16588800 / 336e9 = 49.4 us.
      {"exchange on 30 blocks", exchange, perMultiprocessor, kMidRange, 4.937142857142857e-5,
       false},
      // 2026 steps on one block.
      {"exchange on one block", exchange, oneBlock, kMidRange, 1.2059523809523809e-3, true},
  };
  for (const Case& c : cases) {
    const LaunchTime t = pvbench::launchTime(c.traffic, c.event, pixels, c.gpu);
    EXPECT_NEAR(t.seconds, c.seconds, c.seconds * 1e-12) << c.what;
    EXPECT_EQ(t.chainBound, c.chainBound) << c.what;
  }
}

TEST(TimeModel, StepsNamingAMissingOrNonNumericArgumentHaveNoTime) {
  const Event e = launch({"plane", "0.9"}, {1, 1, 1}, {1024, 1, 1});
  const Traffic missing{4, 4, Steps{1, 3, true}, 1};
  const Traffic notANumber{4, 4, Steps{1, 0, false}, 1};
  EXPECT_LT(pvbench::launchTime(missing, e, 100, kMidRange).seconds, 0);
  EXPECT_LT(pvbench::launchTime(notANumber, e, 100, kMidRange).seconds, 0);
}

}  // namespace
