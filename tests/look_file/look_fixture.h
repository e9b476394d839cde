// Writes look files for the tests: 372 lines, label then value text, each
// value taken from a parameter's value (by default the catalogue's) unless a
// line is given text of its own.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace pvtest {

class LookFixture {
 public:
  // A parameter's value by script name (booleans and choices as numbers).
  using Values = std::function<double(const std::string& name)>;

  // Every line from the catalogue default of the parameter it feeds.
  LookFixture();
  // Every line from `values`; see lineText for the lines that feed no
  // parameter of their own.
  explicit LookFixture(Values values);

  // Replaces one line's value text (position 1..372), verbatim.
  LookFixture& set(int position, const std::string& text);
  // Replaces one line's value by a number, written as the format reads it.
  LookFixture& set(int position, double value);

  // The value text of a line as it will be written.
  std::string lineText(int position) const;
  // The whole file: label, value text and `lineEnd` for every line.
  std::string text(const std::string& lineEnd = "\n") const;
  // Writes text() to `path`; fails the test when that is not possible.
  void write(const std::string& path) const;

  // The shortest text that reads back as `value` (integers without a point).
  static std::string format(double value);

 private:
  Values values_;
  std::map<int, std::string> overrides_;
};

// A grade that a look file carries whole: a value of its own for every
// parameter a line feeds (each inside the line's range and short enough for
// the format), and, where the loader writes a parameter by rule, the value
// the rule gives: a camera stock, lab bleach on (so no print bleach), the
// print stage on without a print stock, the ensemble at 0 and every RGB
// master at the mean of its channels. Everything else keeps its default.
std::map<std::string, double> lookGrade();

// The catalogue default of a parameter (fails the test for an unknown name).
double catalogueDefault(const std::string& name);

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` to `name` inside the directory.
  void write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace pvtest
