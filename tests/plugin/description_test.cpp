#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plugin/description.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

TEST(Description, NineLinesWithTheDriverOfTheBuild) {
  const std::string text = pv::pluginDescription("525.60.13");
  const std::vector<std::string> expected = {
      "",
      " Vell by Pallisund for Resolve, ver 1.4. ",
      "",
      " Cine Camera and Print Film Looks, with Film Lab Processing. ",
      "",
      " All built-in Vell Looks use Pallisund's Standard Lab Processing. Third-party Looks may "
      "contain Pallisund's Special Lab Processing options : Silver, Bleach, Developer, Pull | "
      "Push, Agitation, Replenisher, and Diffusion. ",
      " Vell can load Pallisund ver. 3.7 - and higher - Look files. ",
      "",
      " Note : Vell requires nVidia Studio - or Game Ready - Driver ver. 525.60.13, or higher.",
  };
  EXPECT_EQ(splitLines(text), expected);
  EXPECT_EQ(text.front(), '\n');
  EXPECT_NE(text.back(), '\n');
}

}  // namespace
