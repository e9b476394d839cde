// The `ofx-host` command line:
//
//   ofx-host describe BUNDLE [--context Filter|General]
//   ofx-host run BUNDLE [--in IMAGE | --chart WxH] [--out IMAGE]
//                [--set NAME=VALUE]... [--edit NAME=VALUE]... [--press NAME]...
//                [--reply yes|no]... [--time T]
//
// --set values are the project's saved values: the instance is created with
// them in place, and the plug-in is not told of them. --edit and --press are
// user edits, made in command-line order after the instance is created.
// JSON goes to `out`, errors to `err`. Exit status: 0 success, 1 an action of
// the plug-in failed (the JSON is still printed), 2 a usage or input error
// (unknown parameter, bad value, unreadable file; no JSON).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ofxhost {

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ofxhost
