// ofx-host: drives an OpenFX plug-in from the command line (see cli.h).
#include "host/cli.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return ofxhost::runCommandLine(args, std::cout, std::cerr);
}
