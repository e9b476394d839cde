// The three line routines on the cases their users depend on, one table each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/look_file/line_helpers.h"

namespace {

const char kKey[] = "Exposure(-1.0 - 1.0)---------------|";

// A buffer with guard bytes after the terminator, so a write past the text
// or a copy of the wrong length shows.
struct Buffer {
  char bytes[128];
  explicit Buffer(const std::string& text) {
    std::memset(bytes, '#', sizeof bytes);
    if (text.size() >= sizeof bytes) {
      ADD_FAILURE() << "a test line of " << text.size() << " bytes does not fit the buffer";
      return;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
  }
  std::string text() const { return bytes; }
  // Everything up to `n` bytes, the terminator and guards included.
  std::string raw(std::size_t n) const { return std::string(bytes, n); }
};

struct TakeCase {
  const char* what;
  std::string line;
  bool found;
  std::size_t position;  // where the key starts, when found
  std::string after;     // the whole line buffer's text afterwards
};

TEST(LineHelpers, TakeValueAfterKey) {
  const std::string k = kKey;
  const TakeCase cases[] = {
      {"empty line", "", false, 0, ""},
      {"key then line feed", k + "\n", true, 0, ""},
      {"blank, 0.25, line feed", k + " 0.25\n", true, 0, " 0.25"},
      {"no line feed: the last byte goes", k + " 0.75", true, 0, " 0.7"},
      {"one byte, no line feed", k + "7", true, 0, ""},
      {"tab, -0.5, CR LF", k + "\t-0.5\r\n", true, 0, "\t-0.5\r"},
      {"key ends the line", "12345678" + k, true, 8, "12345678" + k},
      {"key cut off", k.substr(0, 30), false, 0, k.substr(0, 30)},
      {"other letter case", "exposure(-1.0 - 1.0)---------------|1\n", false, 0,
       "exposure(-1.0 - 1.0)---------------|1\n"},
      {"one dash more", "Exposure(-1.0 - 1.0)----------------|1\n", false, 0,
       "Exposure(-1.0 - 1.0)----------------|1\n"},
      {"one dash fewer", "Exposure(-1.0 - 1.0)--------------|1\n", false, 0,
       "Exposure(-1.0 - 1.0)--------------|1\n"},
      {"key twice: the first wins", k + "1" + k + "2\n", true, 0, "1" + k + "2"},
      {"blanks in front stay", "  " + k + " 1\n", true, 2, "   1"},
      {"letters in front stay", "ab" + k + "0.5\n", true, 2, "ab0.5"},
      {"high bytes moved as they are", k + "\xE9\xFF\n", true, 0, "\xE9\xFF"},
  };
  for (const TakeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Buffer b(c.line);
    char* at = pv::takeValueAfterKey(kKey, b.bytes);
    if (c.found) {
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(at - b.bytes, static_cast<std::ptrdiff_t>(c.position));
    } else {
      EXPECT_EQ(at, nullptr);
    }
    EXPECT_EQ(b.text(), c.after);
  }
}

TEST(LineHelpers, TakeValueWritesNothingPastTheMovedText) {
  Buffer b(std::string(kKey) + "0.5\n");
  pv::takeValueAfterKey(kKey, b.bytes);
  // "0.5", its terminator, then the line's own old bytes, then the guards.
  const std::string expected = std::string("0.5") + '\0' + std::string(kKey).substr(4) + "0.5\n";
  EXPECT_EQ(b.raw(expected.size() + 1), expected + '\0');
  EXPECT_EQ(b.bytes[expected.size() + 1], '#');
}

TEST(LineHelpers, TrimLeadingSpace) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"   ", ""},
      {"\t\n", ""},
      {"\n", ""},
      {" \t\v\f\r\n1", "1"},
      {"   1", "1"},
      {"\t-0.5\r", "-0.5\r"},
      {"0.5 \n", "0.5 \n"},
      {"a b", "a b"},
      {"\xA0"
       "1",
       "\xA0"
       "1"},  // not white space in the C locale
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    Buffer b(in);
    EXPECT_EQ(pv::trimLeadingSpace(b.bytes), b.bytes);
    EXPECT_EQ(b.text(), out);
  }
}

TEST(LineHelpers, TrimLeavesTheBytesAfterTheNewEnd) {
  Buffer b("  ab");
  pv::trimLeadingSpace(b.bytes);
  EXPECT_EQ(b.raw(6), std::string("ab\0b\0#", 6));
}

TEST(LineHelpers, ToLowerInPlace) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"NAN", "nan"},
      {"1E5", "1e5"},
      {"Inf", "inf"},
      {"AZaz09@[`{", "azaz09@[`{"},
      {"\xC0\xC9\xDE", "\xC0\xC9\xDE"},  // unchanged in the C locale
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    Buffer b(in);
    EXPECT_EQ(pv::toLowerInPlace(b.bytes), b.bytes);
    EXPECT_EQ(b.text(), out);
    EXPECT_EQ(b.bytes[in.size() + 1], '#');
  }
}

}  // namespace
