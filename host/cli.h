// The `ofx-host` command line:
//
//   ofx-host describe BUNDLE [--plugin ID|INDEX] [--context Filter|General] [--json FILE]
//   ofx-host run BUNDLE [--plugin ID|INDEX] [--context Filter|General] [--json FILE]
//                [--in IMAGE | --chart WxH] [--out IMAGE]
//                [--set NAME=VALUE]... [--edit NAME=VALUE]... [--press NAME]...
//                [--reply yes|no]... [--time T]
//
// --plugin picks a plug-in of a bundle that holds several, by identifier or
// index (default: the first image effect). Without --context the plug-in
// runs in the first of Filter and General that it offers. --set values are
// the project's saved values: the instance is created with them in place,
// and the plug-in is not told of them. --edit and --press are user edits,
// made in command-line order after the instance is created.
//
// The project is the image rendered (--in or --chart; 1920x1080 without
// one): a position or size whose default is a fraction of the project is
// scaled to it, and a parameter of the deprecated normalised kinds is typed
// and reported in canonical coordinates while the plug-in sees fractions.
//
// The host renders 32-bit float RGBA images and converts nothing; it feeds
// the Source clip alone and leaves any optional other input unconnected; it
// offers CUDA rendering, and a CUDA stream, only to a plug-in that declares
// them.
//
// JSON goes to `out` (or to the --json file), errors to `err`; the JSON is
// valid UTF-8 whatever the plug-in or the command line hands over. The tool
// keeps standard output for the JSON alone: while it runs, the plug-in's own
// standard output goes to standard error (main.cpp).
// Exit status:
//   0  success;
//   1  the plug-in failed: an action failed (the message names the status
//      it returned), a render failed for any reason (the host's memory
//      included), or it wrote past an image; the JSON is still printed, and
//      no output file is written from such a run;
//   2  a usage or input error (unknown parameter, bad value, unreadable
//      file, no such plug-in); no JSON;
//   3  refused, nothing rendered: the plug-in offers neither the Filter nor
//      the General context (without --context), supports none of the pixel
//      depths or components this host renders, or requires an input clip
//      other than Source; the JSON names why.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ofxhost {

constexpr int kExitFailed = 1, kExitUsage = 2, kExitRefused = 3;

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ofxhost
