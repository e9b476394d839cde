/*
 * Answers the panel actions for a live instance. Numeric reads and writes look up the parameter's
 * kind in the catalogue and go through the ParamHandles getter of that kind, reading at the stored
 * change time and writing without one, while messages and questions go through the effect's
 * sendMessage. A name missing from the catalogue throws CatalogueError before any handle is
 * touched, and push buttons and strings throw when read or written as numbers.
 */
#include "plugin/panel/instance_panel.h"

#include <cmath>

#include "ofxsImageEffect.h"

namespace pv {

namespace {

ParamKind kindOf(std::string_view name) {
  const ParamRow* row = findCatalogueRow(name);
  if (row == nullptr) throw CatalogueError("no parameter named '" + std::string(name) + "'");
  return row->kind;
}

}  // namespace

double InstancePanel::read(std::string_view name) {
  switch (kindOf(name)) {
    case ParamKind::Double:
      return handles_.dbl(name).getValueAtTime(time_);
    case ParamKind::Integer:
      return handles_.integer(name).getValueAtTime(time_);
    case ParamKind::Boolean:
      return handles_.boolean(name).getValueAtTime(time_) ? 1.0 : 0.0;
    case ParamKind::Choice:
      return handles_.choice(name).getValueAtTime(time_);
    case ParamKind::PushButton:
    case ParamKind::String:
      break;
  }
  throw CatalogueError("parameter '" + std::string(name) + "' has no number to read");
}

std::string InstancePanel::readText(std::string_view name) {
  // Not checked against the catalogue, and read without the change's time.
  return handles_.string(name).getValue();
}

void InstancePanel::write(std::string_view name, double value) {
  switch (kindOf(name)) {
    case ParamKind::Double:
      handles_.dbl(name).setValue(value);
      return;
    case ParamKind::Integer:
      // lround rounds halves away from zero: 2.5 writes 3 and -2.5 writes -3.
      handles_.integer(name).setValue(static_cast<int>(std::lround(value)));
      return;
    case ParamKind::Boolean:
      handles_.boolean(name).setValue(value != 0.0);
      return;
    case ParamKind::Choice:
      handles_.choice(name).setValue(static_cast<int>(std::lround(value)));
      return;
    case ParamKind::PushButton:
    case ParamKind::String:
      break;
  }
  throw CatalogueError("parameter '" + std::string(name) + "' has no number to write");
}

void InstancePanel::setHidden(std::string_view name, bool hidden) {
  setParamHidden(handles_.param(name), hidden);
}

void InstancePanel::showMessage(const std::string& text) {
  effect_.sendMessage(OFX::Message::eMessageMessage, "", text);
}

bool InstancePanel::askYesNo(const std::string& text) {
  return effect_.sendMessage(OFX::Message::eMessageQuestion, "", text) ==
         OFX::Message::eMessageReplyYes;
}

}  // namespace pv
