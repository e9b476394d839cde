// A scripted panel for the panel actions: parameter values start at their
// catalogue defaults, and every read, write, show, hide and message is kept.
#pragma once

#include <deque>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugin/catalogue/catalogue_table.h"
#include "plugin/panel/panel_host.h"

namespace pvtest {

// The value a parameter starts with and the range its host accepts, as the
// catalogue declares them (rows that set neither inherit the standard ones).
struct DeclaredRange {
  // Bounds as `declaredRange` returns them.
  double lo, hi;
};

// Throws on an unknown name, so a misspelt control in a test fails loudly instead of quietly
// reading a default.
inline const pv::ParamRow& catalogueRow(std::string_view name) {
  const pv::ParamRow* row = pv::findCatalogueRow(name);
  if (row == nullptr) throw std::invalid_argument("not in the catalogue: " + std::string(name));
  return *row;
}

inline double catalogueDefault(std::string_view name) {
  const pv::ParamRow& r = catalogueRow(name);
  if (r.setsDefault) return r.defaultValue;
  // Rows without their own default fall back by kind: 1920 for Integer, 2 for Double, 0 for every
  // other kind.
  return r.kind == pv::ParamKind::Integer ? 1920.0 : r.kind == pv::ParamKind::Double ? 2.0 : 0.0;
}

inline DeclaredRange declaredRange(std::string_view name) {
  const pv::ParamRow& r = catalogueRow(name);
  switch (r.kind) {
    case pv::ParamKind::Boolean:
      return {0.0, 1.0};
    case pv::ParamKind::Choice:
      // A Choice with, say, 10 options accepts 0 to 9.
      return {0.0, static_cast<double>(r.optionCount) - 1.0};
    case pv::ParamKind::Integer:
      return r.setsRange ? DeclaredRange{r.min, r.max} : DeclaredRange{10.0, 12288.0};
    default:
      return r.setsRange ? DeclaredRange{r.min, r.max} : DeclaredRange{0.0, 10.0};
  }
}

struct Write {
  std::string name;
  double value;
  // Exact double equality; the tests compare against the same literals the presets write.
  bool operator==(const Write& o) const { return name == o.name && value == o.value; }
};

// Used by GoogleTest to print a `Write` as `name := value` in failure messages.
inline void PrintTo(const Write& w, std::ostream* os) {
  *os << w.name << " := " << w.value;
}

struct Visibility {
  std::string name;
  bool hidden;
  bool operator==(const Visibility& o) const { return name == o.name && hidden == o.hidden; }
};

class RecordingPanel final : public pv::PanelHost {
 public:
  explicit RecordingPanel(std::map<std::string, double> values = {}) {
    // Goes through `set`, so each starting name is checked against the catalogue and nothing is
    // logged.
    for (auto& [name, value] : values) set(name, value);
  }

  // Sets a value without recording it (the state before the change).
  void set(const std::string& name, double value) {
    // Called only for its throw on an unknown name.
    catalogueRow(name);
    values_[name] = value;
  }
  double value(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() ? it->second : catalogueDefault(name);
  }
  // Queues answers for `askYesNo`, replacing any left over.
  void replyToQuestions(std::vector<bool> replies) {
    replies_.assign(replies.begin(), replies.end());
  }

  double read(std::string_view name) override {
    // Every read is logged, even when the value comes from the catalogue default.
    reads.emplace_back(name);
    return value(std::string(name));
  }
  std::string readText(std::string_view name) override {
    reads.emplace_back(name);
    auto it = texts_.find(std::string(name));
    // Returns an empty string when no text is stored under `name`.
    return it != texts_.end() ? it->second : std::string();
  }
  // Updates `values_` as well as logging, so a later `read` or `value` sees the written value.
  void write(std::string_view name, double v) override {
    catalogueRow(name);
    writes.push_back({std::string(name), v});
    values_[std::string(name)] = v;
  }
  // Logged only; visibility has no effect on values.
  void setHidden(std::string_view name, bool hidden) override {
    catalogueRow(name);
    visibility.push_back({std::string(name), hidden});
  }
  void showMessage(const std::string& text) override { messages.push_back(text); }
  bool askYesNo(const std::string& text) override {
    questions.push_back(text);
    // Answers queued replies in order and says no once they run out.
    if (replies_.empty()) return false;
    const bool yes = replies_.front();
    replies_.pop_front();
    return yes;
  }

  // True only when the action made no call of any kind on the panel.
  bool untouched() const {
    return reads.empty() && writes.empty() && visibility.empty() && messages.empty() &&
           questions.empty();
  }

  // Public logs, each in call order, for tests to compare whole.
  std::vector<std::string> reads;
  std::vector<Write> writes;
  std::vector<Visibility> visibility;
  std::vector<std::string> messages, questions;

 private:
  std::map<std::string, double> values_;
  std::map<std::string, std::string> texts_;
  std::deque<bool> replies_;
};

}  // namespace pvtest
