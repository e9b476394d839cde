// A panel for the loader's tests: values start at the catalogue defaults,
// and every write, show, hide, message and question goes into one log in
// the order it was made.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "look_fixture.h"
#include "plugin/panel/panel_host.h"

namespace pvtest {

class LogPanel final : public pv::PanelHost {
 public:
  // The folder and name of the look file (the string parameters).
  LogPanel(std::string folder = {}, std::string name = {}) {
    texts_["pathload"] = std::move(folder);
    texts_["nameload"] = std::move(name);
  }

  void set(const std::string& name, double value) { values_[name] = value; }
  double value(const std::string& name) const {
    const auto it = values_.find(name);
    return it != values_.end() ? it->second : catalogueDefault(name);
  }
  // The replies to the next questions; questions beyond them get No.
  void reply(std::initializer_list<bool> replies) { replies_.assign(replies); }

  double read(std::string_view name) override { return value(std::string(name)); }
  std::string readText(std::string_view name) override { return texts_.at(std::string(name)); }
  void write(std::string_view name, double v) override {
    catalogueDefault(std::string(name));  // fails the test for an unknown name
    values_[std::string(name)] = v;
    log.push_back("write " + std::string(name) + " " + LookFixture::format(v));
    writes.emplace_back(name, v);
  }
  void setHidden(std::string_view name, bool hidden) override {
    catalogueDefault(std::string(name));
    log.push_back((hidden ? "hide " : "show ") + std::string(name));
    hidden_[std::string(name)] = hidden;
  }
  void showMessage(const std::string& text) override {
    log.push_back("message " + text);
    messages.push_back(text);
  }
  bool askYesNo(const std::string& text) override {
    log.push_back("question " + text);
    questions.push_back(text);
    if (replies_.empty()) return false;
    const bool yes = replies_.front();
    replies_.pop_front();
    return yes;
  }

  // The last show or hide of a control: 1 hidden, 0 shown, -1 never touched.
  int hiddenState(const std::string& name) const {
    const auto it = hidden_.find(name);
    return it == hidden_.end() ? -1 : it->second ? 1 : 0;
  }

  std::vector<std::string> log;
  std::vector<std::pair<std::string, double>> writes;
  std::vector<std::string> messages, questions;

 private:
  std::map<std::string, double> values_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, bool> hidden_;
  std::deque<bool> replies_;
};

}  // namespace pvtest
