// The property suite as a plug-in sees it: typed values, dimensions, and the
// standard statuses for everything it refuses.
#include "host/property_set.h"

#include <ofxImageEffect.h>

#include <gtest/gtest.h>

using namespace ofxhost;

namespace {

const OfxPropertySuiteV1& suite() {
  return *propertySuite();
}

PropertySet sample() {
  PropertySet s("sample");
  s.define({intProp("Fixed2", 2, {7, 8}), doubleProp("Scale", 1, {1.5}), stringProp("List", 0),
            stringProp("Label", 1, {"x"}), pointerProp("Data")});
  return s;
}

TEST(PropertySuite, RefusesWithTheStandardStatuses) {
  PropertySet s = sample();
  OfxPropertySetHandle h = s.handle();
  int i = 0;
  double d = 0;
  char* str = nullptr;
  struct Case {
    const char* what;
    OfxStatus got, want;
  } cases[] = {
      {"unknown name", suite().propGetInt(h, "Nope", 0, &i), kOfxStatErrUnknown},
      {"unknown name on set", suite().propSetInt(h, "Nope", 0, 1), kOfxStatErrUnknown},
      {"index past a fixed dimension", suite().propGetInt(h, "Fixed2", 2, &i), kOfxStatErrBadIndex},
      {"negative index", suite().propGetInt(h, "Fixed2", -1, &i), kOfxStatErrBadIndex},
      {"set past a fixed dimension", suite().propSetInt(h, "Fixed2", 2, 1), kOfxStatErrBadIndex},
      {"wrong type on get", suite().propGetDouble(h, "Fixed2", 0, &d), kOfxStatErrValue},
      {"wrong type on set", suite().propSetString(h, "Scale", 0, "1"), kOfxStatErrValue},
      {"empty variable property", suite().propGetString(h, "List", 0, &str), kOfxStatErrBadIndex},
      {"too many values asked", suite().propGetIntN(h, "Fixed2", 3, &i), kOfxStatErrBadIndex},
      {"no handle", suite().propGetInt(nullptr, "Fixed2", 0, &i), kOfxStatErrBadHandle},
      {"not a property set",
       suite().propGetInt(reinterpret_cast<OfxPropertySetHandle>(&i), "Fixed2", 0, &i),
       kOfxStatErrBadHandle},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(PropertySuite, VariableLengthPropertiesGrowAndShrink) {
  PropertySet s = sample();
  OfxPropertySetHandle h = s.handle();
  ASSERT_EQ(suite().propSetString(h, "List", 0, "a"), kOfxStatOK);
  ASSERT_EQ(suite().propSetString(h, "List", 1, "b"), kOfxStatOK);
  int n = 0;
  ASSERT_EQ(suite().propGetDimension(h, "List", &n), kOfxStatOK);
  EXPECT_EQ(n, 2);
  const char* one[] = {"only"};
  ASSERT_EQ(suite().propSetStringN(h, "List", 1, one), kOfxStatOK);
  EXPECT_EQ(s.getStrings("List"), std::vector<std::string>{"only"});
  // A fixed property keeps its dimension whatever is set.
  ASSERT_EQ(suite().propGetDimension(h, "Fixed2", &n), kOfxStatOK);
  EXPECT_EQ(n, 2);
}

TEST(PropertySuite, ValuesRoundTripAndResetToDefaults) {
  PropertySet s = sample();
  OfxPropertySetHandle h = s.handle();
  int pair[2] = {0, 0};
  ASSERT_EQ(suite().propGetIntN(h, "Fixed2", 2, pair), kOfxStatOK);
  EXPECT_EQ(pair[0], 7);
  EXPECT_EQ(pair[1], 8);

  const int values[] = {1, 2};
  ASSERT_EQ(suite().propSetIntN(h, "Fixed2", 2, values), kOfxStatOK);
  ASSERT_EQ(suite().propSetString(h, "Label", 0, "changed"), kOfxStatOK);
  int marker = 0;
  ASSERT_EQ(suite().propSetPointer(h, "Data", 0, &marker), kOfxStatOK);
  void* p = nullptr;
  char* str = nullptr;
  ASSERT_EQ(suite().propGetPointer(h, "Data", 0, &p), kOfxStatOK);
  ASSERT_EQ(suite().propGetString(h, "Label", 0, &str), kOfxStatOK);
  EXPECT_EQ(p, &marker);
  EXPECT_STREQ(str, "changed");

  ASSERT_EQ(suite().propReset(h, "Fixed2"), kOfxStatOK);
  EXPECT_EQ(s.getInts("Fixed2"), (std::vector<int>{7, 8}));
  EXPECT_EQ(suite().propReset(h, "Nope"), kOfxStatErrUnknown);
}

}  // namespace
