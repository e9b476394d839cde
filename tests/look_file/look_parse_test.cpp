// The parser on whole files: a valid file's values, and a table of hostile
// files, each either refused at a named line or read as the format says.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "look_fixture.h"
#include "plugin/look_file/look_lines.h"
#include "plugin/look_file/look_parse.h"

namespace {

using pvtest::LookFixture;

std::string line(int position, const std::string& value, const std::string& end = "\n") {
  return pv::lookLine(position).label + value + end;
}

// The file cut into its lines, each with its line end.
std::vector<std::string> linesOf(const std::string& file) {
  // Cuts the file into pieces that each keep their '\n', so join() of the pieces gives back
  // exactly the same bytes.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    const std::size_t end = file.find('\n', start);
    lines.push_back(file.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

// Joins the pieces with nothing added between them, so any line end comes only from the pieces
// themselves.
std::string join(const std::vector<std::string>& lines) {
  std::string file;
  for (const auto& l : lines) file += l;
  return file;
}

TEST(LookParse, ValidFileReadsEveryLine) {
  LookFixture fixture;
  fixture.set(1, "27").set(2, "-0.75").set(46, "9100").set(200, "123.5").set(372, "0.25");
  const pv::LookFileParse parse = pv::parseLookFile(fixture.text());
  ASSERT_TRUE(parse.complete()) << parse.badLine;
  EXPECT_EQ(parse.at(1).value, 27);
  EXPECT_EQ(parse.at(2).value, -0.75);
  EXPECT_EQ(parse.at(46).value, 9100);
  EXPECT_EQ(parse.at(200).value, 123.5);
  EXPECT_EQ(parse.at(372).value, 0.25);
  EXPECT_EQ(parse.at(34).value, 3.0);  // SopranoPitch's catalogue default
  // The fixture's values and the catalogue defaults all lie inside their ranges, so no line is
  // flagged.
  for (int k = 1; k <= pv::kLookLineCount; ++k) EXPECT_TRUE(parse.at(k).inRange) << k;
}

// Files the parser refuses, and the first line it names.
TEST(LookParse, MalformedFilesNameTheirFirstBadLine) {
  const std::string valid = LookFixture().text();
  const std::vector<std::string> lines = linesOf(valid);
  ASSERT_EQ(lines.size(), 372u);
  // Positions here are 1-based, like the parser's badLine, hence the -1 on every index.
  auto with = [&](int position, const std::string& text) {
    auto copy = lines;
    copy[position - 1] = text;
    return join(copy);
  };
  auto without = [&](int position) {
    auto copy = lines;
    copy.erase(copy.begin() + (position - 1));
    return join(copy);
  };
  auto swapped = [&](int a, int b) {
    auto copy = lines;
    std::swap(copy[a - 1], copy[b - 1]);
    return join(copy);
  };
  auto inserted = [&](int position, const std::string& text) {
    auto copy = lines;
    copy.insert(copy.begin() + (position - 1), text);
    return join(copy);
  };
  auto firstLines = [&](int count) {
    return join(std::vector<std::string>(lines.begin(), lines.begin() + count));
  };
  // A byte-order mark U+FEFF, then each byte of the valid file widened to one UTF-16 unit and
  // reread as raw bytes in host byte order, two bytes per unit.
  std::u16string wide = u"\uFEFF";
  for (char c : valid) wide += static_cast<char16_t>(c);
  const std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);

  struct Case {
    const char* what;
    std::string file;
    // The 1-based line the parser must name as the first it refuses.
    int badLine;
  };
  const Case cases[] = {
      {"empty file", "", 1},
      {"early end", firstLines(100), 101},
      {"ends after line 328", firstLines(328), 329},
      {"ends without line 372", firstLines(371), 372},
      {"missing line", without(5), 5},
      {"reordered lines", swapped(6, 7), 6},
      {"inserted blank line", inserted(10, "\n"), 10},
      {"inserted copy of a line", inserted(10, lines[9]), 11},
      {"another line's label", with(2, line(3, "0")), 2},
      {"label in other case", with(7, "halation magenta -> green(0 - 1.0)-|0\n"), 7},
      {"value of eight bytes", with(2, line(2, "0.250000")), 2},
      {"huge integer", with(1, line(1, "4294967297")), 1},
      {"eight bytes before the label", with(9, "12345678" + line(9, "0")), 9},
      {"seven bytes of value and CR LF", with(300, line(300, "0.12345", "\r\n")), 300},
      {"zero byte in a value", with(3, line(3, std::string("0\0", 2))), 3},
      {"zero byte before the label", with(3, std::string(1, '\0') + line(3, "0")), 3},
      {"UTF-16", utf16, 1},
      {"carriage returns only",
       [&] {
         std::string s = valid;
         for (char& c : s) c = c == '\n' ? '\r' : c;
         return s;
       }(),
       1},
  };
  for (const Case& c : cases) {
    // Puts the case name into any failure message, since the loop runs all cases under one test.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pv::parseLookFile(c.file).badLine, c.badLine);
  }
}

// Files the parser reads, and what one line of each reads as.
TEST(LookParse, OddButReadableLines) {
  struct Case {
    const char* what;
    int position;
    // Holds the whole line, line end included.
    std::string text;  // the whole line, line end included
    bool inRange;
    double read;   // as read: 0 for what is not a number
    double value;  // after replacement
  };
  const Case cases[] = {
      {"plain", 2, line(2, "0.25"), true, 0.25, 0.25},
      {"blanks before the value", 2, line(2, "  0.25"), true, 0.25, 0.25},
      {"CR LF", 17, line(17, "1", "\r\n"), true, 1, 1},
      {"six bytes and CR LF", 2, line(2, "-0.125", "\r\n"), true, -0.125, -0.125},
      {"byte-order mark before the label", 1, "\xEF\xBB\xBF" + line(1, "11"), true, 11, 11},
      {"letters before the label", 2, "ab" + line(2, "0.5"), true, 0.5, 0.5},
      {"blanks before the label", 2, "  " + line(2, "0.5"), true, 0.5, 0.5},
      {"last line without a line end", 372, line(372, "0.95", ""), true, 0.95, 0.95},
      {"upper-case exponent", 200, line(200, "1.5E2"), true, 150, 150},
      {"plus sign", 2, line(2, "+0.5"), true, 0.5, 0.5},
      {"text after the number", 2, line(2, "0.5abc"), true, 0.5, 0.5},
      {"integer line stops at the point", 1, line(1, "4.9"), true, 4, 4},
      {"accepted top of the range", 1, line(1, "48"), true, 48, 48},
      {"one past the top", 1, line(1, "49"), false, 49, 0},
      {"real just outside", 4, line(4, "1.5"), false, 1.5, 0.25},
      {"real at the bottom of its range", 13, line(13, "-1"), true, -1, -1},
      {"real just below its range", 13, line(13, "-1.001"), false, -1.001, 1.0},
      {"real at the top of its range", 200, line(200, "360"), true, 360, 360},
      {"real just above its range", 200, line(200, "360.01"), false, 360.01, 60.0},
      {"integer below its range", 322, line(322, "0"), false, 0, 3},
      {"integer at the bottom of its range", 322, line(322, "1"), true, 1, 1},
      {"nan", 2, line(2, "nan"), false, 0, 0.0},
      {"NAN in capitals", 13, line(13, "NAN"), false, 0, 1.0},
      {"inf", 4, line(4, "inf"), false, INFINITY, 0.25},
      {"-inf", 13, line(13, "-inf"), false, -INFINITY, 1.0},
      {"1e999", 200, line(200, "1e999"), false, INFINITY, 60.0},
      {"empty value", 46, line(46, ""), false, 0, 6504},
      {"empty value on a line that accepts 0", 2, line(2, ""), false, 0, 0.0},
      {"abc", 322, line(322, "abc"), false, 0, 3},
      {"minus alone", 2, line(2, "-"), false, 0, 0.0},
      {"huge integer", 1, line(1, "9999999"), false, 9999999, 0},
      {"huge negative integer", 322, line(322, "-999999"), false, -999999, 3},
      {"nan on an integer line", 322, line(322, "nan"), false, 0, 3},
      {"out of range without replacement", 20, line(20, "5"), false, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pv::LookValue v;
    // Only the one line is checked, against its own position's label, and every case here must be
    // accepted rather than refused.
    ASSERT_TRUE(pv::readLookValue(pv::lookLine(c.position), c.text, v));
    EXPECT_EQ(v.inRange, c.inRange);
    EXPECT_EQ(v.read, c.read);
    EXPECT_EQ(v.value, c.value);
  }
}

// A byte-order mark in front of the first line and CR LF line ends all
// through: the whole file reads as the plain one does.
TEST(LookParse, ByteOrderMarkAndCrLfFiles) {
  LookFixture fixture;
  fixture.set(1, "4").set(2, "0.5").set(372, "0.75");
  const pv::LookFileParse plain = pv::parseLookFile(fixture.text());
  const pv::LookFileParse crlf = pv::parseLookFile("\xEF\xBB\xBF" + fixture.text("\r\n"));
  ASSERT_TRUE(plain.complete());
  ASSERT_TRUE(crlf.complete()) << crlf.badLine;
  for (int k = 1; k <= pv::kLookLineCount; ++k) {
    // Checks each line against the plain file, value and range flag alike, not only the lines the
    // fixture set.
    EXPECT_EQ(crlf.at(k).value, plain.at(k).value) << k;
    EXPECT_EQ(crlf.at(k).inRange, plain.at(k).inRange) << k;
  }
  EXPECT_EQ(crlf.at(1).value, 4);
}

TEST(LookParse, WhatFollowsLine372IsNotRead) {
  const std::string file =
      LookFixture().text() + std::string("\0garbage\xFF", 9) + std::string(100000, 'x');
  EXPECT_TRUE(pv::parseLookFile(file).complete());
}

}  // namespace
