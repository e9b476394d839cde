// ofx-host: drives an OpenFX plug-in from the command line (see cli.h).
#include "host/cli.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  // Standard output carries the JSON alone: whatever the plug-in prints
  // there goes to standard error instead, and the JSON is written to the
  // original standard output once everything has run.
  std::fflush(stdout);
  const int jsonFd = ::dup(STDOUT_FILENO);
  if (jsonFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("ofx-host: cannot set standard output aside");
    return ofxhost::kExitUsage;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  std::ostringstream json;
  const int status = ofxhost::runCommandLine(args, json, std::cerr);
  std::cout.flush();
  std::fflush(stdout);
  const std::string text = json.str();
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(jsonFd, text.data() + done, text.size() - done);
    if (n <= 0) return ofxhost::kExitUsage;
    done += static_cast<std::size_t>(n);
  }
  ::close(jsonFd);
  return status;
}
